/*
 * Ties an attack strategy to one character by reference and keeps the type read at construction.
 */
#include "characters/strategies/AttackStrategy.h"

#include "characters/hub/CharacterBasic.h"

namespace Character::Strategies::Attack {

AttackStrategy::AttackStrategy(Character::CharacterBasic& characterBasic)
    : characterBasic_(characterBasic), characterType_(characterBasic.characterType) {}

}  // namespace Character::Strategies::Attack
