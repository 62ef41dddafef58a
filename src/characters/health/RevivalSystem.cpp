/*
 * Searches a sphere around the character each frame, keeps the nearest fallen character as the
 * target, and switches its own character to the revive state when the input asks for it. The
 * search runs only for a living character on its owner's device and pauses while that character is
 * reviving. The frame search and the nearby list share one fixed result buffer, so each must
 * finish reading and clear it before the other runs.
 */
#include "characters/health/RevivalSystem.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/states/ReviveState.h"
#include "core/input/InputManager.h"
#include "engine/base/Color.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/EditorAids.h"
#include "engine/scene/SceneObject.h"

namespace Character {

namespace {

/// Whether the character's health reads 0 or less.
bool HasFallen(const CharacterBasic& character) {
    // A character without a health component counts as not fallen, so it is never picked as a
    // target and is not barred from searching.
    const HealthSystem* health = character.HealthSystem();
    return health && health->NetworkCurrentHealth() <= 0;
}

}  // namespace

void RevivalSystem::OnCreate() { _selfCharacterBasic = GetComponent<CharacterBasic>(); }

Vector3 RevivalSystem::SearchCentre() const { return Object().Position() + Object().Up() * 0.5f; }

void RevivalSystem::OnFrame() {
    CharacterBasic* self = _selfCharacterBasic.Get();
    if (!self || HasFallen(*self) || !self->IsOwner()) return;
    // Leaving here keeps the target found before the revive began; another search could swap it
    // for a nearer one halfway through.
    if (dynamic_cast<States::ReviveState*>(self->CurrentState().get())) return;

    const Vector3 centre = SearchCentre();
    const int count = Physics::OverlapSphere(centre, revivalRange, _overlapResults, deadPlayerLayer);
    CharacterBasic* nearest = nullptr;
    // Starting at infinity lets the first candidate win whatever its distance. Candidates at 2.5
    // and then 1.2 move the minimum from infinity to 2.5 to 1.2. On a tie the earlier result
    // stays.
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        Collider* collider = _overlapResults[static_cast<std::size_t>(i)];
        if (!collider) continue;
        auto* other = collider->Object().GetComponent<CharacterBasic>();
        if (!other || other == self || !HasFallen(*other)) continue;
        const float distance = Math::Distance(centre, other->Object().Position());
        if (distance < nearestDistance) {
            nearest = other;
            nearestDistance = distance;
        }
    }
    _targetToRevive = nearest;
    _playerCanRevive = nearest != nullptr;
    // Clears the slots just used, so no raw collider pointers stay in the buffer after the search.
    std::fill_n(_overlapResults.begin(), count, nullptr);

    auto input = Services::InputManager::Instance();
    if (_playerCanRevive && input && input->reviveInput && _targetToRevive && HasFallen(*_targetToRevive))
        self->SetState(std::make_shared<States::ReviveState>(self->characterType));
}

void RevivalSystem::ClearRevivalTarget() {
    _targetToRevive = nullptr;
    _playerCanRevive = false;
}

// Measures between the two objects' own positions, not from the raised search centre, and includes
// the boundary: with the default range, a target exactly 3.0 away still passes.
bool RevivalSystem::IsRevivalTargetValid() const {
    return _targetToRevive && HasFallen(*_targetToRevive) &&
           Math::Distance(Object().Position(), _targetToRevive->Object().Position()) <= revivalRange;
}

// Collects one entry per matching collider, so a character with several in reach appears several
// times. With both arguments false the list is empty. The result has its own storage and stays
// intact when the shared buffer is cleared.
std::vector<CharacterBasic*> RevivalSystem::GetNearbyCharacters(bool includeAlive, bool includeDead) {
    std::vector<CharacterBasic*> nearby;
    const int count = Physics::OverlapSphere(Object().Position(), revivalRange, _overlapResults, deadPlayerLayer);
    for (int i = 0; i < count; ++i) {
        Collider* collider = _overlapResults[static_cast<std::size_t>(i)];
        auto* other = collider ? collider->Object().GetComponent<CharacterBasic>() : nullptr;
        if (!other || other == _selfCharacterBasic.Get()) continue;
        const bool fallen = HasFallen(*other);
        if ((fallen && includeDead) || (!fallen && includeAlive)) nearby.push_back(other);
    }
    std::fill_n(_overlapResults.begin(), count, nullptr);
    return nearby;
}

void RevivalSystem::OnDrawEditorAids(EditorAids& aids) {
    const Color green{0, 1, 0, 1}, yellow{1, 235 / 255.0f, 4 / 255.0f, 1};
    const Color cyan{0, 1, 1, 1}, magenta{1, 0, 1, 1};
    const Vector3 centre = SearchCentre();
    // Before OnCreate has found the character, this is false and the sphere is drawn green.
    const bool selfFallen = _selfCharacterBasic && HasFallen(*_selfCharacterBasic);
    aids.DrawWireSphere(centre, revivalRange, selfFallen ? Color::Red() : green);
    if (!selfFallen)
        for (CharacterBasic* fallen : GetNearbyCharacters(false, true))
            aids.DrawLine(centre, fallen->Object().Position(), yellow);
    if (_targetToRevive) {
        const Vector3 target = _targetToRevive->Object().Position();
        const Color color = _playerCanRevive ? cyan : magenta;
        aids.DrawWireSphere(target, 0.5f, color);
        aids.DrawLine(centre, target, color);
    }
}

}  // namespace Character
