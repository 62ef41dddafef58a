#pragma once

#include <vector>

#include "characters/strategies/MovementStrategy.h"
#include "engine/base/Math.h"

struct AnimationStateInfo;

namespace Character {
class CharacterAnimator;
}

namespace Character::Strategies::Movement {

/// What walkers and runners share: their navigation agent only plans, and while their walking or running
/// clip carries them along the path they turn toward its next corner; they fall under gravity until they
/// land. Every other state leaves them as they are.
class EnemyMovementStrategy : public MovementStrategy {
public:
    static constexpr float MaxVerticalVelocity = 20;
    static constexpr float GravityMultiplier = 4;

    using MovementStrategy::MovementStrategy;

    float VerticalVelocity() const { return _verticalVelocity; }

protected:
    void IdleStrategy() override {}
    void RunStrategy() override {}
    void DashStrategy() override {}
    void FallingStrategy() override;
    void SpinningJumpSpecialAttackStrategy() override {}
    void BackSlideSpecialAttackStrategy() override {}
    void DeadStrategy() override {}
    void ReviveStrategy() override {}
    void AttackStrategy() override {}

    /// Remembers the hub and leaves the agent to plan only.
    void TakeCharge(Character::CharacterBasic& characterBasic);
    /// Heads for the target and turns along the path at `turnRate` times the base rate, while layer 0
    /// plays `clipState` outside a transition.
    void FollowPathWhile(const AnimationStateInfo& layerState, bool inTransition, const char* clipState,
                         float turnRate);

    Character::CharacterBasic* _characterBasic = nullptr;
    std::vector<Vector3> _corners;  ///< the path's, asked for every frame
    float _rotationSpeed = 1;
    float _verticalVelocity = 0;
};

/// A walker's movement: it follows its path while its walking clip plays and forgets its fall at every
/// change of state.
class WalkerMovementStrategy : public EnemyMovementStrategy {
public:
    using EnemyMovementStrategy::EnemyMovementStrategy;

protected:
    void OnEnter(Character::CharacterBasic& characterBasic,
                 Character::CharacterAbilityPoints* characterAbilityPoints) override;
    void OnExit(Character::CharacterBasic& characterBasic) override;
    void WalkStrategy() override;

private:
    Character::CharacterAnimator* _characterAnimator = nullptr;
};

/// A runner's movement: it follows its path while its walking or running clip plays, turning sharper
/// while it runs. It falls once, from where it spawns.
class RunnerMovementStrategy : public EnemyMovementStrategy {
public:
    using EnemyMovementStrategy::EnemyMovementStrategy;

protected:
    void OnEnter(Character::CharacterBasic& characterBasic,
                 Character::CharacterAbilityPoints* characterAbilityPoints) override;
    void OnExit(Character::CharacterBasic&) override {}
    void WalkStrategy() override;
    void RunStrategy() override;

private:
    void FollowPathWhilePlaying(const char* clipState);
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
