/*
 * Fixes the order in which a state and its character's strategies run. Enter, Update and Exit call
 * the state's own hook first and then movement, aim and attack, skipping a strategy that is not
 * set. Enter also works out the opponent layer that TargetUsable compares with, so a state must be
 * entered before its target checks mean anything.
 */
#include "characters/states/BaseState.h"

#include <climits>
#include <cmath>

#include "characters/hub/CharacterBasic.h"
#include "characters/strategies/AimStrategy.h"
#include "characters/strategies/AttackStrategy.h"
#include "characters/strategies/MovementStrategy.h"
#include "core/input/InputManager.h"
#include "engine/base/Device.h"
#include "engine/base/Math.h"
#include "engine/physics/Physics.h"

namespace Character::States {

namespace {

// The logarithm gives the highest set bit: a mask of 256 is layer 8. The mask should hold a single
// layer, since 768 (layers 8 and 9) gives just 9.
int LayerOfMask(LayerMask mask) {
    if (mask == 0) return INT_MIN;  // no layer: nothing is ever on it
    return static_cast<int>(std::log2(static_cast<float>(mask)));
}

}  // namespace

void BaseState::Enter(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) {
    _opponentLayer = LayerOfMask(character.opponentLayerMask);
    OnEnter(character, abilityPoints);
    if (auto* movement = character.MovementStrategy()) movement->Enter(character, abilityPoints);
    if (auto* aim = character.AimStrategy()) aim->Enter(character);
    if (auto* attack = character.AttackStrategy()) attack->Enter(character);
}

// The switcher sees StateTime as it stood at the end of the last frame. A SetState call inside it
// does not end this method: the state's own step and the strategies below still run.
void BaseState::Update(CharacterBasic& character, CharacterAbilityPoints* abilityPoints) {
    switch (characterType_) {
        case Character::CharacterType::Player: PlayerStateSwitcher(character, abilityPoints); break;
        case Character::CharacterType::Walker: WalkerStateSwitcher(character, abilityPoints); break;
        case Character::CharacterType::Runner: RunnerStateSwitcher(character, abilityPoints); break;
        default: throw std::out_of_range("characterType");
    }
    OnUpdate(character, abilityPoints);
    const float deltaTime = Time::DeltaTime();
    if (auto* movement = character.MovementStrategy()) movement->Move(character, deltaTime);
    if (auto* aim = character.AimStrategy()) aim->Aim(character, deltaTime);
    if (auto* attack = character.AttackStrategy())
        attack->Attack(character, character.AimStrategy(), character.weaponSelector.Get(),
                       character.projectileSpawner.Get());
    StateTime += deltaTime;
}

void BaseState::LateUpdate(CharacterBasic& character, float deltaTime) { OnLateUpdate(character, deltaTime); }

void BaseState::Exit(CharacterBasic& character) {
    OnExit(character);
    if (auto* movement = character.MovementStrategy()) movement->Exit(character);
    if (auto* aim = character.AimStrategy()) aim->Exit(character);
    if (auto* attack = character.AttackStrategy()) attack->Exit(character);
}

// The limit is on the squared length, so a deflection below 0.00001 counts as rest.
bool BaseState::NoMovementInput() {
    const Vector2 move = Services::InputManager::Instance()->moveInput;
    return move.x * move.x + move.y * move.y < 1e-10f;
}

bool BaseState::TargetUsable(const CharacterBasic& character) const {
    return character.NearbyTarget && character.NearbyTarget->Layer() == _opponentLayer;
}

bool BaseState::HemisphereTest(const CharacterBasic& character, float radius, std::span<Collider*> buffer) const {
    // Emptied so that no collider from an earlier scan stays in the shared buffer.
    std::fill(buffer.begin(), buffer.end(), nullptr);
    const SceneObject& self = character.Object();
    const Vector3 position = self.Position();
    const int count = Physics::OverlapSphere(position + Vector3{0, 0.5f, 0}, radius, buffer,
                                             character.opponentLayerMask, TriggerQuery::Ignore);
    // Half the opening angle is measured from straight ahead: 180 degrees gives a minimum of 0, so
    // whatever is not behind passes, and 90 degrees gives about 0.71.
    const float minimumDot = std::cos(character.attackHemisphereAngle * 0.5f * Math::Deg2Rad);
    for (int i = 0; i < count; ++i) {
        const SceneObject& other = buffer[i]->Object();
        // Other opponents in range do not count, even when they are closer than the target.
        if (&other != character.NearbyTarget.Get()) continue;
        const Vector3 direction = Math::Normalized(other.Position() - position);
        if (Math::Dot(direction, self.Forward()) >= minimumDot) return true;
    }
    return false;
}

}  // namespace Character::States
