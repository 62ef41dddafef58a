#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace Character {

class CharacterAbilityPoints;
class CharacterBasic;
class HealthSystem;

namespace States {
class IState;
}

/// The bridge between a character's state machine and the animator on its object: it keeps the flag of
/// the current state raised, drives the speed parameters, the aim layer and the hit reaction, and tells
/// the states how far the clip in progress has come. Runs on every peer.
class CharacterAnimator : public Component {
public:
    /// Raises the flag of the state, after lowering the one raised before.
    void OnStateChanged(States::IState* newState);
    /// Seconds left in the layer's current state at the animator's playback speed, never negative.
    float GetRemainingAnimationTime(int layer) const;
    bool IsInTransition(int layer) const;
    AnimationStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// A hit reaction, one of five drawn at random.
    void PlayHitAnimation();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    std::int32_t _currentStateHash = 0;
    Ref<CharacterBasic> _characterBasic;
    Ref<::Animator> _animator;
    Ref<CharacterAbilityPoints> _characterAbilityPoints;
    Ref<HealthSystem> _healthSystem;
};

}  // namespace Character
