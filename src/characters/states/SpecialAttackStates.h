#pragma once

#include "characters/states/LocomotionStates.h"
#include "engine/base/Math.h"

class SceneObject;

namespace Character::States {

/// A special attack, which puts the aim target back where it was when it ends.
class ISpecialAttack {
public:
    virtual ~ISpecialAttack() = default;
    virtual void ResetAimTarget(SceneObject& aimTarget, Vector3 localPosition) = 0;
};

/// A player's spinning jump, which fires its special shot as it turns and lasts as long as its clip.
class SpinningJumpSpecialAttackState : public BaseState, public ISpecialAttack {
public:
    using BaseState::BaseState;
    EXITZONE_STATE_OVERRIDES
public:
    void ResetAimTarget(SceneObject& aimTarget, Vector3 localPosition) override;

private:
    float _currentAnimationRemainingTime = 0;
    Vector3 _originalAimTargetPosition{0, 0, 0};
};

/// A player's back slide, which ends shortly before its clip does.
class BackSlideSpecialAttackState : public BaseState, public ISpecialAttack {
public:
    using BaseState::BaseState;
    EXITZONE_STATE_OVERRIDES
public:
    void ResetAimTarget(SceneObject& aimTarget, Vector3 localPosition) override;

private:
    float _remainingAnimationTime = 0;
    Vector3 _originalAimTargetPosition{0, 0, 0};
};

/// A dead character: a player waits here to be revived, an enemy is removed a few seconds later.
class DeadState : public BaseState {
public:
    using BaseState::BaseState;
    EXITZONE_STATE_OVERRIDES
};

}  // namespace Character::States
