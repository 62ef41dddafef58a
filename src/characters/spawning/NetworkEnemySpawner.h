#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "characters/spawning/NetworkSpawnArea.h"
#include "engine/base/Random.h"
#include "engine/net/RemoteCall.h"
#include "engine/physics/Layers.h"

namespace Pooling::Spawners {

/// The run's generator of doubles in [0, 1), shared by the areas in the order in which they play.
class SpawnRandom {
public:
    explicit SpawnRandom(std::uint64_t seed) : source_(seed) {}
    double NextDouble() { return static_cast<double>(source_.Next()) / 4294967296.0; }

private:
    RandomSource source_;
};

/// The host's release of a level's enemies, area after area.
class NetworkEnemySpawner : public NetworkedComponent {
public:
    bool spawnOnNetworkSpawn = true;
    bool useRandomSeed = true;
    std::int32_t fixedSeed = 1337;
    std::vector<Ref<NetworkSpawnArea>> spawnAreas;
    float spawnHeightOffset = 10;
    float overlapCheckRadius = 0.5f;
    LayerMask obstacleLayerMask = 0;

    float OverlapCheckRadius() const { return overlapCheckRadius; }
    LayerMask ObstacleLayerMask() const { return obstacleLayerMask; }
    const std::vector<Ref<NetworkSpawnArea>>& SpawnAreas() const { return spawnAreas; }

    void StartSequentialSpawning();
    void SpawnNextArea();
    void SpawnEnemy(NetworkSpawnArea& area, const Template& source, Vector3 position, const Quaternion* rotation,
                    SceneObject* parent);
    int GetAreaIndex(const NetworkSpawnArea* area) const;

    /// An area whose spawns have all failed: its barriers come down and the sequence moves on.
    void AreaSpawnedNothing(NetworkSpawnArea& area);
    /// On the host: remembers a cleared area and drops its barriers on every other peer.
    void AreaCleared(NetworkSpawnArea& area);

    CallToAll<Packed<std::int32_t>> DisableBarriersForAreaClientRpc{this, "DisableBarriersForAreaClientRpc",
                                                                    &NetworkEnemySpawner::BarriersDisabled};

protected:
    void OnSpawned() override;
    void OnDespawned() override;

private:
    void PlayArea(int index);
    void BarriersDisabled(Packed<std::int32_t> areaIndex);
    void PeerLoaded(ClientId client, const std::string& scene, LoadSceneMode mode);

    std::int32_t _currentAreaIndex = 0;
    std::unique_ptr<SpawnRandom> _rng;
    std::vector<std::int32_t> _clearedAreas;
};

}  // namespace Pooling::Spawners
