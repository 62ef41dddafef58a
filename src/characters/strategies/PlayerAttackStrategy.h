#pragma once

#include <array>

#include "characters/strategies/AttackStrategy.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

class Collider;

namespace Character::Strategies::Attack {

/// A player's attack: it fires its current weapon while it aims, and in a special attack it keeps the aim
/// on an opponent behind itself and fires one explosive shot at the clip's event.
class PlayerAttackStrategy : public AttackStrategy {
public:
    static constexpr float FallbackDistanceBehindCharacter = 50;

    using AttackStrategy::AttackStrategy;

    void OnAnimationAttack() override;

    /// The opponent of the special attack in progress, or nullptr.
    Character::CharacterBasic* Opponent() const { return _opponentCharacterBasic.Get(); }

protected:
    void OnEnter(Character::CharacterBasic& characterBasic) override;
    void OnAttack(Character::CharacterBasic& characterBasic, Aim::AimStrategy* aimStrategy,
                  Character::WeaponSelector* weaponSelector,
                  Pooling::Spawners::ProjectileSpawner* projectileSpawner) override;
    void OnExit(Character::CharacterBasic&) override {}

private:
    void ChooseOpponentBehind(Character::CharacterBasic& characterBasic);
    void KeepAimOnOpponent(Character::CharacterBasic& characterBasic);
    static void NormalFire(Aim::AimStrategy* aimStrategy, Pooling::Spawners::ProjectileSpawner* projectileSpawner);

    Vector3 _fallbackAimTargetPosition{0, 0, 0};
    Ref<Character::CharacterBasic> _opponentCharacterBasic;
    Ref<Pooling::Spawners::ProjectileSpawner> _projectileSpawner;
    Ref<Character::WeaponSelector> _weaponSelector;
    std::array<Collider*, 100> _results{};
};

}  // namespace Character::Strategies::Attack
