#pragma once

#include <span>
#include <stdexcept>

#include "characters/states/IState.h"

class Collider;

namespace Character::States {

/// The frame template shared by every state: the switching rules of the character's type, the state's
/// own step, then the character's movement, aim and attack.
class BaseState : public IState {
public:
    explicit BaseState(Character::CharacterType characterType) : characterType_(characterType) {}

    Character::CharacterType CharacterType() const final { return characterType_; }
    void Enter(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) final;
    void Update(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) final;
    void LateUpdate(CharacterBasic& character, float deltaTime) final;
    void Exit(CharacterBasic& character) final;

    /// Seconds spent in this state, advanced at the end of each owner frame.
    float StateTime = 0;

    /// Whether the move stick is at rest.
    static bool NoMovementInput();

protected:
    virtual void OnEnter(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) = 0;
    virtual void OnUpdate(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) = 0;
    virtual void OnLateUpdate(CharacterBasic& character, float deltaTime) = 0;
    virtual void OnExit(CharacterBasic& character) = 0;
    virtual void PlayerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) = 0;
    virtual void WalkerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) = 0;
    virtual void RunnerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) = 0;

    /// The switcher of a type that this state does not serve.
    [[noreturn]] static void NotImplemented() { throw std::logic_error("The method or operation is not implemented."); }

    /// Whether the character's target is set, still exists and sits on the opponent layer.
    bool TargetUsable(const CharacterBasic& character) const;
    /// Whether the target sits among the opponents within `radius` of a point half a unit above the
    /// character, inside the attack hemisphere's opening in front of it.
    bool HemisphereTest(const CharacterBasic& character, float radius, std::span<Collider*> buffer) const;
    /// An enemy's chase: a lost target clears it and goes idle (false); a target within the attack radius
    /// starts the attack.
    bool ChaseTarget(CharacterBasic& character, std::span<Collider*> buffer) const;

    int _opponentLayer = 0;

private:
    Character::CharacterType characterType_;
};

}  // namespace Character::States
