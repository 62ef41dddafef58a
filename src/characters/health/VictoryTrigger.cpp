/*
 * Keeps, on the host, references to the player characters inside the zone and compares their
 * number with the connected clients at each entry. Leaving removes the reference, and a reference
 * that no longer resolves is passed over when counting. The victory flag lets the game manager be
 * called once, while entries and exits go on being recorded.
 */
#include "characters/health/VictoryTrigger.h"

#include <algorithm>

#include "characters/hub/CharacterBasic.h"
#include "core/flow/GameManager.h"
#include "engine/net/NetworkController.h"
#include "engine/scene/SceneObject.h"

namespace General::Managers {

using Character::CharacterBasic;
using Character::CharacterType;

namespace {

/// The player character that the collider belongs to, when it is spawned on the network.
NetworkedObject* PlayerOf(Collider& collider) {
    auto* character = collider.Object().GetComponent<CharacterBasic>();
    if (!character || character->characterType != CharacterType::Player) return nullptr;
    NetworkedObject* object = character->NetworkedObject();
    return object && object->IsSpawned() ? object : nullptr;
}

}  // namespace

int VictoryTrigger::PlayersInside() const {
    // A player who has left the session no longer stands here.
    return static_cast<int>(std::count_if(_playersInside.begin(), _playersInside.end(),
                                          [](const NetworkedObjectRef& r) { return r.Resolve() != nullptr; }));
}

void VictoryTrigger::OnTriggerEnter(Collider& other) {
    if (!IsServer()) return;
    ::NetworkedObject* player = PlayerOf(other);
    if (!player) return;
    const NetworkedObjectRef reference(*player);
    // A player already listed is not added again, as when a second collider of the same character
    // enters; otherwise one player could count as two.
    if (std::find(_playersInside.begin(), _playersInside.end(), reference) == _playersInside.end())
        _playersInside.push_back(reference);
    if (_victoryTriggered) return;
    const auto connected = static_cast<int>(NetworkController::Instance()->ConnectedClients().size());
    // With three clients connected, two players inside return here and the third entry goes on to
    // the victory.
    if (PlayersInside() < connected) return;
    // Set before the game manager is called, so an entry during that call cannot raise the victory
    // again.
    _victoryTriggered = true;
    if (auto hub = ::Managers::GameManager::Instance()) hub->TriggerGameVictory();
}

void VictoryTrigger::OnTriggerExit(Collider& other) {
    if (!IsServer()) return;
    auto* character = other.Object().GetComponent<CharacterBasic>();
    if (!character || !character->NetworkedObject()) return;
    const NetworkedObjectRef reference(*character->NetworkedObject());
    // Erasing a reference that was never stored changes nothing, so characters of other types need
    // no separate test here.
    std::erase(_playersInside, reference);
}

}  // namespace General::Managers
