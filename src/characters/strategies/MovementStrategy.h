#pragma once

#include <stdexcept>

#include "characters/hub/CharacterType.h"

namespace Character {
class CharacterBasic;
class CharacterAbilityPoints;
}  // namespace Character

namespace Character::Strategies::Movement {

/// How one kind of character moves and turns, state by state. The states enter it with every state they
/// enter, move it once an owner frame after their own step, and exit it with every state they leave.
class MovementStrategy {
public:
    MovementStrategy(Character::CharacterBasic& characterBasic, Character::CharacterAbilityPoints* abilityPoints);
    virtual ~MovementStrategy() = default;

    Character::CharacterType CharacterType() const { return characterType_; }
    Character::CharacterBasic& CharacterBasic() const { return characterBasic_; }
    Character::CharacterAbilityPoints* CharacterAbilityPoints() const { return characterAbilityPoints_; }

    void Enter(Character::CharacterBasic& characterBasic, Character::CharacterAbilityPoints* characterAbilityPoints);
    /// Runs the operation of the class of the character's current state; the operations read the frame
    /// time themselves.
    void Move(Character::CharacterBasic& characterBasic, float deltaTime);
    void Exit(Character::CharacterBasic& characterBasic);

protected:
    virtual void OnEnter(Character::CharacterBasic& characterBasic,
                         Character::CharacterAbilityPoints* characterAbilityPoints) = 0;
    virtual void OnExit(Character::CharacterBasic& characterBasic) = 0;
    virtual void IdleStrategy() = 0;
    virtual void WalkStrategy() = 0;
    virtual void RunStrategy() = 0;
    virtual void DashStrategy() = 0;
    virtual void FallingStrategy() = 0;
    virtual void SpinningJumpSpecialAttackStrategy() = 0;
    virtual void BackSlideSpecialAttackStrategy() = 0;
    virtual void DeadStrategy() = 0;
    virtual void ReviveStrategy() = 0;
    virtual void AttackStrategy() = 0;

    /// An operation that this kind of character does not support.
    [[noreturn]] static void NotImplemented() { throw std::logic_error("The method or operation is not implemented."); }

private:
    Character::CharacterType characterType_;
    Character::CharacterBasic& characterBasic_;
    Character::CharacterAbilityPoints* characterAbilityPoints_;
};

}  // namespace Character::Strategies::Movement
