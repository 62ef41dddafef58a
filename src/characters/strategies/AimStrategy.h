#pragma once

#include "characters/hub/CharacterType.h"

namespace Character {
class CharacterBasic;
}

namespace Character::Strategies::Aim {

/// How one kind of character points its weapon. The states enter it with every state they enter, aim it
/// once an owner frame between the movement and the attack, and exit it with every state they leave.
class AimStrategy {
public:
    explicit AimStrategy(Character::CharacterBasic& characterBasic);
    virtual ~AimStrategy() = default;

    /// Set while a turret's shot is pending; the turret's aim then neither turns nor attacks.
    bool IsBusy = false;
    /// Whether the character aims now; the attack fires only while it does.
    bool IsAiming() const { return isAiming_; }
    Character::CharacterBasic& CharacterBasic() const { return characterBasic_; }
    Character::CharacterType CharacterType() const { return characterType_; }

    void Enter(Character::CharacterBasic& characterBasic) { OnEnter(characterBasic); }
    void Aim(Character::CharacterBasic& characterBasic, float deltaTime) { OnAim(characterBasic, deltaTime); }
    void Exit(Character::CharacterBasic& characterBasic) { OnExit(characterBasic); }

protected:
    virtual void OnEnter(Character::CharacterBasic& characterBasic) = 0;
    virtual void OnAim(Character::CharacterBasic& characterBasic, float deltaTime) = 0;
    virtual void OnExit(Character::CharacterBasic& characterBasic) = 0;
    void SetIsAiming(bool aiming) { isAiming_ = aiming; }

private:
    bool isAiming_ = false;
    Character::CharacterBasic& characterBasic_;
    Character::CharacterType characterType_;
};

}  // namespace Character::Strategies::Aim
