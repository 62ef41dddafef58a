/*
 * Reads input, steps a three-state machine and moves the character controller once per frame. A
 * dash press is handled before the rest, so a dash it starts already moves the body in the same
 * frame. The choice between idle and moving rests on the previous frame's moveInput, because the
 * new input is read after it.
 */
#include "legacy/player/PlayerMovement.h"

#include <cmath>

#include "engine/base/Device.h"
#include "engine/scene/SceneObject.h"
#include "legacy/Lookups.h"
#include "legacy/player/PlayerAnimator.h"
#include "legacy/player/PlayerVFX.h"

void PlayerMovement::OnCreate() {
    characterController = GetComponent<CharacterController>();
    inputManager = Legacy::FindInputManager();
}

void PlayerMovement::OnFirstFrame() {
    remainingDash_ = GetTotalDash();
    moveSpeed = maxMoveSpeed;
}

void PlayerMovement::OnFrame() {
    const float dt = Time::DeltaTime();
    if (inputManager && inputManager->dashInput) DeliverDashPress();

    if (state != State::Dashing) state = Math::SqrLength(moveInput) < 1e-10f ? State::Idle : State::Moving;

    // Each charge refills faster than the one before: below one charge a third per second, up to three.
    if (remainingDash_ < GetTotalDash()) remainingDash_ += 1.0f / (GetTotalDash() - std::floor(remainingDash_)) * dt;

    // Normalising drops the stick's length, so a slight push runs as fast as a full one.
    moveInput = Math::Normalized(inputManager ? inputManager->moveInput : Vector2{0, 0});
    Legacy::FlatCameraAxes(cameraForward, cameraRight);
    moveDirection = cameraForward * moveInput.y + cameraRight * moveInput.x;

    Move(dt);
    dashCoolDown -= dt;
}

void PlayerMovement::Move(float dt) {
    SceneObject& body = Object();
    switch (state) {
        case State::Dashing:
            // With frames of 0.06 s the time left goes 0.2, 0.14, 0.08, 0.02, -0.04: four steps
            // move the body, and the fifth frame only ends the dash and takes the boost away.
            if (dashDuration_ > 0) {
                characterController->Move(dashDirection * moveSpeed * dt);
                dashDuration_ -= dt;
            } else {
                state = State::Moving;
                moveSpeed = maxMoveSpeed;
            }
            break;
        case State::Moving: {
            // A near reversal turns almost at once: in a 0.01 s frame the blend factor is 1,
            // against 0.08 for other turns.
            const float turnRate = Math::Angle(body.Forward(), moveDirection) > 175 ? 100.0f : 8.0f;
            const Vector3 facing = Math::Slerp(body.Forward(), moveDirection, turnRate * dt);
            // A blend that vanishes has no heading, so the body keeps its rotation.
            if (Math::SqrLength(facing) > 1e-10f) body.SetRotation(Legacy::LookAlong(facing));
            // The clamp stops a long frame from overshooting: 0.3 s would give a factor of 1.5.
            moveSpeed = Math::Lerp(moveSpeed, maxMoveSpeed, Math::Clamp01(5 * dt));
            // Gravity acts as a constant fall speed; nothing accumulates from frame to frame.
            characterController->Move(Math::Down * gravity * dt);
            characterController->Move(body.Forward() * moveSpeed * dt);
            break;
        }
        case State::Idle:
            // No gravity while standing: the body glides to a stop where it is.
            moveSpeed = Math::Lerp(moveSpeed, 0, Math::Clamp01(15 * dt));
            characterController->Move(body.Forward() * moveSpeed * dt);
            break;
    }
}

void PlayerMovement::OnDashPressed() {
    if (dashCoolDown > 0 || state != State::Moving || remainingDash_ < 1) return;
    // Written as a negation so that a NaN speed is refused too.
    if (!(Math::Length(characterController->Velocity()) > maxMoveSpeed / 2)) return;
    state = State::Dashing;
    dashDuration_ = 0.2f;
    dashCoolDown = 0.4f;
    // The press comes before the new input is read, so this is the previous frame's heading.
    dashDirection = Math::Normalized(moveDirection);
    // Added to the current speed and held until Move ends the dash: a body running at 7 dashes at
    // 30.
    moveSpeed += 23;
    if (Math::SqrLength(dashDirection) > 0) Object().SetRotation(Legacy::LookAlong(dashDirection));
    totalDashesPerformed_ += 1;
    // The fraction of a charge survives: 2.5 becomes 1.5, which then refills at 1 / (3 - 1) = 0.5
    // per second.
    remainingDash_ -= 1;
}

void PlayerMovement::DeliverDashPress() {
    OnDashPressed();
    for (PlayerAnimator* animator : Object().GetComponentsInChildren<PlayerAnimator>()) animator->OnDashPressed();
    for (PlayerVFX* vfx : Object().GetComponentsInChildren<PlayerVFX>()) vfx->OnDashPressed();
}
