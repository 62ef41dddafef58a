#pragma once

#include "engine/animation/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class PlayerMovement;

/// Drives the body's animator from its speed and idling, and speeds it up for the length of a dash.
class PlayerAnimator : public Component {
public:
    Ref<PlayerMovement> playerMovement;
    Ref<Animator> animator;
    float timeSpendOnIdle = 0;

    /// The dash press: the animation plays three times as fast while the dash lasts.
    void OnDashPressed();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Routine RestoreSpeed(float after);

    int afk_ = 0;
    int moveValue_ = 0;
    int animationSpeed_ = 0;
};
