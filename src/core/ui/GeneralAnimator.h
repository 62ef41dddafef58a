#pragma once

#include "engine/animation/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

/// Switches the animator on its own object on a few frames late (after the interface has settled), and offers
/// show and hide operations for animation events.
class GeneralAnimator : public Component {
public:
    void DisableOwnObject();
    void EnableOwnObject();

protected:
    void OnFirstFrame() override;

private:
    Routine EnableAnimator();
};

/// Fires the tap animation of the screen-tap hint once.
class UI_AnimationController : public Component {
public:
    Ref<Animator> ScreenTapAnimationController;
    Ref<Animator> HandMoveAnimationController;

protected:
    void OnFirstFrame() override;
};
