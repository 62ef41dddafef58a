#pragma once

#include "characters/states/LocomotionStates.h"
#include "engine/base/Ref.h"

namespace Character {
class RevivalSystem;
}

namespace Character::States {

/// A living player raising a fallen team-mate: two seconds turned towards it, then the request to the
/// host. Once begun it is not cancelled, only cut short by the reviver's own death.
class ReviveState : public BaseState {
public:
    using BaseState::BaseState;
    EXITZONE_STATE_OVERRIDES

private:
    Ref<RevivalSystem> _revivalSystem;
    Ref<CharacterBasic> _targetToRevive;
    float _revivingTimer = 0;
    float _revivingDuration = 2;
};

}  // namespace Character::States
