/*
 * Ties an aim strategy to its character, which must outlive it, and copies the type once.
 */
#include "characters/strategies/AimStrategy.h"

#include "characters/hub/CharacterBasic.h"

namespace Character::Strategies::Aim {

AimStrategy::AimStrategy(Character::CharacterBasic& characterBasic)
    : characterBasic_(characterBasic), characterType_(characterBasic.characterType) {}

}  // namespace Character::Strategies::Aim
