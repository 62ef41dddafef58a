#pragma once

#include "characters/strategies/MovementStrategy.h"

namespace Character {
class CharacterAnimator;
}

namespace Character::Strategies::Movement {

/// A walker's movement: its navigation agent only plans, and the walking clip carries it along the path
/// while the strategy turns it toward the next corner. It falls under gravity until it lands.
class WalkerMovementStrategy : public MovementStrategy {
public:
    static constexpr float MaxVerticalVelocity = 20;
    static constexpr float GravityMultiplier = 4;

    using MovementStrategy::MovementStrategy;

    float VerticalVelocity() const { return _verticalVelocity; }

protected:
    void OnEnter(Character::CharacterBasic& characterBasic,
                 Character::CharacterAbilityPoints* characterAbilityPoints) override;
    void OnExit(Character::CharacterBasic& characterBasic) override;
    void IdleStrategy() override {}
    void WalkStrategy() override;
    void RunStrategy() override {}
    void DashStrategy() override {}
    void FallingStrategy() override;
    void SpinningJumpSpecialAttackStrategy() override {}
    void BackSlideSpecialAttackStrategy() override {}
    void DeadStrategy() override {}
    void ReviveStrategy() override {}
    void AttackStrategy() override {}

private:
    Character::CharacterBasic* _characterBasic = nullptr;
    Character::CharacterAnimator* _characterAnimator = nullptr;
    float _rotationSpeed = 1;
    float _verticalVelocity = 0;
};

/// A runner's movement: as a walker's, with the running clip carrying it too and a sharper turn while it
/// runs. It falls once, from where it spawns.
class RunnerMovementStrategy : public MovementStrategy {
public:
    static constexpr float MaxVerticalVelocity = 20;
    static constexpr float GravityMultiplier = 4;

    using MovementStrategy::MovementStrategy;

    float VerticalVelocity() const { return _verticalVelocity; }

protected:
    void OnEnter(Character::CharacterBasic& characterBasic,
                 Character::CharacterAbilityPoints* characterAbilityPoints) override;
    void OnExit(Character::CharacterBasic&) override {}
    void IdleStrategy() override {}
    void WalkStrategy() override;
    void RunStrategy() override;
    void DashStrategy() override {}
    void FallingStrategy() override;
    void SpinningJumpSpecialAttackStrategy() override {}
    void BackSlideSpecialAttackStrategy() override {}
    void DeadStrategy() override {}
    void ReviveStrategy() override {}
    void AttackStrategy() override {}

private:
    void FollowPathWhile(const char* clipState);

    Character::CharacterBasic* _characterBasic = nullptr;
    float _rotationSpeed = 1;
    float _verticalVelocity = 0;
};

/// A turret stands where it is built: it supports standing still and nothing else.
class TurretMovementStrategy : public MovementStrategy {
public:
    using MovementStrategy::MovementStrategy;

protected:
    void OnEnter(Character::CharacterBasic&, Character::CharacterAbilityPoints*) override {}
    void OnExit(Character::CharacterBasic&) override {}
    void IdleStrategy() override {}
    void WalkStrategy() override { NotImplemented(); }
    void RunStrategy() override { NotImplemented(); }
    void DashStrategy() override { NotImplemented(); }
    void FallingStrategy() override { NotImplemented(); }
    void SpinningJumpSpecialAttackStrategy() override { NotImplemented(); }
    void BackSlideSpecialAttackStrategy() override { NotImplemented(); }
    void DeadStrategy() override { NotImplemented(); }
    void ReviveStrategy() override { NotImplemented(); }
    void AttackStrategy() override { NotImplemented(); }
};

/// Kinds of enemy that have no movement of their own; nothing makes them.
class ExploderMovementStrategy {};
class SplitterMovementStrategy {};
class TankMovementStrategy {};

}  // namespace Character::Strategies::Movement
