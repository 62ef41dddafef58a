#pragma once

#include "characters/strategies/AttackStrategy.h"
#include "characters/strategies/BoxTargetSelector.h"
#include "engine/base/Ref.h"
#include "engine/scene/Routine.h"

namespace Character::Strategies::Attack {

/// A turret's attack: a character in view in the box ahead of its gun draws a shot a tenth of a second
/// later, after which the turret rests for half a second.
class TurretAttackStrategy : public AttackStrategy {
public:
    static constexpr float Range = 20, BoxWidth = 0.5f, BoxHeight = 5;
    static constexpr float ShotDelay = 0.1f, RestTime = 0.5f;

    using AttackStrategy::AttackStrategy;

    void OnAnimationAttack() override {}

protected:
    void OnEnter(Character::CharacterBasic&) override {}
    void OnAttack(Character::CharacterBasic& characterBasic, Aim::AimStrategy* aimStrategy,
                  Character::WeaponSelector* weaponSelector,
                  Pooling::Spawners::ProjectileSpawner* projectileSpawner) override;
    void OnExit(Character::CharacterBasic&) override {}

private:
    Routine DelayedShot(Character::CharacterBasic& characterBasic, Aim::AimStrategy& aimStrategy,
                        Ref<Pooling::Spawners::ProjectileSpawner> projectileSpawner);
    static Routine Rest(Aim::AimStrategy& aimStrategy);

    Aim::BoxTargetSelector _boxTargetSelector;
    RoutineHandle _shootingRoutine;
};

}  // namespace Character::Strategies::Attack
