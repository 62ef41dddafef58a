/*
 * Maps the character's states to animator parameters and keeps the playback figures up to date.
 * The hub raises OnStateChanged; the class of the new state picks one boolean flag, and its hash
 * is remembered so that the next change can lower it. OnFrame then reads those same flags back to
 * choose which speed the blend value is measured against, so the flags must be set for the blend
 * to mean anything. Hit reactions take a separate path, from the health system's damage event to
 * an index and a trigger.
 */
#include "characters/hub/CharacterAnimator.h"

#include <stdexcept>

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterAbilityPoints.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/states/ReviveState.h"
#include "characters/states/SpecialAttackStates.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace Character {

namespace {

/// The names of the animation controllers' contract, hashed once.
struct Parameters {
    int idle = StringToHash("Idle");
    int walk = StringToHash("Walk");
    int run = StringToHash("Run");
    int dash = StringToHash("Dash");
    int spinningJump = StringToHash("SpinningJump");
    int backSlide = StringToHash("BackSlide");
    int dead = StringToHash("Dead");
    int revive = StringToHash("Revive");
    int falling = StringToHash("Falling");
    int attack = StringToHash("Attack");
    // The names up to here that FlagOf returns are booleans; blend and multiplier are floats,
    // getHit is a trigger and hitIndex an integer.
    int blend = StringToHash("Blend");
    int multiplier = StringToHash("Multiplier");
    int getHit = StringToHash("GetHit");
    int hitIndex = StringToHash("HitIndex");
};

// Built on the first call and kept until the program ends, so callers may hold the reference.
const Parameters& Names() {
    static const Parameters names;
    return names;
}

constexpr int AimLayer = 1;
constexpr float DashPlayback = 3;
/// A player's clips play faster once it moves faster than this, in units a second.
constexpr float PlaybackSpeedBase = 5;

/// The flag of a state, by its class; 0 for a class without one.
int FlagOf(States::IState* state) {
    using namespace States;
    // The first match wins, so a class derived from another one listed here must be tested before
    // its base. A null state fails every cast and ends in 0 as well.
    const Parameters& n = Names();
    if (dynamic_cast<IdleState*>(state)) return n.idle;
    if (dynamic_cast<WalkState*>(state)) return n.walk;
    if (dynamic_cast<RunState*>(state)) return n.run;
    if (dynamic_cast<DashState*>(state)) return n.dash;
    if (dynamic_cast<SpinningJumpSpecialAttackState*>(state)) return n.spinningJump;
    if (dynamic_cast<BackSlideSpecialAttackState*>(state)) return n.backSlide;
    if (dynamic_cast<DeadState*>(state)) return n.dead;
    if (dynamic_cast<ReviveState*>(state)) return n.revive;
    if (dynamic_cast<AttackState*>(state)) return n.attack;
    if (dynamic_cast<FallingState*>(state)) return n.falling;
    return 0;
}

}  // namespace

// The hub, the animator and the ability points are required: a missing one is only logged here,
// and later methods use it without a test. The health system is tested before each use.
void CharacterAnimator::OnCreate() {
    _characterBasic = GetComponent<CharacterBasic>();
    _animator = GetComponent<::Animator>();
    _characterAbilityPoints = GetComponent<CharacterAbilityPoints>();
    _healthSystem = GetComponent<HealthSystem>();
    if (!_characterBasic) Log::Error("Character component is missing.");
    if (!_animator) Log::Error("Animator component is missing.");
    if (!_characterAbilityPoints) Log::Error("CharacterAbilityPoints component is missing.");
    if (!_healthSystem) Log::Error("HealthSystem component is missing.");
}

// Tied to enabling, so no hit reaction is played while this component is disabled. The state
// subscription lasts longer, from the first frame to destruction.
void CharacterAnimator::OnEnable() {
    if (_healthSystem) _healthSystem->OnDamaged.Add(this, &CharacterAnimator::PlayHitAnimation);
}

void CharacterAnimator::OnDisable() {
    if (_healthSystem) _healthSystem->OnDamaged.Remove(this, &CharacterAnimator::PlayHitAnimation);
}

// The hub assigns its first state without raising its event, so that state is fetched here before
// later changes are listened for.
void CharacterAnimator::OnFirstFrame() {
    // The hub has its first state from its spawn on.
    if (_characterBasic->CurrentState()) OnStateChanged(_characterBasic->CurrentState().get());
    _characterBasic->OnStateChanged.Add(this, &CharacterAnimator::OnStateChanged);
}

void CharacterAnimator::OnDestroy() {
    if (_characterBasic) _characterBasic->OnStateChanged.Remove(this, &CharacterAnimator::OnStateChanged);
}

void CharacterAnimator::OnStateChanged(States::IState* newState) {
    const int flag = FlagOf(newState);
    // Thrown before the animator is touched, so the old flag stays raised and remembered.
    if (flag == 0) throw std::out_of_range("Unknown animator state for newState");
    // Lowering comes before raising because both may be the same flag: a fresh idle state
    // replacing another must end with the flag up. A hash of 0 means that none has been raised
    // yet.
    if (_currentStateHash != 0) _animator->SetBool(_currentStateHash, false);
    _animator->SetBool(flag, true);
    _currentStateHash = flag;
    _animator->SetFloat(Names().multiplier, flag == Names().dash ? DashPlayback : 1.0f);
}

void CharacterAnimator::OnFrame() {
    const Parameters& n = Names();
    const float measuredSpeed = _characterAbilityPoints->CurrentMoveSpeed();
    float speedRatio = 1;
    // In a state other than idle, walk or run the ratio stays 1.
    if (_animator->GetBool(n.idle)) {
        speedRatio = 0;
    } else if (_animator->GetBool(n.walk)) {
        const float walkSpeed = _characterAbilityPoints->WalkSpeed();
        // Walking at 3 with a walk speed of 4 gives 0.75; a walk speed of 0 gives 0 instead of a
        // division by zero.
        speedRatio = walkSpeed == 0 ? 0 : measuredSpeed / walkSpeed;
    } else if (_animator->GetBool(n.run)) {
        const float runSpeed = _characterAbilityPoints->RunSpeed();
        speedRatio = runSpeed == 0 ? 0 : measuredSpeed / runSpeed;
    }
    if (_characterBasic->characterType == CharacterType::Player) {
        // At speed 7.5 a player's clips play at 1.5; at speed 4 the quotient is 0.8 and playback
        // stays at 1. This replaces the multiplier set at the last state change.
        const float playback = measuredSpeed / PlaybackSpeedBase;
        _animator->SetFloat(n.multiplier, playback > 1 ? playback : 1.0f);
    }
    // A ratio of 0 or less is written as 1, so an idle character gets a blend of 1.
    _animator->SetFloat(n.blend, speedRatio > 0 ? speedRatio : 1.0f);
    // The weight is the replicated one, so the aim layer follows the owner's aim on the other
    // peers too.
    _animator->SetLayerWeight(AimLayer, _characterBasic->GetRigWeight());
}

float CharacterAnimator::GetRemainingAnimationTime(int layer) const {
    const AnimationStateInfo state = _animator->CurrentState(layer);
    // A 2-second state at normalized time 0.25 has 1.5 seconds left, or 1 second at playback speed
    // 1.5. Past its end, say at 1.2, the result is negative and is returned as 0. At speed 0 the
    // unscaled time is returned.
    float remaining = state.length * (1 - state.normalizedTime);
    if (_animator->Speed() > 0) remaining /= _animator->Speed();
    return remaining < 0 ? 0 : remaining;
}

bool CharacterAnimator::IsInTransition(int layer) const { return _animator->IsInTransition(layer); }

AnimationStateInfo CharacterAnimator::GetCurrentAnimatorStateInfo(int layer) const {
    return _animator->CurrentState(layer);
}

void CharacterAnimator::PlayHitAnimation() {
    // The index is set before the trigger, so that the reaction starts with the clip just drawn.
    _animator->SetInt(Names().hitIndex, Random::Range(0, 5));
    _animator->SetTrigger(Names().getHit);
}

}  // namespace Character
