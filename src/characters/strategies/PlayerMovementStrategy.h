#pragma once

#include "characters/strategies/MovementStrategy.h"
#include "engine/base/Math.h"

namespace Character::Strategies::Movement {

/// A player's movement: the move stick, turned by the camera's view, drives the character controller. A
/// walking player faces where it aims, a running one runs the way it faces, and a dash goes six times
/// the run speed.
class PlayerMovementStrategy : public MovementStrategy {
public:
    static constexpr float Acceleration = 10;  ///< units per second per second

    PlayerMovementStrategy(Character::CharacterBasic& characterBasic,
                           Character::CharacterAbilityPoints* characterAbilityPoints);

    /// The current ground speed of walking and running.
    float TargetMoveSpeed() const { return _targetMoveSpeed; }

protected:
    void OnEnter(Character::CharacterBasic& characterBasic,
                 Character::CharacterAbilityPoints* characterAbilityPoints) override;
    void OnExit(Character::CharacterBasic&) override {}
    void IdleStrategy() override {}
    void WalkStrategy() override;
    void RunStrategy() override;
    void DashStrategy() override;
    void FallingStrategy() override {}
    void SpinningJumpSpecialAttackStrategy() override {}
    void BackSlideSpecialAttackStrategy() override {}
    void DeadStrategy() override {}
    void ReviveStrategy() override {}
    void AttackStrategy() override {}

private:
    /// A stick turned into a flat direction of the active camera's view, of unit length or zero.
    Vector3 ViewDirection(Vector2 stick);
    void RampSpeedToward(float goal, float deltaTime);
    /// Pulls the character down at the speed of gravity.
    void ApplyGravity(float deltaTime);
    /// Writes this frame's horizontal speed and remembers where the character now stands.
    void MeasureSpeed(float deltaTime);

    Character::CharacterBasic& _characterBasic;
    Character::CharacterAbilityPoints* _characterAbilityPoints;
    Vector3 _aimDirection{0, 0, 0};
    Vector3 _cameraForward{0, 0, 0};
    Vector3 _cameraRight{0, 0, 0};
    Vector3 _moveDirection{0, 0, 0};
    float _targetMoveSpeed = 0;
};

}  // namespace Character::Strategies::Movement
