#pragma once

#include <string>

#include "characters/hub/CharacterType.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/SceneObject.h"

namespace Pooling::Spawners {
class ProjectileSpawner;
}

namespace Character {

class HealthSystem;

/// The networked centre of every character, player or enemy: its type and its companions on the same
/// object. The host keeps its player characters on the level's tracker.
class CharacterBasic : public NetworkedComponent {
public:
    CharacterType characterType = CharacterType::Turret;
    Ref<Character::HealthSystem> healthSystem;
    Ref<Pooling::Spawners::ProjectileSpawner> projectileSpawner;
    /// The point the aim rig holds; a shot that starts behind a wall is tested along the way to it.
    Ref<SceneObject> aimTargetHolder;

    /// Raised on every peer around a dash.
    Event<> OnDashStart;
    Event<> OnDashEnd;

    /// Raised on the owner only, by the special-attack states.
    Event<> OnSpecialAttackStart;
    Event<> OnSpecialAttackEnd;
    void TriggerSpecialAttackStart() { OnSpecialAttackStart.Raise(); }
    void TriggerSpecialAttackEnd() { OnSpecialAttackEnd.Raise(); }

    /// The companion, or empty with an error naming this character.
    Character::HealthSystem* HealthSystem() const;
    Pooling::Spawners::ProjectileSpawner* ProjectileSpawner() const;

protected:
    void OnSpawned() override;
    void OnDespawned() override;
};

}  // namespace Character
