/*
 * Turns a player towards a fallen team-mate until a timer runs out, then asks for the revive
 * through the target's health system and goes idle. OnEnter takes the target from the character's
 * RevivalSystem, and the later steps work on that stored reference, testing it before use.
 * PlayerStateSwitcher both advances the timer and ends the state, while OnExit clears the target
 * in the RevivalSystem.
 */
#include "characters/states/ReviveState.h"

#include <memory>

#include "characters/health/HealthSystem.h"
#include "characters/health/RevivalSystem.h"
#include "characters/hub/CharacterBasic.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"
#include "progression/save/CloudSaveManager.h"

namespace Character::States {

namespace {

/// The share of the maximum health that a team-mate's revive restores.
constexpr float ReviveHealthFraction = 0.25f;
/// How quickly the reviver turns towards the fallen, as a fraction of the way per second.
constexpr float TurnRate = 5;

}  // namespace

void ReviveState::OnEnter(CharacterBasic& character, CharacterAbilityPoints*) {
    _revivalSystem = character.GetComponent<RevivalSystem>();
    if (!_revivalSystem) {
        Log::Error("RevivalSystem component not found on character!");
        character.SetState(std::make_shared<IdleState>(CharacterType()));
        return;
    }
    _targetToRevive = _revivalSystem->TargetToRevive();
    if (!_targetToRevive) {
        Log::Warning("No target to revive found!");
        character.SetState(std::make_shared<IdleState>(CharacterType()));
        return;
    }
    // A new entry into the same object must wait the full duration again.
    _revivingTimer = 0;
}

void ReviveState::OnUpdate(CharacterBasic&, CharacterAbilityPoints*) {}

void ReviveState::OnLateUpdate(CharacterBasic& character, float deltaTime) {
    if (!_targetToRevive) return;
    SceneObject& self = character.Object();
    Vector3 direction = Math::Normalized(_targetToRevive->Object().Position() - self.Position());
    direction.y = 0;
    // Height is dropped after normalizing, so a target straight above or below leaves almost
    // nothing here, and there is no heading to look along.
    if (Math::SqrLength(direction) < 1e-10f) return;
    // Each frame covers a share of the angle that is left: at 0.02 s the share is 0.1, so the turn
    // slows down as it closes in.
    self.SetRotation(Math::Slerp(self.Rotation(), Math::LookRotation(direction, Math::Up), deltaTime * TurnRate));
}

void ReviveState::OnExit(CharacterBasic&) {
    if (_revivalSystem) _revivalSystem->ClearRevivalTarget();
}

void ReviveState::PlayerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    _revivingTimer += Time::DeltaTime();
    if (_revivingTimer < _revivingDuration) return;
    if (_targetToRevive) {
        HealthSystem* health = _targetToRevive->HealthSystem();
        // If the target is no longer dead when the timer ends, nothing is requested or counted,
        // and the reviver still goes idle.
        if (health && health->NetworkIsDead()) {
            health->RequestReviveServerRpc(ReviveHealthFraction);
            // Only a revive that was asked for counts.
            if (auto save = CloudSaveManager::Instance()) save->AddRevive();
        }
    }
    character.SetState(std::make_shared<IdleState>(CharacterType()));
}

void ReviveState::WalkerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

void ReviveState::RunnerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

}  // namespace Character::States
