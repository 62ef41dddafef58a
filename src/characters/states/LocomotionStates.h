#pragma once

#include <array>

#include "characters/states/BaseState.h"
#include "engine/base/Ref.h"

class Collider;

namespace Character {
class CharacterAnimator;
}

namespace Character::States {

#define EXITZONE_STATE_OVERRIDES                                                                         \
protected:                                                                                               \
    void OnEnter(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) override;             \
    void OnUpdate(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) override;            \
    void OnLateUpdate(CharacterBasic& character, float deltaTime) override;                              \
    void OnExit(CharacterBasic& character) override;                                                     \
    void PlayerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) override; \
    void WalkerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) override; \
    void RunnerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) override;

/// Standing still. A player waits for its idle animation before it may run; an enemy scans for opponents.
class IdleState : public BaseState {
public:
    using BaseState::BaseState;
    static constexpr const char* StateName = "Idle";
    static constexpr float StateCheckInterval = 0.5f;
    EXITZONE_STATE_OVERRIDES

private:
    void OnDamaged();
    std::array<Collider*, 8> _detectionBuffer{};
    CharacterBasic* _characterBasic = nullptr;
    Ref<CharacterAnimator> _characterAnimator;
    float _stateCheckTimer = 0;
    bool _hasEnteredIdleAnimation = false;
};

/// An enemy walking towards its target.
class WalkState : public BaseState {
public:
    using BaseState::BaseState;
    EXITZONE_STATE_OVERRIDES

private:
    void OnDamaged();
    std::array<Collider*, 10> _hits{};
    CharacterBasic* _characterBasic = nullptr;
    float _enemyPatienceDuration = 0;
};

/// A player running, or a runner chasing its target.
class RunState : public BaseState {
public:
    using BaseState::BaseState;
    EXITZONE_STATE_OVERRIDES

private:
    std::array<Collider*, 10> _hits{};
    float _currentRemainingDashes = 0;
    bool _isSpecialAttackReady = false;
};

/// A player's dash, which spends one whole charge.
class DashState : public BaseState {
public:
    using BaseState::BaseState;
    EXITZONE_STATE_OVERRIDES

private:
    float _currentDashDuration = 0;
};

/// An enemy striking its target.
class AttackState : public BaseState {
public:
    using BaseState::BaseState;
    EXITZONE_STATE_OVERRIDES

private:
    std::array<Collider*, 10> _hits{};
};

/// An enemy dropping until it lands on an obstacle.
class FallingState : public BaseState {
public:
    using BaseState::BaseState;
    static constexpr float GroundCheckDistance = 0.2f;
    EXITZONE_STATE_OVERRIDES

private:
    void GroundCheck(CharacterBasic& character);
    std::array<Collider*, 8> _detectionBuffer{};
    CharacterBasic* _characterBasic = nullptr;
};

}  // namespace Character::States
