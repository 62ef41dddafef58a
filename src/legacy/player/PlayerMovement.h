#pragma once

#include <cstdint>

#include "core/input/InputManager.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Component.h"

/// Walks the single-player body relative to the camera and dashes it on three recharging charges.
class PlayerMovement : public Component {
public:
    enum class State : std::int32_t { Idle = 0, Moving = 1, Dashing = 2 };

    State state = State::Idle;
    float maxMoveSpeed = 0;
    float moveSpeed = 0;
    float dashCoolDown = 0;
    Vector3 dashDirection{0, 0, 0};
    Vector3 moveDirection{0, 0, 0};
    Ref<CharacterController> characterController;
    float gravity = 20;

    float DashDuration() const { return dashDuration_; }
    std::int32_t TotalDashesPerformed() const { return totalDashesPerformed_; }
    float GetRemainingDash() const { return remainingDash_; }
    float GetTotalDash() const { return 3; }

    /// The dash press: starts a dash when the body runs fast enough and a charge is left.
    void OnDashPressed();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    /// Runs the dash-press handlers of the body once for a pulse of the dash input: this one first, then the
    /// animator's and the effects', which read the state it leaves.
    void DeliverDashPress();
    void Move(float dt);

    Vector3 cameraForward{0, 0, 1};
    Vector3 cameraRight{1, 0, 0};
    Ref<Services::InputManager> inputManager;
    Vector2 moveInput{0, 0};
    float dashDuration_ = 0;
    std::int32_t totalDashesPerformed_ = 0;
    float remainingDash_ = 0;
};
