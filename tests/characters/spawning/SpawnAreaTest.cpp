/*
 * Runs the enemy spawner over one or more networked peers and checks the order of its areas, their
 * barriers, the pauses and the spawn positions. A test describes its areas as AreaPlan values,
 * SpawnRig stores them in a shared list, and BuildLevel turns that list into scene objects
 * whenever a peer loads the level. Host starts the session and brings in the clients, after which
 * KillAll clears an area so that the spawner moves to the next. Results are read from the living
 * enemies, the active flags of named objects and the host's log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "characters/health/LevelRig.h"
#include "characters/spawning/NetworkEnemySpawner.h"

using namespace Pooling::Spawners;
using Character::HealthSystem;
using Character::WeaponType;

namespace {

/// A level whose spawner holds the areas that the test describes.
struct AreaPlan {
    std::string name = "Area";
    SpawnMode mode = SpawnMode::RandomInsideArea;
    SpawnTiming timing = SpawnTiming::Instant;
    std::vector<int> packs{3};
    int barriers = 1;
    bool objectToEnable = true;
    float z = 0;           ///< where the area lies along the level
    bool blocked = false;  ///< two obstacles cover the whole area
};

constexpr int ObstacleLayer = 5;

// BuildLevel receives only the scene, so the plans reach it through this one list. Constructing a
// SpawnRig replaces the content, so a level loaded afterwards by any rig follows the newest plans.
std::vector<AreaPlan>& Areas() {
    static std::vector<AreaPlan> areas;
    return areas;
}

void BuildLevel(Scene& s) {
    s.AddObject("InputManager").AddComponent<Services::InputManager>();
    auto& holder = s.AddObject("Spawner");
    holder.AddComponent<NetworkedObject>();
    auto& spawner = holder.AddComponent<NetworkEnemySpawner>();
    // The repeat test compares the positions of two separate runs, which can only match with the
    // random seed off.
    spawner.useRandomSeed = false;
    spawner.obstacleLayerMask = 1u << ObstacleLayer;
    LevelRig::Floor(s, 10);
    for (const AreaPlan& plan : Areas()) {
        auto& o = s.AddObject(plan.name);
        auto& area = o.AddComponent<NetworkSpawnArea>();
        area.areaName = plan.name;
        area.spawnMode = plan.mode;
        area.spawnTiming = plan.timing;
        auto corner = [&](const char* name, float x, float z) {
            auto& c = o.AddChild(name);
            c.SetPosition({x, 0, plan.z + z});
            return Ref<SceneObject>(c);
        };
        // The corners go round the square in order, (0,0), (0,8), (8,8), (8,0), each shifted by
        // the plan's z. The corner cycling test expects exactly this order.
        area.cornerA = corner("A", 0, 0);
        area.cornerB = corner("B", 0, 8);
        area.cornerC = corner("C", 8, 8);
        area.cornerD = corner("D", 8, 0);
        for (int i = 0; i < plan.barriers; ++i) {
            auto& barrier = s.AddObject(plan.name + " barrier");
            area.barriers.emplace_back(barrier);  // active in the scene, so it blocks every peer
        }
        // The loop condition includes the flag, so a plan that is not blocked makes no obstacles.
        // A block 20 wide centred on 4 spans -6 to 14, well past the area's 0 to 8, yet it ends
        // short of an area placed at z = 30.
        for (int i = 0; plan.blocked && i < 2; ++i) {
            auto& block = s.AddObject("Block");
            block.SetPosition({4, 0, plan.z + 4});
            block.SetLayer(ObstacleLayer);
            block.AddComponent<BoxCollider>().SetSize({20, 4, 20});
        }
        if (plan.objectToEnable) area.objectToEnableAfterAllDead = &s.AddObject(plan.name + " reward");
        for (int count : plan.packs) area.enemyPacks.push_back({LevelRig::Walker(), count});
        spawner.spawnAreas.emplace_back(area);
    }
}

class SpawnRig : public LevelRig {
public:
    explicit SpawnRig(std::vector<AreaPlan> areas) { Areas() = std::move(areas); }

    static std::vector<SceneDefinition> Scenes() {
        auto scenes = LevelRig::Scenes();
        // Only the build step of the second scene is replaced; the rest of the list stays as
        // LevelRig made it.
        scenes[1].build = BuildLevel;
        return scenes;
    }
    TestApp& Add() {
        TestApp& t = NetworkRig::Add(Scenes());
        // Host loads the level right after starting the network, so the manager has to outlive
        // that scene change.
        t.In([&] { t->KeepAcrossLoads(*t->FindObject("NetworkManager")); });
        return t;
    }
    // Needs a rig without peers, because the join loop takes apps[0] to be the host and starts at
    // 1. The closing second lets the level load and the first area spawn.
    TestApp& Host(int clients = 0) {
        TestApp& host = Add();
        for (int i = 0; i < clients; ++i) Add();
        Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level 1"); });
        for (std::size_t i = 1; i < apps.size(); ++i) Join(*apps[i]);
        RunFor(1);
        return host;
    }

    // Counts whatever has a spawned, living HealthSystem, players as well, so the expected numbers
    // hold only while a test spawns no characters of its own.
    static std::vector<HealthSystem*> Enemies(TestApp& t) {
        std::vector<HealthSystem*> living;
        t.In([&] {
            for (auto* h : t->FindObjectsOfType<HealthSystem>())
                if (h->IsSpawned() && !h->NetworkIsDead()) living.push_back(h);
        });
        return living;
    }
    // The list is taken once, before the first kill. Enemies of the next area that appear because
    // of these deaths are therefore spared, and a test can count them afterwards.
    void KillAll(TestApp& host) {
        for (HealthSystem* h : Enemies(host))
            host.In([&] { h->RequestTakeDamageServerRpc(999, Vector3(), 0, WeaponType::Pistol); });
        RunFor(0.5);
    }
    // A name that is not found gives false, just like an inactive object.
    static bool Active(TestApp& t, const std::string& name) {
        bool active = false;
        t.In([&] {
            SceneObject* o = t->FindObject(name);
            active = o && o->ActiveSelf();
        });
        return active;
    }
};

}  // namespace

TEST(SpawnAreas, AreasOpenOneAfterAnotherAndTheirBarriersFallOnEveryPeerLateJoinersIncluded) {
    SpawnRig rig({{.name = "Hall"}, {.name = "Yard", .packs = {2}, .z = 30}});
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    EXPECT_EQ(SpawnRig::Enemies(host).size(), 3u);
    EXPECT_EQ(SpawnRig::Enemies(client).size(), 3u);
    EXPECT_TRUE(SpawnRig::Active(host, "Hall barrier"));
    EXPECT_FALSE(SpawnRig::Active(host, "Hall reward"));
    // Spawned at the areas' height, they have landed on the floor there.
    for (HealthSystem* h : SpawnRig::Enemies(host)) {
        const Vector3 p = h->Object().Position();
        EXPECT_TRUE(p.x >= 0 && p.x <= 8 && p.z >= 0 && p.z <= 8 && std::fabs(p.y - 10.5f) < 0.01f)
            << p.x << " " << p.y << " " << p.z;
    }

    rig.KillAll(host);
    EXPECT_FALSE(SpawnRig::Active(host, "Hall barrier"));
    EXPECT_FALSE(SpawnRig::Active(client, "Hall barrier"));
    EXPECT_TRUE(SpawnRig::Active(host, "Hall reward"));
    EXPECT_TRUE(SpawnRig::Active(client, "Hall reward"));  // as the scene has it: only the host switches it
    EXPECT_EQ(SpawnRig::Enemies(host).size(), 2u);
    EXPECT_TRUE(host.log().Contains("[EnemySpawner] Spawning area 'Yard' (Index: 1)", LogLevel::Info));

    // A peer that joins now is not shut behind the first area's barriers.
    TestApp& late = rig.Add();
    // The late peer builds its own copy of the scene with every barrier active, so the fallen one
    // has to be lowered there after joining. Yard still has two living enemies, so its barrier
    // must stand.
    rig.Join(late);
    rig.RunFor(3);
    EXPECT_FALSE(SpawnRig::Active(late, "Hall barrier"));
    EXPECT_TRUE(SpawnRig::Active(late, "Yard barrier"));

    rig.KillAll(host);
    EXPECT_TRUE(host.log().Contains("[EnemySpawner] All spawn areas completed!", LogLevel::Info));
    EXPECT_FALSE(SpawnRig::Active(late, "Yard barrier"));
}

TEST(SpawnAreas, DelayedSpawnsPauseBetweenEnemiesAndAreaIsClearedOnlyOnceAllAreMade) {
    SpawnRig rig({{.name = "Hall", .timing = SpawnTiming::Fast, .packs = {3, 3}}, {.name = "Yard", .z = 30}});
    TestApp& host = rig.Host();
    // The first enemy came at once, inside the start; the rest follow 0.5 to 1 s apart.
    const auto first = SpawnRig::Enemies(host).size();
    EXPECT_GE(first, 1u);
    rig.KillAll(host);  // dead before the others are made: not yet cleared
    EXPECT_TRUE(SpawnRig::Active(host, "Hall barrier"));
    // Six enemies leave at most five pauses of up to 1 s each, so 6 s is enough for all of them to
    // be made.
    rig.RunFor(6);
    EXPECT_FALSE(host.log().Contains("Spawning area 'Yard'", LogLevel::Info));
    rig.KillAll(host);
    EXPECT_FALSE(SpawnRig::Active(host, "Hall barrier"));
    EXPECT_TRUE(host.log().Contains("[EnemySpawner] Spawning area 'Yard' (Index: 1)", LogLevel::Info));
    // The living count drops to zero twice in this test, but the area may announce its defeat only
    // once.
    int cleared = 0;
    for (const auto& line : host.log().Lines())
        if (line.text.find("[SpawnArea 'Hall'] All enemies defeated!") != std::string::npos) ++cleared;
    EXPECT_EQ(cleared, 1);
}

TEST(SpawnAreas, PausesFollowEveryEnemyButTheLastAndAFixedSeedRepeatsTheLayout) {
    auto run = [] {
        SpawnRig rig({{.name = "Hall", .timing = SpawnTiming::Fast, .packs = {3, 3}}});
        TestApp& host = rig.Host();
        std::vector<double> times;
        std::size_t seen = SpawnRig::Enemies(host).size();
        for (int frame = 0; frame < 60 * 8; ++frame) {
            // Nobody is killed in this run, so a changed count means a new enemy. The time is the
            // frame number over 60 frames a second.
            if (auto n = SpawnRig::Enemies(host).size(); n != seen) {
                seen = n;
                times.push_back(frame / 60.0);
            }
            rig.Frames(1);
        }
        std::vector<Vector3> points;
        for (HealthSystem* h : SpawnRig::Enemies(host)) points.push_back(h->Object().Position());
        return std::make_pair(times, points);
    };
    const auto [times, points] = run();
    ASSERT_EQ(points.size(), 6u);
    ASSERT_GE(times.size(), 4u);  // the first ones came while the level loaded
    for (std::size_t i = 1; i < times.size(); ++i) {
        // The tolerance of 0.02 s is slightly more than one frame of 1/60 s, the precision with
        // which the times are sampled.
        EXPECT_GE(times[i] - times[i - 1], 0.5 - 0.02);
        EXPECT_LE(times[i] - times[i - 1], 1.0 + 0.02);
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) EXPECT_GE(Math::Distance(points[i], points[j]), 1.5f);
    EXPECT_EQ(run().second, points);
}

TEST(SpawnAreas, CornersAreUsedInTurnAcrossPacks) {
    // The corner index carries on from pack to pack: the pack of three takes A, B and C, then the
    // pack of two takes D and wraps round to A. Points are compared in order, so the enemies have
    // to be listed as they were spawned.
    SpawnRig rig({{.name = "Hall", .mode = SpawnMode::CycleCorners, .packs = {3, 2}}});
    TestApp& host = rig.Host();
    std::vector<Vector2> points;  // where they stand on the floor they landed on
    for (HealthSystem* h : SpawnRig::Enemies(host))
        points.emplace_back(h->Object().Position().x, h->Object().Position().z);
    EXPECT_EQ(points, (std::vector<Vector2>{{0, 0}, {0, 8}, {8, 8}, {8, 0}, {0, 0}}));
}

TEST(SpawnAreas, AnAreaWhoseEverySpawnFailsLowersItsBarriersAndTheSequenceMovesOnOnce) {
    SpawnRig rig({{.name = "Hall", .packs = {1}, .blocked = true}, {.name = "Yard", .packs = {1}, .z = 30}});
    // The peers are added by hand instead of through Host, because the expected warnings must be
    // registered before the level loads and the spawns fail.
    TestApp& host = rig.Add();
    TestApp& client = rig.Add();
    host.log().ExpectWarning("[SpawnArea 'Hall'] Could not find valid spawn position after 30 attempts.");
    host.log().ExpectWarning("[SpawnArea 'Hall'] Could not find valid spawn position for enemy 0");
    host.log().ExpectWarning("[EnemySpawner] No enemies spawned in area 'Hall'. Moving to next area.");
    NetworkRig::Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level 1"); });
    rig.Join(client);
    rig.RunFor(1);
    EXPECT_FALSE(SpawnRig::Active(host, "Hall barrier"));
    EXPECT_FALSE(SpawnRig::Active(client, "Hall barrier"));
    // No enemy was defeated here, so the reward stays off although the barriers fall.
    EXPECT_FALSE(SpawnRig::Active(host, "Hall reward"));
    EXPECT_EQ(SpawnRig::Enemies(host).size(), 1u);
    int moves = 0;
    for (const auto& line : host.log().Lines())
        if (line.text.find("Moving to next area. Index: 1") != std::string::npos) ++moves;
    EXPECT_EQ(moves, 1);
}

TEST(SpawnAreas, WithoutAreasTheSequenceIsCompleteAtOnce) {
    SpawnRig rig({});
    TestApp& host = rig.Host();
    EXPECT_TRUE(host.log().Contains("[EnemySpawner] All spawn areas completed!", LogLevel::Info));
}
