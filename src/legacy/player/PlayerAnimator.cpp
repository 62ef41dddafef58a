/*
 * Feeds the animator a speed ratio and an idle flag each frame, both taken from the movement
 * component, and raises a speed parameter on a dash press until a timed routine sets it back.
 */
#include "legacy/player/PlayerAnimator.h"

#include "engine/base/Device.h"
#include "engine/scene/SceneObject.h"
#include "legacy/player/PlayerMovement.h"

void PlayerAnimator::OnCreate() { playerMovement = GetComponentInParent<PlayerMovement>(); }

void PlayerAnimator::OnFirstFrame() {
    animator = GetComponent<Animator>();
    afk_ = StringToHash("AFK");
    moveValue_ = StringToHash("MoveValue");
    animationSpeed_ = StringToHash("AnimationSpeed");
}

void PlayerAnimator::OnFrame() {
    const float speed = Math::Length(playerMovement->characterController->Velocity());
    animator->SetFloat(moveValue_, speed / playerMovement->maxMoveSpeed);
    animator->SetBool(afk_, false);
    if (playerMovement->state != PlayerMovement::State::Idle) {
        timeSpendOnIdle = 0;
    } else {
        // Any frame spent moving or dashing starts this count over.
        timeSpendOnIdle += Time::DeltaTime();
        if (timeSpendOnIdle > 3) animator->SetBool(afk_, true);
    }
}

void PlayerAnimator::OnDashPressed() {
    animator->SetFloat(animationSpeed_, 3);
    // The movement handles the press first, so a dash it has just started already shows its 0.2 s
    // here.
    StartRoutine(RestoreSpeed(playerMovement->DashDuration()));
}

Routine PlayerAnimator::RestoreSpeed(float after) {
    co_await Wait::Seconds(after);
    animator->SetFloat(animationSpeed_, 1);
}
