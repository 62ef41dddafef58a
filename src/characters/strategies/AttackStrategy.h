#pragma once

#include "characters/hub/CharacterType.h"

namespace Character {
class CharacterBasic;
class WeaponSelector;
namespace Strategies::Aim {
class AimStrategy;
}
}  // namespace Character

namespace Pooling::Spawners {
class ProjectileSpawner;
}

namespace Character::Strategies::Attack {

/// How one kind of character turns its aim into shots or blows. The states enter it with every state
/// they enter, run its attack once an owner frame after the aim, and exit it with every state they
/// leave; the attack clips' event reaches it through the hub.
class AttackStrategy {
public:
    explicit AttackStrategy(Character::CharacterBasic& characterBasic);
    virtual ~AttackStrategy() = default;

    Character::CharacterBasic& CharacterBasic() const { return characterBasic_; }
    Character::CharacterType CharacterType() const { return characterType_; }

    /// The moment of the blow or the special shot in an attack clip.
    virtual void OnAnimationAttack() = 0;

    void Enter(Character::CharacterBasic& characterBasic) { OnEnter(characterBasic); }
    void Attack(Character::CharacterBasic& characterBasic, Aim::AimStrategy* aimStrategy,
                Character::WeaponSelector* weaponSelector, Pooling::Spawners::ProjectileSpawner* projectileSpawner) {
        OnAttack(characterBasic, aimStrategy, weaponSelector, projectileSpawner);
    }
    void Exit(Character::CharacterBasic& characterBasic) { OnExit(characterBasic); }

protected:
    virtual void OnEnter(Character::CharacterBasic& characterBasic) = 0;
    virtual void OnAttack(Character::CharacterBasic& characterBasic, Aim::AimStrategy* aimStrategy,
                          Character::WeaponSelector* weaponSelector,
                          Pooling::Spawners::ProjectileSpawner* projectileSpawner) = 0;
    virtual void OnExit(Character::CharacterBasic& characterBasic) = 0;

private:
    Character::CharacterBasic& characterBasic_;
    Character::CharacterType characterType_;
};

}  // namespace Character::Strategies::Attack
