#pragma once

#include <array>

#include "characters/strategies/AttackStrategy.h"
#include "engine/base/Ref.h"

class Collider;

namespace Character::Strategies::Attack {

/// A close-combat blow at the attack clip's event: the first opponent found about one of the weapon's
/// attack points takes the character's attack damage, once.
class MeleeAttackStrategy : public AttackStrategy {
public:
    MeleeAttackStrategy(Character::CharacterBasic& characterBasic, float reach);

    void OnAnimationAttack() override;

protected:
    void OnEnter(Character::CharacterBasic& characterBasic) override;
    void OnAttack(Character::CharacterBasic&, Aim::AimStrategy*, Character::WeaponSelector*,
                  Pooling::Spawners::ProjectileSpawner*) override {}
    void OnExit(Character::CharacterBasic&) override {}

private:
    float reach_;  ///< how far from an attack point the blow reaches
    std::array<Collider*, 4> _results{};
    Ref<Character::WeaponSelector> _weaponSelector;
};

/// A walker's blow reaches 1.5 units from each attack point.
class WalkerAttackStrategy : public MeleeAttackStrategy {
public:
    static constexpr float Reach = 1.5f;
    explicit WalkerAttackStrategy(Character::CharacterBasic& characterBasic)
        : MeleeAttackStrategy(characterBasic, Reach) {}
};

/// A runner's blow reaches 2 units from each attack point.
class RunnerAttackStrategy : public MeleeAttackStrategy {
public:
    static constexpr float Reach = 2.0f;
    explicit RunnerAttackStrategy(Character::CharacterBasic& characterBasic)
        : MeleeAttackStrategy(characterBasic, Reach) {}
};

}  // namespace Character::Strategies::Attack
