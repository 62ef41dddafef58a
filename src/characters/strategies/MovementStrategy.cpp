/*
 * Routes a character's movement to the operation that matches its current state. Enter and Exit
 * pass straight on to the subclass hooks, while Move looks the state up afresh at each call. The
 * strategy keeps no record of the state itself, so a change takes effect at the next Move.
 */
#include "characters/strategies/MovementStrategy.h"

#include "characters/hub/CharacterBasic.h"
#include "characters/states/ReviveState.h"
#include "characters/states/SpecialAttackStates.h"

namespace Character::Strategies::Movement {

using namespace Character::States;

// The type is copied here, so a later change on the character is not seen. The character is held
// by reference and must outlive the strategy.
MovementStrategy::MovementStrategy(Character::CharacterBasic& characterBasic,
                                   Character::CharacterAbilityPoints* abilityPoints)
    : characterType_(characterBasic.characterType),
      characterBasic_(characterBasic),
      characterAbilityPoints_(abilityPoints) {}

void MovementStrategy::Enter(Character::CharacterBasic& characterBasic,
                             Character::CharacterAbilityPoints* characterAbilityPoints) {
    OnEnter(characterBasic, characterAbilityPoints);
}

// The first matching class wins, so a state derived from another listed state would have to be
// tested before its base. A null state fails every cast and ends in the exception.
void MovementStrategy::Move(Character::CharacterBasic& characterBasic, float) {
    IState* state = characterBasic.CurrentState().get();
    if (dynamic_cast<IdleState*>(state)) return IdleStrategy();
    if (dynamic_cast<WalkState*>(state)) return WalkStrategy();
    if (dynamic_cast<RunState*>(state)) return RunStrategy();
    if (dynamic_cast<DashState*>(state)) return DashStrategy();
    if (dynamic_cast<FallingState*>(state)) return FallingStrategy();
    if (dynamic_cast<SpinningJumpSpecialAttackState*>(state)) return SpinningJumpSpecialAttackStrategy();
    if (dynamic_cast<BackSlideSpecialAttackState*>(state)) return BackSlideSpecialAttackStrategy();
    if (dynamic_cast<DeadState*>(state)) return DeadStrategy();
    if (dynamic_cast<ReviveState*>(state)) return ReviveStrategy();
    if (dynamic_cast<AttackState*>(state)) return AttackStrategy();
    throw std::out_of_range("The character's current state has no movement.");
}

void MovementStrategy::Exit(Character::CharacterBasic& characterBasic) { OnExit(characterBasic); }

}  // namespace Character::Strategies::Movement
