/*
 * Places an area's enemies and tracks them until all are dead. SpawnEnemies resets what an earlier
 * start left, raises the barriers and runs the packs through SpawnOne, either in one go or in a
 * routine with pauses. The spawner is handed each chosen place, while AddEnemy and OnEnemyDeath
 * keep the living count. Clearing waits until no delayed spawn is pending, then asks the spawner
 * for the next area.
 */
#include "characters/spawning/NetworkSpawnArea.h"

#include <array>

#include "characters/health/HealthSystem.h"
#include "characters/spawning/NetworkEnemySpawner.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/EditorAids.h"

namespace Pooling::Spawners {

namespace {

constexpr int PointAttempts = 30;
constexpr float MinimumDistance = 1.5f;

const char* ModeName(SpawnMode mode) { return mode == SpawnMode::CycleCorners ? "CycleCorners" : "RandomInsideArea"; }
const char* TimingName(SpawnTiming timing) {
    switch (timing) {
        case SpawnTiming::Instant: return "Instant";
        case SpawnTiming::Slow: return "Slow";
        case SpawnTiming::Fast: return "Fast";
        case SpawnTiming::VeryFast: return "VeryFast";
    }
    return "Unknown";
}

// One draw sets the pause: Slow gives 1 to 2 seconds, Fast 0.5 to 1 and VeryFast 0.2 to 0.5, so a
// draw of 0.5 means 1.5, 0.75 or 0.35. Instant takes no draw from the shared generator.
double Delay(SpawnTiming timing, SpawnRandom& rng) {
    switch (timing) {
        case SpawnTiming::Slow: return 1.0 + rng.NextDouble();
        case SpawnTiming::Fast: return 0.5 + 0.5 * rng.NextDouble();
        case SpawnTiming::VeryFast: return 0.2 + 0.3 * rng.NextDouble();
        case SpawnTiming::Instant: break;
    }
    return 0;
}

bool Usable(const EnemyPack& pack) { return static_cast<bool>(pack.enemyTemplate); }

float SquaredLength(Vector3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

}  // namespace

std::string NetworkSpawnArea::Tag() const { return "[SpawnArea '" + areaName + "'] "; }

bool NetworkSpawnArea::IsValid(std::string* reason) const {
    if (!cornerA || !cornerB || !cornerC || !cornerD) {
        if (reason) *reason = "One or more corner Transforms are not assigned (A/B/C/D).";
        return false;
    }
    const Vector3 a = cornerA->Position(), b = cornerB->Position(), c = cornerC->Position(), d = cornerD->Position();
    for (Vector3 edge : {b - a, d - a, c - b, d - c})
        if (SquaredLength(edge) < 1e-6f) {
            if (reason) *reason = "Rectangle edges are too small or degenerate.";
            return false;
        }
    return true;
}

void NetworkSpawnArea::SpawnEnemies(NetworkEnemySpawner& spawner, SpawnRandom& rng) {
    if (!spawner.IsServer()) {
        Log::Warning("{}Only Server/Host may spawn enemies.", Tag());
        return;
    }
    std::string reason;
    if (!IsValid(&reason)) {
        Log::Warning("{}Invalid area configuration: {}", Tag(), reason);
        return;
    }
    _spawnerManager = &spawner;
    ClearTracking();
    _finished = false;
    _barriersRaised = false;
    if (objectToEnableAfterAllDead) objectToEnableAfterAllDead->SetActive(false);
    Log::Info("{}Spawning using {} mode with {} timing", Tag(), ModeName(spawnMode), TimingName(spawnTiming));
    // A routine left from an earlier start would go on spawning into the new count. Stopped
    // halfway, it does not reach the line that clears the pending flag, so that is done here.
    StopRoutine(_spawnRoutine);
    _spawnsPending = false;

    if (!barriers.empty()) {
        for (auto& barrier : barriers)
            if (barrier) barrier->SetActive(true);
        _barriersRaised = true;
        Log::Info("{}{} barrier(s) enabled.", Tag(), barriers.size());
    }

    if (spawnTiming == SpawnTiming::Instant) {
        // Shared by all packs: with CycleCorners, packs of 3 and 2 take corners A, B, C and then
        // D, A.
        std::vector<Vector3> used;
        int corner = 0;
        for (const EnemyPack& pack : enemyPacks)
            for (int i = 0; Usable(pack) && i < pack.count; ++i) SpawnOne(pack, i, rng, used, corner);
    } else {
        // Set before the routine starts, because the routine clears it at its end. The routine
        // keeps the address of `rng`, which must outlive it.
        _spawnsPending = true;
        _spawnRoutine = StartRoutine(SpawnWithPauses(&rng));
    }
}

bool NetworkSpawnArea::SpawnOne(const EnemyPack& pack, int i, SpawnRandom& rng, std::vector<Vector3>& used,
                                int& corner) {
    Vector3 point;
    if (spawnMode == SpawnMode::CycleCorners) {
        point = CornerPoint(corner);
        corner = (corner + 1) % 4;
    } else {
        point = RandomPoint(rng, used, PointAttempts, MinimumDistance);
        // The zero vector is RandomPoint's sign of failure.
        if (SquaredLength(point) < 1e-10f) {
            Log::Warning("{}Could not find valid spawn position for enemy {}", Tag(), i);
            return false;
        }
        used.push_back(point);
    }
    const Quaternion rotation = SpawnRotation(pack.enemyTemplate);
    _spawnerManager->SpawnEnemy(*this, pack.enemyTemplate, point, useAreaRotation ? &rotation : nullptr,
                                runtimeParent.Get());
    return true;
}

Routine NetworkSpawnArea::SpawnWithPauses(SpawnRandom* rng) {
    std::vector<Vector3> used;
    int corner = 0;
    for (std::size_t p = 0; p < enemyPacks.size(); ++p) {
        // This reference is held across the pauses, so `enemyPacks` must not be resized while the
        // routine runs.
        const EnemyPack& pack = enemyPacks[p];
        if (!Usable(pack)) continue;
        for (int i = 0; i < pack.count; ++i) {
            if (!SpawnOne(pack, i, *rng, used, corner)) continue;
            // No pause follows the last enemy of the last pack in the list.
            const bool last = p + 1 == enemyPacks.size() && i == pack.count - 1;
            if (!last) co_await Wait::Seconds(Delay(spawnTiming, *rng));
        }
    }
    _spawnsPending = false;
    SpawnsDone();
}

// Dead enemies stay in `_spawnedEnemies`, so an empty list means that none was added since the
// start. If the first of two enemies dies during the pause and the second finds no place, the
// count is 0 with one entry; OnEnemyDeath held back then, so the area is cleared here.
void NetworkSpawnArea::SpawnsDone() {
    if (_finished || _spawnsPending || !_spawnerManager) return;
    if (_spawnedEnemies.empty())
        _spawnerManager->AreaSpawnedNothing(*this);
    else if (_aliveEnemyCount <= 0)
        Cleared();
}

Vector3 NetworkSpawnArea::CornerPoint(int index) const {
    const std::array<const Ref<SceneObject>*, 4> corners{&cornerA, &cornerB, &cornerC, &cornerD};
    Vector3 p = (*corners[static_cast<std::size_t>(index)])->Position();
    p.y += yOffset;
    return p;
}

// Tries points in the parallelogram spanned by A, B and D; C plays no part. With A at the origin,
// B at (10, 0, 0) and D at (0, 0, 4), draws of 0.5 and 0.25 give (5, yOffset, 1). Rejected
// attempts use up two draws as well, which shifts what the shared generator gives later.
Vector3 NetworkSpawnArea::RandomPoint(SpawnRandom& rng, const std::vector<Vector3>& used, int attempts,
                                      float minDistance) {
    if (!IsValid()) return Vector3(0, 0, 0);
    const Vector3 a = cornerA->Position(), b = cornerB->Position(), d = cornerD->Position();
    const LayerMask mask = _spawnerManager ? _spawnerManager->ObstacleLayerMask() : 0;
    const float radius = _spawnerManager ? _spawnerManager->OverlapCheckRadius() : 0.5f;
    std::array<Collider*, 10> hits{};
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const auto u = static_cast<float>(rng.NextDouble());
        const auto v = static_cast<float>(rng.NextDouble());
        Vector3 p = a + (b - a) * u + (d - a) * v;
        p.y += yOffset;
        bool crowded = false;
        for (Vector3 q : used)
            if (Math::Distance(p, q) < minDistance) crowded = true;
        if (crowded) continue;
        // One overlapping collider is accepted; two or more reject the point.
        if (Physics::OverlapSphere(p, radius, hits, mask) < 2) return p;
    }
    Log::Warning("{}Could not find valid spawn position after {} attempts.", Tag(), attempts);
    return Vector3(0, 0, 0);
}

// Faces from A to B, with up taken from the cross product with A to D. Corner order decides its
// sign: AB along +z and AD along +x give +y, and swapping B and D turns it over.
Quaternion NetworkSpawnArea::SpawnRotation(const Template&) const {
    if (!IsValid()) return Math::Identity;
    const Vector3 f = Math::Normalized(cornerB->Position() - cornerA->Position());
    const Vector3 s = Math::Normalized(cornerD->Position() - cornerA->Position());
    const Vector3 up = Math::Normalized(Math::Cross(f, s));
    // A, B and D on one line can pass IsValid but span no plane, which leaves no usable up.
    if (SquaredLength(up) < 1e-5f || SquaredLength(f) < 1e-5f) return Math::Identity;
    return Math::LookRotation(f, up);
}

void NetworkSpawnArea::AddEnemy(Character::HealthSystem* enemy) {
    _spawnedEnemies.emplace_back(enemy);
    ++_aliveEnemyCount;
}

void NetworkSpawnArea::OnEnemyDeath(Character::HealthSystem* enemy) {
    --_aliveEnemyCount;
    Log::Info("{}Enemy died. Remaining: {}", Tag(), _aliveEnemyCount);
    if (enemy) enemy->OnDeath.RemoveAll(this);
    // An area is cleared once, and only when all its spawns have been made.
    if (_aliveEnemyCount <= 0 && !_spawnsPending && !_finished) Cleared();
}

// `_finished` is set first so that a further death cannot clear the area again. The next area is
// requested last, once this one's barriers are down and its object is enabled.
void NetworkSpawnArea::Cleared() {
    _finished = true;
    Log::Info("{}All enemies defeated! Disabling barrier(s) and notifying spawner.", Tag());
    if (!barriers.empty()) {
        DisableBarriers();
        SendBarrierCall();
    }
    if (objectToEnableAfterAllDead) {
        objectToEnableAfterAllDead->SetActive(true);
        Log::Info("{}Enabled object after all enemies defeated: {}", Tag(), objectToEnableAfterAllDead->Name());
    }
    if (_spawnerManager) _spawnerManager->SpawnNextArea();
}

// Peers are told of the area by its index, so nothing is sent when the spawner gives a negative
// one.
void NetworkSpawnArea::SendBarrierCall() {
    if (_spawnerManager && _spawnerManager->GetAreaIndex(this) >= 0) _spawnerManager->AreaCleared(*this);
}

// Unlike Cleared, this neither enables the object nor asks for the next area.
void NetworkSpawnArea::LowerRaisedBarriers() {
    _finished = true;
    if (!_barriersRaised) return;
    DisableBarriers();
    SendBarrierCall();
}

void NetworkSpawnArea::DisableBarriers() {
    for (auto& barrier : barriers)
        if (barrier) barrier->SetActive(false);
}

// Handlers come off before the list is emptied, since the list is what leads to the enemies.
void NetworkSpawnArea::ClearTracking() {
    CleanupSubscriptions();
    _spawnedEnemies.clear();
    _aliveEnemyCount = 0;
}

void NetworkSpawnArea::CleanupSubscriptions() {
    for (auto& enemy : _spawnedEnemies)
        if (enemy) enemy->OnDeath.RemoveAll(this);
}

void NetworkSpawnArea::OnDrawEditorAids(EditorAids& aids) {
    if (!cornerA || !cornerB || !cornerC || !cornerD) return;
    const Color cyan{0, 1, 1, 1}, yellow{1, 0.92f, 0.016f, 1};
    const std::array<Vector3, 4> p{cornerA->Position(), cornerB->Position(), cornerC->Position(), cornerD->Position()};
    for (std::size_t i = 0; i < 4; ++i) {
        aids.DrawLine(p[i], p[(i + 1) % 4], cyan);
        aids.DrawWireSphere(p[i], 0.3f, yellow);
    }
}

}  // namespace Pooling::Spawners
