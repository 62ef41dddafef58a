#pragma once

#include "engine/animation/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

/// Switches the animator on its own object on a few frames late (after the interface has settled), and offers
/// show and hide operations for animation events: its animator's events of those names call them.
class GeneralAnimator : public Component {
public:
    void DisableOwnObject();
    void EnableOwnObject();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    Routine EnableAnimator();
    void OnAnimationEvent(const AnimationEvent& animationEvent);
};

/// Fires the tap animation of the screen-tap hint once.
class UI_AnimationController : public Component {
public:
    Ref<Animator> ScreenTapAnimationController;
    Ref<Animator> HandMoveAnimationController;

protected:
    void OnFirstFrame() override;
};
