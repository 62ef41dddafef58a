#include "legacy/player/AimAssist.h"

#include "engine/base/Device.h"
#include "engine/physics/Layers.h"
#include "engine/scene/SceneObject.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/player/PlayerAiming.h"

void AimAssist::OnFirstFrame() {
    enemyLayer = Layers::NameToLayer("Enemy");
    enemyDetected = false;
}

void AimAssist::OnFrame() {
    if (!playerAiming->isAiming) {
        aimTarget->SetPosition(playerMovement->Position());
    } else if (!enemyDetected) {
        // Swung as positions from the world's origin, as the aim always has been.
        aimTarget->SetPosition(Math::Slerp(aimTarget->Position(), Object().Position(), 10 * Time::DeltaTime()));
    }
    if (targetedEnemy) {
        auto* health = targetedEnemy->GetComponent<HealthSystem>();
        if (health && health->IsDead()) {
            enemyDetected = false;
            targetedEnemy.Reset();
        }
    }
}

void AimAssist::OnTriggerStay(Collider& other) {
    SceneObject& object = other.Object();
    auto* health = object.GetComponent<HealthSystem>();
    if (object.Layer() != enemyLayer || !health || health->IsDead()) return;
    enemyDetected = true;
    targetedEnemy = object;

    // A target that has fallen behind the body is let go: the aim jumps back to the capsule.
    Vector3 toTarget = aimTarget->Position() - playerMovement->Position();
    toTarget.y = 0;
    if (Math::Angle(toTarget, playerMovement->Forward()) > 160) {
        enemyDetected = false;
        aimTarget->SetPosition(Object().Position());
    }
}

void AimAssist::OnTriggerExit(Collider&) { enemyDetected = false; }
