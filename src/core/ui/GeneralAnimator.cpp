/*
 * Enables an object's animator a few frames late and lets that animator's events show or hide the
 * object, while a second component fires a trigger on an animator assigned to it.
 */
#include "core/ui/GeneralAnimator.h"

#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

void GeneralAnimator::OnCreate() {
    if (auto* animator = GetComponent<Animator>()) animator->OnEvent.Add(this, &GeneralAnimator::OnAnimationEvent);
}

void GeneralAnimator::OnDestroy() {
    if (auto* animator = GetComponent<Animator>()) animator->OnEvent.Remove(this, &GeneralAnimator::OnAnimationEvent);
}

// Events of other names are passed over, so clips may carry events meant for other listeners.
void GeneralAnimator::OnAnimationEvent(const AnimationEvent& animationEvent) {
    if (animationEvent.name == "DisableOwnObject")
        DisableOwnObject();
    else if (animationEvent.name == "EnableOwnObject")
        EnableOwnObject();
}

void GeneralAnimator::OnFirstFrame() { StartRoutine(EnableAnimator()); }

Routine GeneralAnimator::EnableAnimator() {
    for (int i = 0; i < 3; ++i) co_await Wait::EndOfFrame();
    if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(true);
    // Runs after the same three frames and does not depend on an animator being present.
    Time::SetTimeScale(1);
}

void GeneralAnimator::DisableOwnObject() { Object().SetActive(false); }

void GeneralAnimator::EnableOwnObject() { Object().SetActive(true); }

void UI_AnimationController::OnFirstFrame() {
    if (!ScreenTapAnimationController) {
        Log::Warning("ScreenTapAnimationController is not assigned in UI_AnimationController.");
        return;
    }
    ScreenTapAnimationController->SetTrigger("TapAnimation");
}
