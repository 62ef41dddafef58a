#include "engine/navigation/Navigation.h"

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "support/TestApp.h"

namespace {

/// A 20 x 20 floor slab with a wall across its middle, open at the x = +10 end.
struct NavigationTest : ::testing::Test {
    TestApp t;
    void SetUp() override {
        Block("Floor", {0, -1.5f, 0}, {20, 3, 20});
        Block("Wall", {-2, 1, 0}, {16, 2, 0.4f});
        t->CreateObject("Surface").AddComponent<NavigationSurface>();
        t.Frame();
    }
    SceneObject& Block(const char* name, Vector3 at, Vector3 size) {
        SceneObject& o = t->CreateObject(name);
        o.SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    NavigationAgent& Agent(const char* name, Vector3 at, float speed = 3.5f) {
        SceneObject& o = t->CreateObject(name);
        o.SetPosition(at);
        auto& agent = o.AddComponent<NavigationAgent>();
        agent.SetSpeed(speed);
        return agent;
    }
};

TEST_F(NavigationTest, AgentsStandOnTheGroundFromTheirEnabling) {
    ASSERT_TRUE(Navigation::HasMesh());
    auto& agent = Agent("Walker", {-5, 1.2f, -5});
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(agent.Object().Position().y, 0, 1e-3f);
    auto& lost = Agent("Lost", {100, 0, 100});
    EXPECT_FALSE(lost.IsOnNavMesh());
    EXPECT_FALSE(lost.SetDestination({0, 0, 0}));
    Vector3 p;
    EXPECT_TRUE(Navigation::SamplePosition({3, 0.5f, 3}, p, 1));
    EXPECT_FALSE(Navigation::SamplePosition({-2, 2.5f, 0}, p, 0.3f));  // on top of the wall
}

TEST_F(NavigationTest, ASelfDrivenAgentWalksAroundTheWallAndBrakesAtTheEnd) {
    auto& agent = Agent("Walker", {-5, 0, -5});
    ASSERT_TRUE(agent.SetDestination({-5, 0, 5}));
    t.Frame();
    EXPECT_TRUE(agent.HasPath());
    const auto corners = agent.PathCorners();
    ASSERT_GE(corners.size(), 3u);
    EXPECT_GT(corners[1].x, 5);  // round the open end
    float fastest = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        t.Frame();
        fastest = std::max(fastest, Math::Length(agent.Velocity()));
        const Vector3 at = agent.Object().Position();
        ASSERT_FALSE(at.x < 6 && std::abs(at.z) < 0.2f) << "through the wall at " << at.x;
        ASSERT_NEAR(at.y, 0, 1e-3f) << "off the ground";
    }
    EXPECT_NEAR(fastest, 3.5f, 0.2f);
    EXPECT_LT(Math::Distance(agent.Object().Position(), {-5, 0, 5}), 0.3f);
    EXPECT_LT(Math::Length(agent.Velocity()), 0.2f);
    EXPECT_LT(agent.Object().Forward().x, -0.5f);  // turned the way it walked last
}

TEST_F(NavigationTest, MovesAreHeldToTheMesh) {
    auto& agent = Agent("Walker", {-5, 0, -2}, 0);
    for (int i = 0; i < 60; ++i) agent.Move(Vector3(0, -5, 1) / 60.0f);
    EXPECT_NEAR(agent.Object().Position().y, 0, 1e-3f);
    EXPECT_LT(agent.Object().Position().z, -0.6f);  // stopped by the wall, short of it by the agent's radius
    agent.Object().SetPosition({5, 3, 5});          // put elsewhere by its transform
    t.Frame();
    EXPECT_NEAR(agent.Object().Position().y, 0, 1e-3f);
}

// The mesh lies on the voxels, up to a cell height above the ground: an agent stands on the ground itself, at any
// height, and walks up onto a low deck and down again.
TEST_F(NavigationTest, AgentsStandOnTheGroundAtAnyHeightNotOnTheMeshAboveIt) {
    Block("Deck", {6, 0.13f, -6}, {5, 0.26f, 5});
    Vector3 mesh;
    ASSERT_TRUE(Navigation::SamplePosition({6, 0.26f, -6}, mesh, 0.5f));  // the floor's mesh, before the bake
    ASSERT_TRUE(t->FindObjectOfType<NavigationSurface>()->Bake());
    auto& agent = Agent("Walker", {6, 1, -6}, 0);
    EXPECT_NEAR(agent.Object().Position().y, 0.26f, 1e-3f);
    ASSERT_TRUE(Navigation::SamplePosition({6, 0.26f, -6}, mesh, 0.5f));
    EXPECT_GT(mesh.y, 0.26f + 1e-3f) << "the mesh lies on the ground here: this case shows nothing";
    for (int i = 0; i < 120; ++i) agent.Move(Vector3(0, 0, 6) / 60.0f);
    EXPECT_GT(agent.Object().Position().z, -3);  // off the deck, which ends at z = -3.5
    EXPECT_NEAR(agent.Object().Position().y, 0, 1e-3f);
}

TEST_F(NavigationTest, ACrowdWithOneDestinationKeepsApart) {
    std::vector<NavigationAgent*> crowd;
    for (int i = 0; i < 6; ++i) crowd.push_back(&Agent("Walker", {-8 + 0.5f * static_cast<float>(i), 0, -6}));
    for (int i = 0; i < 60 * 10; ++i) {
        for (auto* a : crowd) a->SetDestination({5, 0, -5});  // every frame
        t.Frame();
    }
    for (std::size_t a = 0; a < crowd.size(); ++a) {
        EXPECT_LT(Math::Distance(crowd[a]->Object().Position(), {5, 0, -5}), 3);
        for (std::size_t b = a + 1; b < crowd.size(); ++b)
            EXPECT_GT(Math::Distance(crowd[a]->Object().Position(), crowd[b]->Object().Position()), 0.7f);
    }
}

TEST_F(NavigationTest, AgentsMovedForThemKeepApartToo) {
    // Planning agents moved by root motion (here by hand) toward one point do not end in one spot.
    auto& a = Agent("A", {-6, 0, -5}, 0);
    auto& b = Agent("B", {-6, 0, -4.2f}, 0);
    for (int i = 0; i < 120; ++i) {
        t.Frame();
        for (auto* agent : {&a, &b}) {
            const Vector3 to = Vector3(-3, 0, -4.6f) - agent->Object().Position();
            agent->OnRootMotion(Math::ClampLength(to, 2.0f / 60), Math::Identity);
        }
    }
    EXPECT_GT(Math::Distance(a.Object().Position(), b.Object().Position()), 0.8f);
    EXPECT_LT(Math::Distance(a.Object().Position(), {-3, 0, -4.6f}), 1);
}

TEST_F(NavigationTest, AFullCrowdMakesRoomAndTheAgentsInItWalkOn) {
    auto& walker = Agent("Walker", {5, 0, -3});
    ASSERT_TRUE(walker.SetDestination({-5, 0, 5}));
    for (int i = 0; i < 60; ++i) t.Frame();
    const Vector3 at = walker.Object().Position();
    const Vector3 velocity = walker.Velocity();
    ASSERT_GT(Math::Length(velocity), 1);

    // More small standing agents than a crowd first holds, packed in the corner away from the walker's way.
    std::vector<NavigationAgent*> standing;
    for (int i = 0; i < 300; ++i) {
        auto& agent = Agent(
            "Standing", {-9.5f + 0.25f * static_cast<float>(i % 15), 0, -9.5f + 0.25f * static_cast<float>(i / 15)}, 0);
        agent.SetRadius(0.1f);
        standing.push_back(&agent);
    }
    for (auto* agent : standing) ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(walker.IsOnNavMesh());
    EXPECT_LT(Math::Distance(walker.Velocity(), velocity), 1e-3f);
    t.Frame();
    EXPECT_LT(Math::Distance(walker.Object().Position(), at), 0.1f) << "not where it stood";
    for (int i = 0; i < 60 * 12; ++i) t.Frame();
    EXPECT_LT(Math::Distance(walker.Object().Position(), {-5, 0, 5}), 0.3f);
}

}  // namespace
