#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Character {
class HealthSystem;
}

namespace Pooling::Spawners {

class NetworkEnemySpawner;
class SpawnRandom;

enum class SpawnMode : std::int32_t { RandomInsideArea = 0, CycleCorners = 1 };
enum class SpawnTiming : std::int32_t { Instant = 0, Slow = 1, Fast = 2, VeryFast = 3 };

/// How many of one enemy an area releases.
struct EnemyPack {
    Template enemyTemplate;
    std::int32_t count = 0;
};

/// A four-cornered zone of the level that releases its packs of enemies behind its barriers and, once
/// they are all dead, drops the barriers and lets the spawner start the next area.
class NetworkSpawnArea : public Component {
public:
    std::string areaName = "Area";
    SpawnMode spawnMode = SpawnMode::RandomInsideArea;
    SpawnTiming spawnTiming = SpawnTiming::Instant;
    Ref<SceneObject> cornerA, cornerB, cornerC, cornerD;
    bool useAreaRotation = false;
    float yOffset = 0;
    Ref<SceneObject> runtimeParent;
    std::vector<Ref<SceneObject>> barriers;
    Ref<SceneObject> objectToEnableAfterAllDead;
    std::vector<EnemyPack> enemyPacks;

    const std::string& AreaName() const { return areaName; }
    std::int32_t AliveEnemyCount() const { return _aliveEnemyCount; }
    /// The delayed spawns of this area have not all been made yet.
    bool SpawnsPending() const { return _spawnsPending; }
    /// Cleared, or given up on as empty, since it last started.
    bool Finished() const { return _finished; }

    void SpawnEnemies(NetworkEnemySpawner& spawner, SpawnRandom& rng);
    void OnEnemyDeath(Character::HealthSystem* enemy);
    void AddEnemy(Character::HealthSystem* enemy);
    void DisableBarriers();
    void ClearTracking();
    void CleanupSubscriptions();
    /// On the host, for an area whose spawns all failed: lowers on every peer the barriers it raised.
    void LowerRaisedBarriers();

    void OnDrawEditorAids(EditorAids& aids) override;

private:
    bool IsValid(std::string* reason = nullptr) const;
    Vector3 RandomPoint(SpawnRandom& rng, const std::vector<Vector3>& used, int attempts, float minDistance);
    Vector3 CornerPoint(int index) const;
    Quaternion SpawnRotation(const Template& source) const;
    /// Spawns one enemy at the place the mode gives; false when no place was found.
    bool SpawnOne(const EnemyPack& pack, int i, SpawnRandom& rng, std::vector<Vector3>& used, int& corner);
    Routine SpawnWithPauses(SpawnRandom* rng);
    /// Spawns are done: the area is cleared when every enemy is dead, or tells the spawner that it has none.
    void SpawnsDone();
    void Cleared();
    void SendBarrierCall();
    std::string Tag() const;

    std::vector<Ref<Character::HealthSystem>> _spawnedEnemies;
    std::int32_t _aliveEnemyCount = 0;
    NetworkEnemySpawner* _spawnerManager = nullptr;
    RoutineHandle _spawnRoutine;
    bool _spawnsPending = false;
    bool _barriersRaised = false;
    bool _finished = false;
};

}  // namespace Pooling::Spawners
