#include "characters/hub/CharacterBasic.h"

#include "characters/health/HealthSystem.h"
#include "characters/health/PlayerTracker.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace Character {

Character::HealthSystem* CharacterBasic::HealthSystem() const {
    if (!healthSystem) Log::Error("HealthSystem component is missing on Character {}!", Object().Name());
    return healthSystem.Get();
}

Pooling::Spawners::ProjectileSpawner* CharacterBasic::ProjectileSpawner() const {
    if (!projectileSpawner) Log::Error("ProjectileSpawner component is missing on Character {}!", Object().Name());
    return projectileSpawner.Get();
}

void CharacterBasic::OnSpawned() {
    if (!healthSystem) Log::Error("HealthSystem component is missing on Character!");

    if (IsServer() && characterType == CharacterType::Player) {
        if (auto tracker = PlayerTracker::Instance())
            tracker->RegisterPlayer(this);
        else
            Log::Error("[Character] PlayerTracker.Instance is NULL! Add PlayerTracker to scene.");
    }
}

void CharacterBasic::OnDespawned() {
    if (IsServer() && characterType == CharacterType::Player)
        if (auto tracker = PlayerTracker::Instance()) tracker->UnregisterPlayer(this);
}

}  // namespace Character
