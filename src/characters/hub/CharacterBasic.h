#pragma once

#include <memory>
#include <string>
#include <vector>

#include "characters/hub/CharacterType.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/physics/Layers.h"
#include "engine/scene/SceneObject.h"

struct AnimationEvent;
class CharacterController;
class Collider;
class NavigationAgent;
class ParticleSystem;
class RigidBody;

namespace Pooling::Spawners {
class ProjectileSpawner;
}

namespace Character {

class HealthSystem;
class CharacterAbilityPoints;
class CharacterAnimator;
class WeaponSelector;

namespace States {
class IState;
}
namespace Strategies::Movement {
class MovementStrategy;
}
namespace Strategies::Aim {
class AimStrategy;
}
namespace Strategies::Attack {
class AttackStrategy;
}

/// The networked centre of every character, player or enemy: its type, its companions on the same
/// object and its state machine. The host keeps its player characters on the level's tracker.
class CharacterBasic : public NetworkedComponent {
public:
    CharacterBasic();
    ~CharacterBasic() override;

    // State management
    const std::shared_ptr<States::IState>& CurrentState() const { return currentState_; }
    const std::shared_ptr<States::IState>& PreviousState() const { return previousState_; }
    /// Raised by SetState with the new current state.
    Event<States::IState*> OnStateChanged;
    /// The only way to change state once the first one is set.
    void SetState(std::shared_ptr<States::IState> state);

    /// The strategies of the character's type, made at spawn; walkers and runners have no aim.
    Strategies::Movement::MovementStrategy* MovementStrategy() const { return movementStrategy_.get(); }
    Strategies::Aim::AimStrategy* AimStrategy() const { return aimStrategy_.get(); }
    Strategies::Attack::AttackStrategy* AttackStrategy() const { return attackStrategy_.get(); }
    /// The local position at the start of the owner's last frame.
    Vector3 PreviousPosition() const { return previousPosition_; }
    void SetPreviousPosition(Vector3 position) { previousPosition_ = position; }

    // Character's core properties
    CharacterType characterType = CharacterType::Turret;
    LayerMask opponentLayerMask = 0;
    LayerMask obstacleLayerMask = 0;
    Ref<Character::CharacterAbilityPoints> characterAbilityPoints;
    Ref<Character::HealthSystem> healthSystem;
    /// Moves a player character.
    Ref<CharacterController> controller;

    // AI specific properties
    int attackDamage = 0;
    float chaseRadius = 15;
    float attackRadius = 1;
    float attackHemisphereAngle = 120;  ///< degrees, 45 to 180
    /// The opponent an enemy chases and attacks.
    Ref<SceneObject> NearbyTarget;
    Ref<NavigationAgent> navMeshAgent;

    // Character's aim related
    Ref<SceneObject> aimTarget;
    /// The point the aim rig holds; a shot that starts behind a wall is tested along the way to it.
    Ref<SceneObject> aimTargetHolder;
    /// A free marker where the aim stick points.
    Ref<SceneObject> aimTargetDestination;
    /// The aim target's rest position in the world.
    Ref<SceneObject> aimTargetOriginalPosition;

    // Animation related
    Ref<Character::CharacterAnimator> characterAnimator;

    // Weaponry
    Ref<Character::WeaponSelector> weaponSelector;
    Ref<Pooling::Spawners::ProjectileSpawner> projectileSpawner;

    /// Raised around a dash.
    Event<> OnDashStart;
    Event<> OnDashEnd;
    void TriggerDashStart() { OnDashStart.Raise(); }
    void TriggerDashEnd() { OnDashEnd.Raise(); }
    float GetRigWeight() const { return rigWeight_; }
    void SetRigWeight(float weight) { rigWeight_ = weight; }

    /// Raised on the owner only, by the special-attack states.
    Event<> OnSpecialAttackStart;
    Event<> OnSpecialAttackEnd;
    void TriggerSpecialAttackStart() { OnSpecialAttackStart.Raise(); }
    void TriggerSpecialAttackEnd() { OnSpecialAttackEnd.Raise(); }

    bool isExplosiveCharacter = false;
    Ref<ParticleSystem> explosionEffect;

    /// On the host only, destroys the target after the delay.
    void Destruction(SceneObject* target, float delay);
    /// Switches off every collected ragdoll collider below the character's own object.
    void DisableColliders();

    /// The blow or special shot of an attack clip: for a player on every peer, for anyone on the host.
    void Attack();

    /// The companion, or empty with an error naming this character.
    Character::HealthSystem* HealthSystem() const;
    Pooling::Spawners::ProjectileSpawner* ProjectileSpawner() const;
    Character::CharacterAnimator* CharacterAnimator() const;
    Character::CharacterAbilityPoints* CharacterAbilityPoints() const;
    Character::WeaponSelector* WeaponSelector() const;
    CharacterController* Controller() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnSpawned() override;
    void OnDespawned() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void SwitchState();
    void OnRevive();
    /// Makes the movement, aim and attack of the character's type.
    void CreateStrategies();
    void OnAnimationEvent(const AnimationEvent& animationEvent);

    std::shared_ptr<States::IState> currentState_;
    std::shared_ptr<States::IState> previousState_;
    std::unique_ptr<Strategies::Movement::MovementStrategy> movementStrategy_;
    std::unique_ptr<Strategies::Aim::AimStrategy> aimStrategy_;
    std::unique_ptr<Strategies::Attack::AttackStrategy> attackStrategy_;
    Vector3 previousPosition_{0, 0, 0};
    float rigWeight_ = 0;
    std::vector<RigidBody*> _ragDollRigidbodies;
    std::vector<Collider*> _ragDollColliders;
};

}  // namespace Character
