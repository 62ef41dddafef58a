/*
 * Holds the rules by which characters move between idling, walking, running, dashing, attacking
 * and falling. Each switcher asks for the next state through SetState and runs before the same
 * frame's OnUpdate, so values that OnUpdate stores take effect one frame later. Players go between
 * idle, run, dash and the special attacks. Enemies scan while idle, chase a target through
 * ChaseTarget, attack within reach and return to the chase when it slips away; a falling enemy
 * becomes idle on landing.
 */
#include "characters/states/LocomotionStates.h"

#include <cmath>
#include <memory>

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterAbilityPoints.h"
#include "characters/hub/CharacterAnimator.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/states/SpecialAttackStates.h"
#include "core/input/InputManager.h"
#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"

namespace Character::States {

namespace {

Services::InputManager& Input() { return *Services::InputManager::Instance(); }

/// Scans for opponents every half second; the first one reported becomes the target.
template <class Buffer>
void OpponentScan(CharacterBasic& character, float& timer, Buffer& buffer) {
    // The timer belongs to the calling state and starts at zero on entry, so the first scan comes
    // a full interval later. It restarts after an empty scan too.
    timer += Time::DeltaTime();
    if (timer < IdleState::StateCheckInterval) return;
    timer = 0;
    const int count = Physics::OverlapSphere(character.Object().Position(), character.chaseRadius, buffer,
                                             character.opponentLayerMask, TriggerQuery::Ignore);
    if (count <= 0) return;
    character.NearbyTarget = &buffer[0]->Object();
    character.SetState(std::make_shared<WalkState>(character.characterType));
}

}  // namespace

// Serves both WalkState and RunState. On false the idle state has already been requested, so the
// caller must not ask for another one.
bool BaseState::ChaseTarget(CharacterBasic& character, std::span<Collider*> buffer) const {
    if (!TargetUsable(character)) {
        character.NearbyTarget = nullptr;
        character.SetState(std::make_shared<IdleState>(CharacterType()));
        return false;
    }
    if (HemisphereTest(character, character.attackRadius, buffer))
        character.SetState(std::make_shared<AttackState>(CharacterType()));
    return true;
}

// --- IdleState ---

void IdleState::OnEnter(CharacterBasic& character, CharacterAbilityPoints*) {
    _characterBasic = &character;
    _characterAnimator = character.CharacterAnimator();
    StateTime = 0;
    _stateCheckTimer = 0;
    // A hit sends an idle Runner straight to running, without waiting for a scan. The handler
    // captures this state, so OnExit has to remove it with the same pair of keys; otherwise damage
    // would still call into a state that has been replaced.
    if (CharacterType() == Character::CharacterType::Runner)
        if (auto* health = character.healthSystem.Get())
            health->OnDamaged.Add(
                &character, [this] { OnDamaged(); }, this);
}

// The flag stays set once the base layer plays the idle animation with no transition under way.
void IdleState::OnUpdate(CharacterBasic&, CharacterAbilityPoints*) {
    if (_hasEnteredIdleAnimation || !_characterAnimator) return;
    if (_characterAnimator->GetCurrentAnimatorStateInfo(0).IsName(StateName) && !_characterAnimator->IsInTransition(0))
        _hasEnteredIdleAnimation = true;
}

void IdleState::OnLateUpdate(CharacterBasic&, float) {}

void IdleState::OnExit(CharacterBasic& character) {
    if (CharacterType() == Character::CharacterType::Runner)
        if (auto* health = character.healthSystem.Get()) health->OnDamaged.Remove(&character, this);
}

void IdleState::OnDamaged() { _characterBasic->SetState(std::make_shared<RunState>(CharacterType())); }

// Stick input is ignored until the idle animation has been reached, which keeps the player from
// leaving in the middle of the blend.
void IdleState::PlayerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    if (!_hasEnteredIdleAnimation) return;
    if (!NoMovementInput()) character.SetState(std::make_shared<RunState>(CharacterType()));
}

void IdleState::WalkerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    OpponentScan(character, _stateCheckTimer, _detectionBuffer);
}

void IdleState::RunnerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    OpponentScan(character, _stateCheckTimer, _detectionBuffer);
}

// --- WalkState ---

void WalkState::OnEnter(CharacterBasic& character, CharacterAbilityPoints*) {
    StateTime = 0;
    // Drawn anew on each entry, together with the reset of StateTime, so a Runner that comes back
    // from an attack to this same object starts its patience afresh.
    _enemyPatienceDuration = Random::Range(5.0f, 15.0f);
    _characterBasic = &character;
    // As in IdleState, the handler captures this state and must come off in OnExit.
    if (CharacterType() == Character::CharacterType::Runner)
        if (auto* health = character.healthSystem.Get())
            health->OnDamaged.Add(
                &character, [this] { OnDamaged(); }, this);
}

void WalkState::OnUpdate(CharacterBasic&, CharacterAbilityPoints*) {}

void WalkState::OnLateUpdate(CharacterBasic&, float) {}

void WalkState::OnExit(CharacterBasic& character) {
    if (CharacterType() == Character::CharacterType::Runner)
        if (auto* health = character.healthSystem.Get()) health->OnDamaged.Remove(&character, this);
}

void WalkState::OnDamaged() { _characterBasic->SetState(std::make_shared<RunState>(CharacterType())); }

void WalkState::PlayerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

void WalkState::WalkerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    ChaseTarget(character, _hits);
}

// A lost target ends the check, or the run request would follow the idle one. With a patience of 8
// seconds, the Runner starts to run once StateTime passes 8.
void WalkState::RunnerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    if (!ChaseTarget(character, _hits)) return;
    if (StateTime > _enemyPatienceDuration) character.SetState(std::make_shared<RunState>(CharacterType()));
}

// --- RunState ---

void RunState::OnEnter(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) {
    // Read here as well as in OnUpdate, because the first switcher call comes before the first
    // OnUpdate.
    if (abilityPoints) _currentRemainingDashes = abilityPoints->CurrentDashes();
    // A run that follows a dash gets a head start: the special attack needs more than 0.5 seconds,
    // so it opens after about 0.2 instead of 0.5.
    if (dynamic_cast<DashState*>(character.PreviousState().get())) StateTime = 0.3f;
}

void RunState::OnUpdate(CharacterBasic&, CharacterAbilityPoints* abilityPoints) {
    if (!abilityPoints) return;
    _isSpecialAttackReady = abilityPoints->SpecialAttackAbilityLevel() >= 1;
    _currentRemainingDashes = abilityPoints->CurrentDashes();
}

void RunState::OnLateUpdate(CharacterBasic&, float) {}

void RunState::OnExit(CharacterBasic&) {}

void RunState::PlayerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    // Input, readiness and dashes are all read before the first SetState, so the three checks
    // below rest on the same values. They do not exclude each other: one frame may request idle,
    // then a special attack, then a dash, in that order.
    Services::InputManager& input = Input();
    const bool noMovement = NoMovementInput();
    const bool specialPulse = input.specialAttackInput && StateTime > 0.5f;
    const bool specialReady = _isSpecialAttackReady;
    const float remainingDashes = _currentRemainingDashes;
    const bool dashPulse = input.dashInput;
    if (noMovement) character.SetState(std::make_shared<IdleState>(CharacterType()));
    if (specialReady && specialPulse) {
        if (Random::Range(0, 2) == 1)
            character.SetState(std::make_shared<SpinningJumpSpecialAttackState>(CharacterType()));
        else
            character.SetState(std::make_shared<BackSlideSpecialAttackState>(CharacterType()));
    }
    if (dashPulse && remainingDashes >= 1) character.SetState(std::make_shared<DashState>(CharacterType()));
}

void RunState::WalkerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

// There is no patience check here, since the Runner is already running.
void RunState::RunnerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    ChaseTarget(character, _hits);
}

// --- DashState ---

void DashState::OnEnter(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) {
    StateTime = 0;
    if (abilityPoints) {
        _currentDashDuration = abilityPoints->DashDuration();
        // Spends one dash and drops any part of the next: 2.6 becomes 1, and 1 becomes 0.
        // PlayerStateSwitcher in RunState asks for at least 1, which keeps the result from going
        // below zero.
        abilityPoints->SetCurrentDashes(std::floor(abilityPoints->CurrentDashes() - 1));
    }
    character.TriggerDashStart();
    character.SetRigWeight(0);
}

// Counted down after the switcher has run, so the end of the dash is noticed on the following
// frame.
void DashState::OnUpdate(CharacterBasic&, CharacterAbilityPoints*) { _currentDashDuration -= Time::DeltaTime(); }

void DashState::OnLateUpdate(CharacterBasic&, float) {}

void DashState::OnExit(CharacterBasic& character) { character.TriggerDashEnd(); }

// The stick decides where the dash leads, so a player who still holds it goes on running without
// passing through idle.
void DashState::PlayerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    if (_currentDashDuration > 0) return;
    if (NoMovementInput())
        character.SetState(std::make_shared<IdleState>(CharacterType()));
    else
        character.SetState(std::make_shared<RunState>(CharacterType()));
}

void DashState::WalkerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

void DashState::RunnerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

// --- AttackState ---

void AttackState::OnEnter(CharacterBasic&, CharacterAbilityPoints*) {}

void AttackState::OnUpdate(CharacterBasic&, CharacterAbilityPoints*) {}

void AttackState::OnLateUpdate(CharacterBasic&, float) {}

void AttackState::OnExit(CharacterBasic&) {}

void AttackState::PlayerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

void AttackState::WalkerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    // WalkState finds no target either and goes on to idle from there.
    if (!TargetUsable(character)) {
        character.NearbyTarget = nullptr;
        character.SetState(std::make_shared<WalkState>(CharacterType()));
        return;
    }
    // The extra 0.1 keeps the enemy from flipping between states at the edge: with a radius of 2
    // it attacks from within 2 and gives up beyond 2.1.
    if (!HemisphereTest(character, character.attackRadius + 0.1f, _hits))
        character.SetState(std::make_shared<WalkState>(CharacterType()));
}

// Goes back to the state object the attack came from, walking or running, rather than always to a
// walk. A cleared target skips the hemisphere test, which has nothing left to find.
void AttackState::RunnerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    bool cleared = false;
    if (!TargetUsable(character)) {
        character.NearbyTarget = nullptr;
        cleared = true;
    }
    if (cleared || !HemisphereTest(character, character.attackRadius + 0.1f, _hits))
        character.SetState(character.PreviousState());
}

// --- FallingState ---

void FallingState::OnEnter(CharacterBasic& character, CharacterAbilityPoints*) {
    _characterBasic = &character;
    StateTime = 0;
}

void FallingState::OnUpdate(CharacterBasic&, CharacterAbilityPoints*) {}

void FallingState::OnLateUpdate(CharacterBasic&, float) {}

// The agent is switched on when the fall ends, after GroundCheck has set the landing position.
void FallingState::OnExit(CharacterBasic& character) {
    if (auto* agent = character.navMeshAgent.Get()) agent->SetEnabled(true);
}

void FallingState::PlayerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

void FallingState::WalkerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) { GroundCheck(character); }

void FallingState::RunnerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) { GroundCheck(character); }

// Looks for ground in two steps, a thin ray first and then a sphere. Without a capsule there is
// nothing to measure from, and the character stays in this state.
void FallingState::GroundCheck(CharacterBasic& character) {
    auto* capsule = character.Object().GetComponent<CapsuleCollider>();
    if (!capsule) return;
    SceneObject& self = character.Object();
    const float h = capsule->Height();
    const float c = capsule->Radius();
    // Distance from the capsule's centre to the centre of its lower sphere: height 2 and radius
    // 0.5 give 0.5. `p` below is that lower centre.
    const float lift = h / 2 - c;
    const Vector3 worldCenter = capsule->WorldCenter();
    const Vector3 p = worldCenter - Vector3{0, lift, 0};
    const Vector3 down{0, -1, 0};
    auto land = [&](float groundHeight) {
        Vector3 position = self.Position();
        position.y = groundHeight + lift;
        self.SetPosition(position);
        character.SetState(std::make_shared<IdleState>(CharacterType()));
    };
    RayHit hit;
    if (Physics::Raycast(p, down, hit, GroundCheckDistance, character.obstacleLayerMask)) {
        land(hit.point.y);
        return;
    }
    // The sphere catches ground that the ray misses, such as a ledge beside the centre. An overlap
    // gives no height, so a second ray from the capsule's centre finds one, reaching 2 units below
    // its bottom; if that misses too, the character's own height stands in for the ground.
    if (Physics::OverlapSphere(p + down * GroundCheckDistance, c, _detectionBuffer, character.obstacleLayerMask) > 0) {
        RayHit ground;
        const float groundHeight = Physics::Raycast(worldCenter, down, ground, h / 2 + 2, character.obstacleLayerMask)
                                       ? ground.point.y
                                       : self.Position().y;
        land(groundHeight);
    }
}

}  // namespace Character::States
