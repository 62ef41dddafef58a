/*
 * Plays a list of spawn areas one after another on the server and tells the other peers which
 * barriers to lower. StartSequentialSpawning seeds the random stream and enters area 0, and
 * SpawnNextArea moves the index on until the list ends. Areas get this spawner and the stream
 * passed in, and enemies made through SpawnEnemy report their deaths to their area. Cleared areas
 * are remembered by index so that peers who load later can be told as well.
 */
#include "characters/spawning/NetworkEnemySpawner.h"

#include <algorithm>
#include <limits>

#include "characters/health/HealthSystem.h"
#include "engine/base/Log.h"
#include "engine/net/NetworkController.h"

namespace Pooling::Spawners {

void NetworkEnemySpawner::OnSpawned() {
    if (!IsServer()) return;
    // A peer that finishes loading late must not stay behind the barriers of areas already cleared.
    NetworkController::Instance()->OnLoadComplete.Add(this, &NetworkEnemySpawner::PeerLoaded);
    if (spawnOnNetworkSpawn) StartSequentialSpawning();
}

void NetworkEnemySpawner::OnDespawned() {
    // The controller may already be gone at shutdown, so it is tested here, unlike in OnSpawned.
    if (auto network = NetworkController::Instance()) network->OnLoadComplete.RemoveAll(this);
    for (auto& area : spawnAreas)
        if (area) area->CleanupSubscriptions();
}

void NetworkEnemySpawner::StartSequentialSpawning() {
    if (!IsServer()) {
        Log::Warning("[EnemySpawner] Only Server/Host may spawn enemies.");
        return;
    }
    // A fixed seed passes through 32 unsigned bits first, so -1 becomes 4294967295 and is not
    // sign-extended to 64 bits.
    const auto seed = useRandomSeed ? static_cast<std::uint64_t>(Random::Range(0, std::numeric_limits<int>::max()))
                                    : static_cast<std::uint64_t>(static_cast<std::uint32_t>(fixedSeed));
    // PlayArea dereferences this stream, so it must exist before the first area is played. A fresh
    // one per run restarts the draws from the seed.
    _rng = std::make_unique<SpawnRandom>(seed);
    _clearedAreas.clear();
    _currentAreaIndex = 0;
    PlayArea(0);
}

void NetworkEnemySpawner::PlayArea(int index) {
    if (!IsServer()) return;
    if (index < 0 || index >= static_cast<int>(spawnAreas.size())) {
        Log::Info("[EnemySpawner] All spawn areas completed!");
        return;
    }
    NetworkSpawnArea* area = spawnAreas[static_cast<std::size_t>(index)].Get();
    if (!area) {
        Log::Warning("[EnemySpawner] Area at index {} is null. Moving to next area.", index);
        // SpawnNextArea calls back into PlayArea, but the index grows each time, so a run of null
        // areas ends at the end of the list.
        SpawnNextArea();
        return;
    }
    Log::Info("[EnemySpawner] Spawning area '{}' (Index: {})", area->AreaName(), index);
    area->SpawnEnemies(*this, *_rng);
    // An area with no living enemy and none pending would have no death to move the sequence on.
    // Finished is tested first so that an area already completed during SpawnEnemies is not
    // skipped past a second time.
    if (!area->Finished() && !area->SpawnsPending() && area->AliveEnemyCount() == 0) AreaSpawnedNothing(*area);
}

void NetworkEnemySpawner::AreaSpawnedNothing(NetworkSpawnArea& area) {
    Log::Warning("[EnemySpawner] No enemies spawned in area '{}'. Moving to next area.", area.AreaName());
    area.LowerRaisedBarriers();
    SpawnNextArea();
}

void NetworkEnemySpawner::SpawnNextArea() {
    if (!IsServer()) return;
    ++_currentAreaIndex;
    Log::Info("[EnemySpawner] Moving to next area. Index: {}", _currentAreaIndex);
    if (_currentAreaIndex < static_cast<int>(spawnAreas.size()))
        PlayArea(_currentAreaIndex);
    else
        Log::Info("[EnemySpawner] All spawn areas completed!");
}

void NetworkEnemySpawner::SpawnEnemy(NetworkSpawnArea& area, const Template& source, Vector3 position,
                                     const Quaternion* rotation, SceneObject* parent) {
    if (!IsServer()) return;
    const Vector3 at = position + Vector3(0, spawnHeightOffset, 0);
    SceneObject& enemy = rotation ? Instantiate(source, at, *rotation) : Instantiate(source, at);
    auto* networked = enemy.GetComponent<::NetworkedObject>();
    if (!networked) {
        Log::Error("[EnemySpawner] Template '{}' has no NetworkedObject component.", source.Name());
        return;
    }
    if (parent) enemy.SetParent(parent, true);
    networked->Spawn(true);
    auto* health = enemy.GetComponent<Character::HealthSystem>();
    if (!health) {
        Log::Warning("[EnemySpawner] Template '{}' has no HealthSystem; it is not counted.", source.Name());
        // The enemy stays in the world, but the area does not wait for its death.
        return;
    }
    area.AddEnemy(health);
    // The handler holds the area by reference and is registered under the area, not this spawner,
    // so the area must outlive the subscription.
    health->OnDeath.Add(&area, [&area, health] { area.OnEnemyDeath(health); });
}

int NetworkEnemySpawner::GetAreaIndex(const NetworkSpawnArea* area) const {
    for (std::size_t i = 0; i < spawnAreas.size(); ++i)
        if (spawnAreas[i].Get() == area) return static_cast<int>(i);
    return -1;
}

void NetworkEnemySpawner::AreaCleared(NetworkSpawnArea& area) {
    const int index = GetAreaIndex(&area);
    if (index < 0) return;
    // Each index is kept once, so a repeated report does not lengthen the replay in PeerLoaded.
    if (std::find(_clearedAreas.begin(), _clearedAreas.end(), index) == _clearedAreas.end())
        _clearedAreas.push_back(index);
    // What travels is a position in spawnAreas, so the list needs the same order on all peers.
    DisableBarriersForAreaClientRpc(index);
}

void NetworkEnemySpawner::PeerLoaded(ClientId client, const std::string&, LoadSceneMode) {
    if (client == NetworkController::HostClientId) return;
    // The call names no client, so peers that loaded earlier may hear an index again; lowering
    // barriers has to bear repetition.
    for (std::int32_t index : _clearedAreas) DisableBarriersForAreaClientRpc(index);
}

void NetworkEnemySpawner::BarriersDisabled(Packed<std::int32_t> areaIndex) {
    if (IsServer()) return;
    const std::int32_t index = areaIndex;
    // The index came over the network and is checked against this peer's own list before use.
    if (index < 0 || index >= static_cast<int>(spawnAreas.size())) return;
    if (auto& area = spawnAreas[static_cast<std::size_t>(index)]) area->DisableBarriers();
}

}  // namespace Pooling::Spawners
