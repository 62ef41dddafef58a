/*
 * Carries a character from spawn to despawn: it picks strategies by type, chooses a first state
 * and then hands each frame to the state in charge. OnSpawned assigns that state without entering
 * it; OnFirstFrame gathers the ragdoll parts and enters it, and later changes go through SetState,
 * which tells the listeners. Health events lead to the dead and idle states, and clip events lead
 * to attacks and effects. The owner alone runs a state's Update, while LateUpdate runs on every
 * peer.
 */
#include "characters/hub/CharacterBasic.h"

#include <stdexcept>

#include "characters/health/HealthSystem.h"
#include "characters/health/PlayerTracker.h"
#include "characters/hub/CharacterAbilityPoints.h"
#include "characters/hub/CharacterAnimator.h"
#include "characters/states/SpecialAttackStates.h"
#include "characters/strategies/EnemyMovementStrategies.h"
#include "characters/strategies/MeleeAttackStrategies.h"
#include "characters/strategies/PlayerAimStrategy.h"
#include "characters/strategies/PlayerAttackStrategy.h"
#include "characters/strategies/PlayerMovementStrategy.h"
#include "characters/strategies/TurretAimStrategy.h"
#include "characters/strategies/TurretAttackStrategy.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "characters/weapons/WeaponSelector.h"
#include "core/input/InputManager.h"
#include "engine/animation/Animator.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Application.h"
#include "engine/scene/EditorAids.h"
#include "engine/scene/SceneObject.h"

namespace Character {

// Both are defined here because the strategy members are unique pointers to types the header only
// declares; destroying them needs the full types included above.
CharacterBasic::CharacterBasic() = default;
CharacterBasic::~CharacterBasic() = default;

// Inside the class the bare name HealthSystem means this method, so the type has to be written
// with its namespace; the other accessors do the same. The error does not stop the call: a caller
// still gets null and has to test for it.
Character::HealthSystem* CharacterBasic::HealthSystem() const {
    if (!healthSystem) Log::Error("HealthSystem component is missing on Character {}!", Object().Name());
    return healthSystem.Get();
}

Pooling::Spawners::ProjectileSpawner* CharacterBasic::ProjectileSpawner() const {
    if (!projectileSpawner) Log::Error("ProjectileSpawner component is missing on Character {}!", Object().Name());
    return projectileSpawner.Get();
}

Character::CharacterAnimator* CharacterBasic::CharacterAnimator() const {
    if (!characterAnimator) Log::Error("CharacterAnimator component is missing on Character {}!", Object().Name());
    return characterAnimator.Get();
}

Character::CharacterAbilityPoints* CharacterBasic::CharacterAbilityPoints() const {
    if (!characterAbilityPoints)
        Log::Error("CharacterAbilityPoints component is missing on Character {}!", Object().Name());
    return characterAbilityPoints.Get();
}

Character::WeaponSelector* CharacterBasic::WeaponSelector() const {
    if (!weaponSelector) Log::Error("WeaponSelector component is missing on Character {}!", Object().Name());
    return weaponSelector.Get();
}

::CharacterController* CharacterBasic::Controller() const {
    if (!controller) Log::Error("CharacterController component is missing on Character {}!", Object().Name());
    return controller.Get();
}

void CharacterBasic::SetState(std::shared_ptr<States::IState> state) {
    // Compares the objects, not their kinds: a newly made idle state replaces a current idle state
    // and runs both Exit and Enter.
    if (state == currentState_) return;
    // During Exit, CurrentState still gives the state being left; by the time Enter runs, it gives
    // the new one and PreviousState the old one.
    if (currentState_) currentState_->Exit(*this);
    previousState_ = currentState_;
    currentState_ = std::move(state);
    // The new state must not be null, as Enter is called on it without a test.
    currentState_->Enter(*this, characterAbilityPoints.Get());
    // Reads the member again instead of the argument: if Enter has already moved on to another
    // state, listeners are given that later one and not a state that is over.
    OnStateChanged.Raise(currentState_.get());
}

// Has no host check, so each peer that gets the clip's event makes its own copy. The copy is
// unrotated, whichever way the character faces.
SceneObject* CharacterBasic::Instantiation(const Template& source) {
    if (!source) {
        Log::Warning("Instantiation template is missing on Character {}", Object().Name());
        return nullptr;
    }
    return &Instantiate(source, Object().Position(), Math::Identity);
}

void CharacterBasic::Destruction(SceneObject* target, float delay) {
    // Tested before the target, so peers other than the host return without a warning.
    if (!IsServer()) return;
    if (!target) {
        Log::Warning("Destruction target is missing on Character {}", Object().Name());
        return;
    }
    Destroy(*target, delay);
}

void CharacterBasic::DisableColliders() {
    Log::Info("Disabling Colliders on Character");
    // The list is filled on the first frame; before that this loop does nothing. The collider on
    // the character's own object is left as it is.
    for (Collider* collider : _ragDollColliders)
        if (&collider->Object() != &Object()) collider->SetEnabled(false);
}

void CharacterBasic::Suicide() {
    // The key event reaches every character on this peer, so the ownership test limits the hit to
    // the player's own.
    if (!IsOwner()) return;
    if (Character::HealthSystem* health = HealthSystem())
        health->RequestTakeDamageServerRpc(999, Vector3{0, 0, 0}, 0.0f, WeaponType::Pistol);
}

void CharacterBasic::SwitchState() {
    // A second death event while already dead would otherwise make a new dead state and enter it
    // again.
    if (dynamic_cast<States::DeadState*>(currentState_.get())) return;
    SetState(std::make_shared<States::DeadState>(characterType));
}

// Goes to idle whatever the current state is, so it also ends the dead state that SwitchState set.
void CharacterBasic::OnRevive() {
    Log::Info("Character Revived");
    SetState(std::make_shared<States::IdleState>(characterType));
}

void CharacterBasic::CreateStrategies() {
    using namespace Strategies;
    auto* abilityPoints = characterAbilityPoints.Get();
    // The type has to be set before the spawn, since it is read here to make the strategies and is
    // not followed afterwards.
    switch (characterType) {
        case CharacterType::Turret:
            movementStrategy_ = std::make_unique<Movement::TurretMovementStrategy>(*this, abilityPoints);
            aimStrategy_ = std::make_unique<Aim::TurretAimStrategy>(*this);
            attackStrategy_ = std::make_unique<Attack::TurretAttackStrategy>(*this);
            return;
        case CharacterType::Walker:
            movementStrategy_ = std::make_unique<Movement::WalkerMovementStrategy>(*this, abilityPoints);
            attackStrategy_ = std::make_unique<Attack::WalkerAttackStrategy>(*this);
            return;
        case CharacterType::Player:
            movementStrategy_ = std::make_unique<Movement::PlayerMovementStrategy>(*this, abilityPoints);
            aimStrategy_ = std::make_unique<Aim::PlayerAimStrategy>(*this);
            attackStrategy_ = std::make_unique<Attack::PlayerAttackStrategy>(*this);
            return;
        case CharacterType::Runner:
            movementStrategy_ = std::make_unique<Movement::RunnerMovementStrategy>(*this, abilityPoints);
            attackStrategy_ = std::make_unique<Attack::RunnerAttackStrategy>(*this);
            return;
        // A type added to the enumeration needs a case above; without one its spawn stops here.
        default: throw std::invalid_argument("Invalid entity type");
    }
}

void CharacterBasic::Attack() {
    // Strategies exist only from the spawn on, while clip events are listened to from OnEnable, so
    // an early event finds none and is dropped.
    if (!attackStrategy_) return;
    if (characterType == CharacterType::Player || IsServer()) attackStrategy_->OnAnimationAttack();
}

void CharacterBasic::OnAnimationEvent(const AnimationEvent& animationEvent) {
    // Names are matched exactly, capitals included; an event with another name is ignored.
    if (animationEvent.name == "Attack")
        Attack();
    else if (animationEvent.name == "Instantiation")
        Instantiation(animationEvent.objectParameter);  // the clips' effects are created here
}

void CharacterBasic::OnEnable() {
    if (auto* animator = Object().GetComponent<Animator>())
        animator->OnEvent.Add(this, &CharacterBasic::OnAnimationEvent);
    // Reads the reference directly, as the accessor would log an error for a missing companion.
    // The same subscriptions are taken back in OnDisable, so a character enabled again does not
    // react twice.
    if (auto* health = healthSystem.Get()) {
        health->OnDeath.Add(this, &CharacterBasic::SwitchState);
        health->OnRevive.Add(this, &CharacterBasic::OnRevive);
    }
    rigWeight.OnValueChanged.Add(this, &CharacterBasic::RigWeightChanged);
}

void CharacterBasic::OnDisable() {
    if (auto* animator = Object().GetComponent<Animator>())
        animator->OnEvent.Remove(this, &CharacterBasic::OnAnimationEvent);
    if (auto* health = healthSystem.Get()) {
        health->OnDeath.Remove(this, &CharacterBasic::SwitchState);
        health->OnRevive.Remove(this, &CharacterBasic::OnRevive);
    }
    rigWeight.OnValueChanged.Remove(this, &CharacterBasic::RigWeightChanged);
}

void CharacterBasic::OnSpawned() {
    if (!weaponSelector) Log::Error("WeaponSelector component is missing on Character!");
    if (!projectileSpawner) Log::Error("ProjectileSpawner component is missing on Character!");
    if (!characterAbilityPoints) Log::Error("CharacterAbilityPoints component is missing on Character!");
    if (!healthSystem) Log::Error("HealthSystem component is missing on Character!");

    // Comes before the player setup below, so a character of an unknown type fails before it is
    // registered or initialized.
    CreateStrategies();

    networkEquippedSkinId.OnValueChanged.Add(this, &CharacterBasic::EquippedSkinIdChanged);

    // Assigned directly, not through SetState: nothing is entered or raised yet. Players start
    // idle, the other types falling.
    if (!currentState_) {
        if (characterType == CharacterType::Player)
            currentState_ = std::make_shared<States::IdleState>(characterType);
        else
            currentState_ = std::make_shared<States::FallingState>(characterType);
    }

    if (IsServer() && characterType == CharacterType::Player) {
        if (auto tracker = PlayerTracker::Instance())
            tracker->RegisterPlayer(this);
        else
            Log::Error("[Character] PlayerTracker.Instance is NULL! Add PlayerTracker to scene.");
    }

    if (characterType == CharacterType::Player) {
        if (IsOwner()) {
            InitializeOwner();
        } else {
            // An id already present at spawn is applied here; later ones arrive through
            // EquippedSkinIdChanged. An empty id means that the owner has not published a skin
            // yet.
            if (!networkEquippedSkinId.Value().value.empty()) ApplySkinById(networkEquippedSkinId.Value().value);
            ShowOverheadBar();
        }
    }
}

void CharacterBasic::OnDespawned() {
    networkEquippedSkinId.OnValueChanged.Remove(this, &CharacterBasic::EquippedSkinIdChanged);
    // Mirrors the registration in OnSpawned, with the same host and player tests.
    if (IsServer() && characterType == CharacterType::Player)
        if (auto tracker = PlayerTracker::Instance()) tracker->UnregisterPlayer(this);
}

void CharacterBasic::OnFirstFrame() {
    // Spreads the enemies' reach: the default radius of 15 ends up between 15 and 65. Each peer
    // draws its own number, so the radius differs between them.
    chaseRadius += Random::Range(0.0f, 50.0f);
    // Both lists must be filled before DisableRagDoll, whose effect walks them. They hold plain
    // pointers and do not own the parts.
    _ragDollRigidbodies = Object().GetComponentsInChildren<RigidBody>(true);
    _ragDollColliders = Object().GetComponentsInChildren<Collider>(true);
    DisableRagDoll();
    // Covers a character that reached its first frame without a state from OnSpawned.
    if (!currentState_) currentState_ = std::make_shared<States::IdleState>(characterType);
    currentState_->Enter(*this, characterAbilityPoints.Get());
    if (auto input = Services::InputManager::Instance()) {
        // Every character on every peer listens to these keys. The handlers sort it out: Suicide
        // acts for the owner, EnableRagDoll on the host.
        input->OnKPressed.Add(this, &CharacterBasic::Suicide);
        input->OnTPressed.Add(this, &CharacterBasic::EnableRagDoll);
    }
}

void CharacterBasic::OnFrame() {
    if (!IsOwner() || !currentState_) return;
    // Taken before the update moves the character, so the state and its strategies can compare the
    // new position with it.
    previousPosition_ = Object().LocalPosition();
    // Hold the state: its own rules may replace it while it runs.
    std::shared_ptr<States::IState> state = currentState_;
    state->Update(*this, characterAbilityPoints.Get());
}

void CharacterBasic::OnLateFrame() {
    if (!currentState_) return;
    std::shared_ptr<States::IState> state = currentState_;
    // No ownership test here, unlike in OnFrame, so states can also do late work on the copies of
    // other peers' characters.
    state->LateUpdate(*this, Time::DeltaTime());
}

void CharacterBasic::OnDestroy() {
    if (auto input = Services::InputManager::Instance()) {
        input->OnKPressed.Remove(this, &CharacterBasic::Suicide);
        input->OnTPressed.Remove(this, &CharacterBasic::EnableRagDoll);
    }
}

void CharacterBasic::OnDrawEditorAids(EditorAids& aids) {
    const Color red = Color::Red();
    const Vector3 centre = Object().Position() + Vector3{0, 0.5f, 0};
    aids.DrawWireSphere(centre, attackRadius, red.WithAlpha(0.15f));
    const Vector3 up = Object().Up();
    const Vector3 forward = Object().Forward();
    // The two rays mark the edges of the attack arc: an angle of 120 gives one at -60 and one at
    // 60 degrees from straight ahead.
    for (float half : {-attackHemisphereAngle / 2, attackHemisphereAngle / 2})
        aids.DrawRay(centre, Math::AngleAxis(half, up) * forward * attackRadius, red);
}

}  // namespace Character
