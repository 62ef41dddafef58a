#pragma once

#include "characters/hub/CharacterType.h"

namespace Character {
class CharacterBasic;
class CharacterAbilityPoints;
}  // namespace Character

namespace Character::States {

/// One state of a character's state machine. The hub enters it when it becomes current, updates it each
/// owner frame, late-updates it each frame on every peer and exits it when it is replaced.
class IState {
public:
    virtual ~IState() = default;
    virtual Character::CharacterType CharacterType() const = 0;
    virtual void Enter(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) = 0;
    virtual void Update(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) = 0;
    virtual void LateUpdate(CharacterBasic& character, float deltaTime) = 0;
    virtual void Exit(CharacterBasic& character) = 0;
};

}  // namespace Character::States
