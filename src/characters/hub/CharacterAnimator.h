#pragma once

#include "engine/animation/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace Character {

/// The bridge between a character and its animator: what the states read of the animation.
class CharacterAnimator : public Component {
public:
    Ref<::Animator> animator;

    ::Animator* GetAnimator() const { return animator.Get(); }

    /// The engine's description of the layer's current state; empty without an animator.
    AnimationStateInfo GetCurrentAnimatorStateInfo(int layer) const {
        const ::Animator* a = animator.Get();
        return a ? a->CurrentState(layer) : AnimationStateInfo{};
    }
    bool IsInTransition(int layer) const {
        const ::Animator* a = animator.Get();
        return a && a->IsInTransition(layer);
    }

    /// Seconds left in the layer's current state at the animator's playback speed, never negative.
    float GetRemainingAnimationTime(int layer) const {
        const ::Animator* a = animator.Get();
        if (!a) return 0;
        const AnimationStateInfo state = a->CurrentState(layer);
        float remaining = state.length * (1 - state.normalizedTime);
        if (a->Speed() > 0) remaining /= a->Speed();
        return remaining < 0 ? 0 : remaining;
    }
};

}  // namespace Character
