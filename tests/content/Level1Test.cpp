#include "content/levels/Level1.h"

#include <gtest/gtest.h>

#include <set>

#include "characters/health/HealthSystem.h"
#include "characters/spawning/NetworkEnemySpawner.h"
#include "content/characters/GameLayers.h"
#include "engine/navigation/Navigation.h"
#include "engine/net/NetworkedObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "support/TestApp.h"

using Pooling::Spawners::NetworkEnemySpawner;
using Pooling::Spawners::NetworkSpawnArea;

namespace {

// Carries network identity and health but no collider, so that the collider checks look at the
// level's own objects.
Template StandIn(const char* name) {
    return Template(name, [](SceneObject& root) {
        root.AddComponent<NetworkedObject>();
        root.AddComponent<Character::HealthSystem>();
    });
}

/// Level 1 on its own, built with stand-in characters and its walkable mesh baked.
class Level1Test : public ::testing::Test {
public:
    Level1Test() {
        t.Frame();
        spawner = t->FindObjectOfType<NetworkEnemySpawner>();
    }

    static std::vector<SceneDefinition> Scenes() {
        // The builder runs after this function has returned, so it captures the cast by value.
        const Content::LevelCast cast{StandIn("Player"), StandIn("Walker"), StandIn("Runner"), StandIn("Exploder")};
        return {{"Level 1", [cast](Scene& s) { BuildLevel1(s, cast); }}};
    }

    /// Whether an agent walking from `from` arrives at `to` within `seconds`.
    bool Reaches(Vector3 from, Vector3 to, double seconds) {
        SceneObject& walker = t->ActiveScene().AddObject("Probe");
        walker.SetPosition(from);
        auto& agent = walker.AddComponent<NavigationAgent>();
        agent.SetSpeed(6);
        t.Frame();
        bool reached = false;
        // Steps of a thirtieth of a second: 60 seconds allow 1800 steps, in which an agent of
        // speed 6 covers at most 360 units.
        for (int i = 0; i < seconds * 30 && !reached; ++i) {
            agent.SetDestination(to);
            t.Frame(1.0 / 30);
            // The distance includes height. Within 1.5 units counts as arrived, as an agent need
            // not stop exactly on the point.
            reached = Math::Distance(walker.Position(), to) < 1.5f;
        }
        // The probe goes and a frame passes, so that the next walk starts without it.
        Destroy(walker);
        t.Frame();
        return reached;
    }

    TestApp t{Scenes()};
    // Belongs to the scene; null if the level has no spawner.
    NetworkEnemySpawner* spawner = nullptr;
};

TEST_F(Level1Test, EverythingAShotCanHitSaysWhatItIsMadeOf) {
    const std::set<std::string> surfaces{"Gravel", "Rock", "Metal", "Wood"};
    std::set<std::string> used;
    for (Collider* c : t->FindObjectsOfType<Collider>(true)) {
        // Triggers stop no shot, so their tags are left out.
        if (c->IsTrigger()) continue;
        EXPECT_TRUE(surfaces.count(c->Object().Tag())) << c->Object().Name() << " is tagged " << c->Object().Tag();
        used.insert(c->Object().Tag());
    }
    // The check in the loop catches an unknown surface; this one also catches a listed surface
    // that nothing uses.
    EXPECT_EQ(used, surfaces) << "every surface is heard somewhere";
}

TEST_F(Level1Test, FourAreasOfRisingPressureHeldBehindGatesThatStandAtTheStart) {
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->SpawnAreas().size(), 4u);
    int total = 0, previous = 0;
    std::set<int> modes, timings;
    for (const auto& area : spawner->SpawnAreas()) {
        int count = 0;
        for (const auto& pack : area->enemyPacks) count += pack.count;
        // Strictly more than the area before, in the spawner's order: 8, 12, 12 would fail at the
        // third. As previous starts at 0, the first area can't be empty.
        EXPECT_GT(count, previous) << area->AreaName();
        previous = count;
        total += count;
        modes.insert(static_cast<int>(area->spawnMode));
        timings.insert(static_cast<int>(area->spawnTiming));
        ASSERT_EQ(area->barriers.size(), 1u);
        EXPECT_TRUE(area->barriers[0]->ActiveSelf()) << area->AreaName();
    }
    EXPECT_EQ(total, 50);
    EXPECT_EQ(modes.size(), 2u);
    // Four distinct values from four areas: no two share a timing.
    EXPECT_EQ(timings.size(), 4u);
}

TEST_F(Level1Test, EverySpawnCornerIsOnTheMeshAndTheWayRunsFromTheStartToTheExit) {
    ASSERT_TRUE(Navigation::HasMesh());
    for (const auto& area : spawner->SpawnAreas())
        for (const auto* corner : {&area->cornerA, &area->cornerB, &area->cornerC, &area->cornerD}) {
            Vector3 onMesh;
            ASSERT_TRUE(Navigation::SamplePosition((*corner)->Position(), onMesh, 0.5f))
                << area->AreaName() << " " << (*corner)->Name();
        }
    // Brought down one unit towards the floor that agents walk on, since Reaches measures height
    // too.
    const Vector3 exit = t->FindObject("Exit")->Position() - Vector3{0, 1, 0};
    // Several spawn points share one name, so the roots are searched instead of asking for a
    // single object.
    for (SceneObject* root : t->ActiveScene().Roots()) {
        if (root->Name() != "Spawn Point") continue;
        for (Collider* c : t->FindObjectsOfType<Collider>())
            EXPECT_FALSE(!c->IsTrigger() && c->WorldBounds().Contains(root->Position() + Vector3{0, 1, 0}))
                << "a player would start inside " << c->Object().Name();
        EXPECT_TRUE(Reaches(root->Position(), exit, 60)) << "from " << root->Position().x;
    }
    // Nothing walks out of the level: outside the walls there is no mesh.
    Vector3 onMesh;
    EXPECT_FALSE(Navigation::SamplePosition({0, 0, -3}, onMesh, 1));
    EXPECT_FALSE(Navigation::SamplePosition({20, 0, 40}, onMesh, 1));
}

}  // namespace

TEST_F(Level1Test, TheSignOverTheExitTurnsItsFaceToTheCamera) {
    SceneObject* sign = t->FindObject("Exit Sign");
    ASSERT_NE(sign, nullptr);
    auto facing = [&] {
        // Runs from the camera to the sign. The face is readable when the sign's forward points
        // the same way; a product above 0.9999 allows about 0.8 degrees between them.
        const Vector3 away = Math::Normalized(sign->Position() - Camera::Main()->Object().Position());
        return glm::dot(sign->Forward(), away);
    };
    // The players' camera keeps its angle as it follows them up the level.
    SceneObject& view = *t->FindObject("Overview Camera");
    const Vector3 start = view.Position();
    for (Vector3 step : {Vector3{0, 0, 100}, Vector3{-8, 0, 112}}) {
        // Both steps are taken from the starting position, so the second doesn't add to the first.
        view.SetPosition(start + step);
        t.Frames(3);
        EXPECT_GT(facing(), 0.9999f);
    }
}
