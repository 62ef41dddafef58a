#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <array>

#include "allocations/Allocations.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "support/TestApp.h"

namespace {

/// Two limbs a metre long, the lower hung from the upper's foot by a joint, the upper's centre at `top`;
/// both are simulated once `Drop` is called.
struct JointedPair {
    SceneObject& upper;
    SceneObject& lower;
    RigidBody& a;
    RigidBody& b;
    JointedPair(Application& app, Vector3 top)
        : upper(Limb(app, "Upper", top)),
          lower(Limb(app, "Lower", top - Vector3{0, 1, 0})),
          a(upper.AddComponent<RigidBody>()),
          b(lower.AddComponent<RigidBody>()) {
        lower.SetParent(&upper);
        auto& joint = lower.AddComponent<Joint>();
        joint.connectedBody = &a;
        joint.anchor = {0, 0.5f, 0};
    }
    void Drop() {
        a.SetIsKinematic(false);
        b.SetIsKinematic(false);
    }
    /// How far the lower limb's top has come away from the upper's foot.
    float HingeGap() const {
        return Math::Distance(lower.TransformPoint({0, 0.5f, 0}), upper.TransformPoint({0, -0.5f, 0}));
    }
    static SceneObject& Limb(Application& app, const char* name, Vector3 at) {
        SceneObject& o = app.CreateObject(name);
        o.SetPosition(at);
        o.AddComponent<BoxCollider>().SetSize({0.3f, 1, 0.3f});
        return o;
    }
};

struct PhysicsTest : ::testing::Test {
    TestApp t;

    SceneObject& Box(const char* name, Vector3 at, Vector3 size, int layer = 0) {
        SceneObject& o = t->CreateObject(name);
        o.SetPosition(at);
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>().SetSize(size);
        return o;
    }
    SceneObject& Ball(const char* name, Vector3 at, float radius, int layer = 0) {
        SceneObject& o = t->CreateObject(name);
        o.SetPosition(at);
        o.SetLayer(layer);
        o.AddComponent<SphereCollider>().SetRadius(radius);
        return o;
    }
    /// A floor slab 3 thick whose top is at y = 0.
    SceneObject& Floor() { return Box("Floor", {0, -1.5f, 0}, {60, 3, 60}); }

    static std::vector<std::string> Names(const std::vector<Collider*>& found) {
        std::vector<std::string> names;
        for (Collider* c : found) names.push_back(c->Object().Name());
        return names;
    }
};

using List = std::vector<std::string>;

TEST_F(PhysicsTest, OverlapsReportShapesInCreationOrderWithMasksAndTriggers) {
    Ball("Far", {5, 0, 0}, 0.5f);
    Ball("Near", {0.8f, 0, 0}, 0.5f, 3);
    Box("Wall", {-1.2f, 0, 0}, {1, 1, 1});
    SceneObject& capsule = t->CreateObject("Pillar");
    capsule.SetPosition({0, 0, 1.9f});
    auto& c = capsule.AddComponent<CapsuleCollider>();
    c.SetRadius(0.5f);
    c.SetDirection(0);
    SceneObject& zone = Ball("Zone", {0, 0, -1}, 0.5f);
    zone.GetComponent<Collider>()->SetIsTrigger(true);

    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)), (List{"Near", "Wall", "Zone"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, AllLayers, TriggerQuery::Ignore)), (List{"Near", "Wall"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, Layers::Bit(3))), (List{"Near"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.5f)), (List{"Near", "Wall", "Pillar", "Zone"}));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)), (List{"Near", "Wall"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, AllLayers, TriggerQuery::Collide)),
              (List{"Near", "Wall", "Zone"}));

    // Off, inactive and moved: the query sees the world as it is now.
    t->FindObject("Near")->GetComponent<Collider>()->SetEnabled(false);
    t->FindObject("Wall")->SetActive(false);
    t->FindObject("Far")->SetPosition({0, 0.9f, 0});
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)), (List{"Far"}));

    // A rotated box: 4 long along the world's x once turned a quarter about y.
    EXPECT_TRUE(Physics::OverlapBox({0, 0, -4}, {0.5f, 0.5f, 2}, Math::Identity).empty());
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 1.9f}, {0.1f, 0.1f, 2}, Math::Euler(0, 90, 0))), (List{"Pillar"}));
}

// Queries sync only the colliders whose objects moved since the last one: each way of moving must count.
TEST_F(PhysicsTest, AQueryFindsEachColliderWhereItsLastMoveLeftIt) {
    auto at = [](Vector3 p) { return Names(Physics::OverlapSphere(p, 0.1f)); };
    SceneObject& cart = t->CreateObject("Cart");
    SceneObject& rider = Ball("Rider", {0, 0, 0}, 0.5f);
    rider.SetParent(&cart);
    SceneObject& pair = Box("Pair", {10, 0, 0}, {1, 1, 1});
    pair.AddComponent<SphereCollider>().SetIsTrigger(true);
    SceneObject& lamp = Ball("Lamp", {20, 0, 0}, 0.5f);
    ASSERT_EQ(at({0, 0, 0}), (List{"Rider"}));

    cart.SetPosition({0, 0, 3});  // carried by its parent
    EXPECT_EQ(at({0, 0, 3}), (List{"Rider"}));
    EXPECT_TRUE(at({0, 0, 0}).empty());
    cart.SetPosition({0, 0, 4});  // again after a query, then twice before the next
    cart.SetPosition({0, 0, 5});
    EXPECT_EQ(at({0, 0, 5}), (List{"Rider"}));

    pair.SetPosition({10, 0, 3});  // both colliders of one object
    EXPECT_EQ(at({10, 0, 3}), (List{"Pair", "Pair"}));
    pair.SetLocalScale({6, 6, 6});
    EXPECT_EQ(at({10, 0, 5.5f}), (List{"Pair", "Pair"}));

    // Moved and then switched off before any query: found nowhere; on again, found where it now is.
    auto* light = lamp.GetComponent<Collider>();
    lamp.SetPosition({20, 0, 3});
    light->SetEnabled(false);
    EXPECT_TRUE(at({20, 0, 3}).empty());
    lamp.SetPosition({20, 0, 6});
    EXPECT_TRUE(at({20, 0, 6}).empty());
    light->SetEnabled(true);
    EXPECT_EQ(at({20, 0, 6}), (List{"Lamp"}));
    lamp.SetPosition({20, 0, 7});
    EXPECT_EQ(at({20, 0, 7}), (List{"Lamp"}));
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({20, 5, 7}, Math::Down, hit, 10));
    EXPECT_EQ(hit.collider, light);

    // A new layer and a switch to a trigger count at once too.
    lamp.SetLayer(4);
    EXPECT_TRUE(Names(Physics::OverlapSphere({20, 0, 7}, 0.1f, Layers::Bit(0))).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere({20, 0, 7}, 0.1f, Layers::Bit(4))), (List{"Lamp"}));
    light->SetIsTrigger(true);
    EXPECT_TRUE(Names(Physics::OverlapSphere({20, 0, 7}, 0.1f, AllLayers, TriggerQuery::Ignore)).empty());
}

TEST_F(PhysicsTest, ASimulatedBodysColliderIsFoundWhereTheStepsLeftIt) {
    // Its colliders are brought up to date only for a query that may find them; each must still find them
    // where the body now is, on the layer it now has, and not at all once they are gone.
    Floor();
    auto crate = [&](const char* name, float x) -> SceneObject& {
        SceneObject& o = Box(name, {x, 4, 0}, {1, 1, 1}, 5);
        o.AddComponent<RigidBody>().SetIsKinematic(false);
        return o;
    };
    SceneObject& first = crate("First", 0);
    SceneObject& second = crate("Second", 3);
    auto near = [](Vector3 p, int layer) { return Names(Physics::OverlapSphere(p, 0.3f, Layers::Bit(layer))); };
    RayHit hit;
    t.RunFor(2, 0.02);
    for (int i = 0; i < 3; ++i) Physics::Raycast({5, 5, 5}, Math::Down, hit, 10, Layers::Bit(0));  // blind to them
    EXPECT_EQ(near({0, 0.5f, 0}, 5), (List{"First"}));
    EXPECT_TRUE(near({0, 4, 0}, 5).empty());

    first.GetComponent<RigidBody>()->AddImpulse({0, 6, 0});
    t.RunFor(0.3, 0.02);
    const Vector3 up = first.Position();
    ASSERT_GT(up.y, 1.5f);
    first.SetLayer(6);  // while it waits: the first query asks for the new layer, which held none
    EXPECT_EQ(near(up, 6), (List{"First"}));
    EXPECT_TRUE(near(up, 5).empty());
    ASSERT_TRUE(Physics::Raycast(up + Vector3{0, 5, 0}, Math::Down, hit, 10, Layers::Bit(6)));
    EXPECT_NEAR(hit.point.y, up.y + 0.5f, 0.02f);

    // Switched off while both wait: gone, and the other still found.
    first.GetComponent<RigidBody>()->AddImpulse({0, 2, 0});
    second.GetComponent<RigidBody>()->AddImpulse({0, 6, 0});
    t.RunFor(0.2, 0.02);
    first.GetComponent<Collider>()->SetEnabled(false);
    t.RunFor(0.1, 0.02);
    EXPECT_EQ(near(second.Position(), 5), (List{"Second"}));
    EXPECT_TRUE(near(first.Position(), 6).empty());
}

// A sphere's test against a ball, a capsule or a box is worked out from its centre: each must meet it right at
// the other's surface, turned as the other is, at its sides, ends and corners.
TEST_F(PhysicsTest, ASphereMeetsEachShapeAtItsSurface) {
    Ball("Ball", {10, 0, 0}, 0.5f);
    SceneObject& pill = t->CreateObject("Pill");
    pill.SetPosition({0, 0, 10});
    pill.SetRotation(Math::Euler(0, 90, 0));  // its length, along its own z, turns to the world's x
    auto& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(2);
    capsule.SetDirection(2);
    Box("Crate", {0, 0, 0}, {2, 1, 0.6f}).SetRotation(Math::Euler(0, 90, 0));  // 0.6 across x, 2 along z
    struct Case {
        Vector3 surface, outward;
        const char* found;
        float slack;  ///< how far inside and outside its reach the sphere is put
    };
    const float radius = 0.25f;
    for (const Case& c : std::vector<Case>{
             {{10.5f, 0, 0}, {1, 0, 0}, "Ball", 0.01f},
             {{10, 0.5f, 0}, {0, 1, 0}, "Ball", 0.01f},
             {{0.3f, 0, 10.4f}, {0, 0, 1}, "Pill", 0.01f},                           // beside its length
             {{1, 0, 10}, {1, 0, 0}, "Pill", 0.01f},                                 // off its end
             {{0, 0.4f, 10}, {0, 1, 0}, "Pill", 0.01f},                              // above its middle
             {{0.3f, 0, 0.5f}, {1, 0, 0}, "Crate", 0.01f},                           // its side
             {{0, 0, 1}, {0, 0, 1}, "Crate", 0.01f},                                 // its end
             {{0.3f, 0.5f, 1}, Math::Normalized(Vector3{1, 1, 1}), "Crate", 0.05f},  // its corner, rounded a little
         }) {
        EXPECT_EQ(Names(Physics::OverlapSphere(c.surface + c.outward * (radius - c.slack), radius)), (List{c.found}))
            << c.found << " at " << c.surface.x << " " << c.surface.y << " " << c.surface.z;
        EXPECT_TRUE(Physics::OverlapSphere(c.surface + c.outward * (radius + c.slack), radius).empty())
            << c.found << " at " << c.surface.x << " " << c.surface.y << " " << c.surface.z;
    }
}

// A query for layers that hold few colliders tests each of them; one for crowded layers searches the tree.
// Both must give exactly what the shapes say, through moves and changes of layer.
TEST_F(PhysicsTest, QueriesOnCrowdedAndSparseLayersFindTheSameAsTheShapesSay) {
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i % 20), z = static_cast<float>(i / 20);
        balls.push_back(&Ball("Ball", {x * 0.9f, 0, z * 0.7f}, 0.3f + 0.02f * static_cast<float>(i % 7), 1));
    }
    for (int i = 0; i < 300; i += 37) balls[static_cast<std::size_t>(i)]->SetLayer(2);
    auto expected = [&](Vector3 centre, float radius, LayerMask mask) {
        std::vector<Collider*> in;
        for (SceneObject* b : balls) {
            const float reach = radius + b->GetComponent<SphereCollider>()->Radius();
            if (b->GetComponent<Collider>()->IsActiveAndEnabled() && (mask & Layers::Bit(b->Layer())) &&
                Math::Distance(b->Position(), centre) < reach - 1e-3f)
                in.push_back(b->GetComponent<Collider>());
        }
        return in;
    };
    auto check = [&](const char* when) {
        for (int q = 0; q < 40; ++q) {
            const Vector3 centre{static_cast<float>(q % 8) * 2.3f, 0.2f, static_cast<float>(q / 8) * 2.1f};
            const float radius = 0.5f + 0.4f * static_cast<float>(q % 5);
            for (LayerMask mask : {Layers::Bit(1), Layers::Bit(2), Layers::Bit(1) | Layers::Bit(2)})
                EXPECT_EQ(Physics::OverlapSphere(centre, radius, mask), expected(centre, radius, mask))
                    << when << ", query " << q << ", mask " << mask;
        }
    };
    check("as made");
    for (int i = 0; i < 300; i += 11)
        balls[static_cast<std::size_t>(i)]->SetPosition({-5.0f + 0.1f * static_cast<float>(i), 0, 3});
    for (int i = 5; i < 300; i += 29) balls[static_cast<std::size_t>(i)]->SetLayer(2);
    balls[37]->SetLayer(1);
    balls[74]->GetComponent<Collider>()->SetEnabled(false);
    balls[74]->SetLayer(1);
    check("after moves and changes of layer");
}

TEST_F(PhysicsTest, BufferedOverlapFillsAtMostTheBuffer) {
    for (int i = 0; i < 12; ++i) Ball("Crate", {0.1f * static_cast<float>(i), 0, 0}, 0.5f);
    std::array<Collider*, 10> buffer{};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3, buffer), 10);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3).size(), 12u);
    EXPECT_EQ(Physics::OverlapSphere({50, 0, 0}, 3, buffer), 0);
}

// The game's every-frame searches (states, revives, explosions) and a projectile's flight rest on these.
TEST_F(PhysicsTest, BufferedQueriesAllocateNothingOnceWarm) {
    Floor();
    for (int i = 0; i < 40; ++i) Ball("Crate", {0.1f * static_cast<float>(i), 0.5f, 0}, 0.5f);
    SceneObject& mover = Ball("Mover", {0, 0.5f, 2}, 0.5f);
    std::array<Collider*, 20> buffer{};
    auto search = [&](float at) {
        mover.SetPosition({at, 0.5f, 2});
        RayHit hit;
        return Physics::OverlapSphere({0, 0.5f, 0}, 3, buffer) +
               Physics::OverlapBox({0, 0.5f, 0}, {2, 1, 2}, Math::Identity, buffer) +
               Physics::Raycast({-10, 0.5f, 2}, {1, 0, 0}, hit, 30) +
               Physics::SphereCast({-10, 0.5f, 0}, 0.2f, {1, 0, 0}, hit, 30);
    };
    search(0);
    const AllocationCount count;
    int found = 0;
    for (int i = 0; i < 50; ++i) found += search(0.01f * static_cast<float>(i));
    EXPECT_EQ(count.Made(), 0);
    EXPECT_EQ(found, 50 * 42);
}

TEST_F(PhysicsTest, RaysAndSphereCastsFindTheFirstColliderOnTheMask) {
    Box("Near", {0, 0, 5}, {2, 2, 1}, 2);
    Box("Far", {0, 0, 10}, {2, 2, 1});
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->Object().Name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Math::Forward, 4.4f));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Math::Forward, hit, 100, ~Layers::Bit(2)));
    EXPECT_EQ(hit.collider->Object().Name(), "Far");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Math::Zero, hit));

    // A sphere passing beside the near box still grazes it.
    ASSERT_TRUE(Physics::SphereCast({1.3f, 0, 0}, 0.5f, Math::Forward, hit, 20));
    EXPECT_EQ(hit.collider->Object().Name(), "Near");
    EXPECT_FALSE(Physics::SphereCast({1.6f, 0, 0}, 0.5f, Math::Forward, hit, 20));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, Math::Forward, hit, 3));

    // A trigger and a simulated body's collider, which the world keeps apart from what bodies meet, are found
    // as asked, by rays and spheres alike.
    Box("Zone", {0, 0, 2}, {2, 2, 0.5f}, 3).GetComponent<Collider>()->SetIsTrigger(true);
    auto& crate = Box("Crate", {0, 0, 3}, {2, 2, 0.5f}, 4).AddComponent<RigidBody>();
    crate.SetUseGravity(false);
    crate.SetIsKinematic(false);
    auto first = [&](LayerMask mask, TriggerQuery triggers, bool sphere) {
        const bool found = sphere ? Physics::SphereCast({0, 0, 0}, 0.3f, Math::Forward, hit, 20, mask, triggers)
                                  : Physics::Raycast({0, 0, 0}, Math::Forward, hit, 20, mask, triggers);
        return found ? hit.collider->Object().Name() : std::string("nothing");
    };
    for (bool sphere : {false, true}) {
        EXPECT_EQ(first(AllLayers, TriggerQuery::Collide, sphere), "Zone");
        EXPECT_EQ(first(AllLayers, TriggerQuery::Ignore, sphere), "Crate");
        EXPECT_EQ(first(Layers::Bit(3), TriggerQuery::Ignore, sphere), "nothing");
        EXPECT_EQ(first(~Layers::Bit(4), TriggerQuery::Ignore, sphere), "Near");
    }
}

TEST_F(PhysicsTest, ARayEntersABallACapsuleAndATurnedBoxAtTheirSurfaces) {
    Ball("Ball", {0, 0, 0}, 1);
    SceneObject& pill = t->CreateObject("Pill");
    pill.SetPosition({10, 0, 0});
    auto& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2);
    Box("Crate", {20, 0, 0}, {2, 2, 2}).SetRotation(Math::Euler(0, 45, 0));
    struct Case {
        Vector3 from, direction;
        const char* hits;  ///< nullptr: nothing
        float distance;
        Vector3 normal;
    };
    const float diagonal = std::sqrt(2.0f);
    const std::array cases{
        Case{{0.3f, 5, 0.2f}, Math::Down, "Ball", 5 - std::sqrt(1 - 0.13f), Vector3{0.3f, std::sqrt(0.87f), 0.2f}},
        Case{{0.2f, 0.3f, 0}, Math::Forward, nullptr, 0, {}},           // from inside
        Case{{10, 0.2f, -5}, Math::Forward, "Pill", 4.5f, {0, 0, -1}},  // its side
        Case{{10, 5, 0}, Math::Down, "Pill", 4, {0, 1, 0}},             // its top
        Case{{10.3f, 5, 0}, Math::Down, "Pill", 4.1f, {0.6f, 0.8f, 0}},
        Case{{10.6f, 5, 0}, Math::Down, nullptr, 0, {}},                                      // beside it
        Case{{20.3f, 0.5f, -5}, Math::Forward, "Crate", 5.3f - diagonal, Vector3{1, 0, -1}},  // a turned face
        Case{{25, 0.5f, 0.3f}, Math::Left, "Crate", 5.3f - diagonal, Vector3{1, 0, 1}},
    };
    for (const Case& c : cases) {
        RayHit hit;
        const bool found = Physics::Raycast(c.from, c.direction, hit, 10);
        ASSERT_EQ(found, c.hits != nullptr) << c.from.x << " " << c.from.y << " " << c.from.z;
        if (!found) continue;
        EXPECT_EQ(hit.collider->Object().Name(), c.hits);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.hits;
        EXPECT_LT(Math::Distance(hit.point, c.from + c.direction * c.distance), 1e-3f) << c.hits;
        EXPECT_LT(Math::Distance(hit.normal, Math::Normalized(c.normal)), 0.02f) << c.hits;
    }
}

TEST_F(PhysicsTest, ASphereCastMeetsBallsAndCapsulesStandingOrLyingAtTheirSurfaces) {
    Ball("Ball", {0, 0, 0}, 1);
    auto pill = [&](const char* name, Vector3 at, int axis) {
        SceneObject& o = t->CreateObject(name);
        o.SetPosition(at);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(3);
        capsule.SetDirection(axis);
    };
    pill("Standing", {10, 0, 0}, 1);
    pill("Lying", {20, 0, 0}, 0);
    SceneObject& tilted = t->CreateObject("Tilted");
    tilted.SetPosition({30, 0, 0});
    tilted.SetRotation(Math::Euler(0, 0, 45));
    auto& capsule = tilted.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(3);
    struct Case {
        Vector3 from, direction;
        const char* hits;  ///< nullptr: nothing
        float distance;
        Vector3 normal;
    };
    const float ballSide = std::sqrt(1.5f * 1.5f - 0.3f * 0.3f);
    const float diagonal = std::sqrt(0.5f);
    const std::array cases{
        Case{{0.3f, 0, -5}, Math::Forward, "Ball", 5 - ballSide, {0.3f, 0, -ballSide}},
        Case{{10, 0.2f, -5}, Math::Forward, "Standing", 5 - 1.0f, {0, 0, -1}},  // its side
        Case{{10, 5, 0.3f}, Math::Down, "Standing", 5 - 1 - std::sqrt(1 - 0.09f), {0, std::sqrt(0.91f), 0.3f}},
        Case{{11.1f, 5, 0}, Math::Down, nullptr, 0, {}},                             // beside it
        Case{{20.9f, 5, 0}, Math::Down, "Lying", 5 - 1.0f, {0, 1, 0}},               // along its length
        Case{{22.4f, 5, 0}, Math::Down, nullptr, 0, {}},                             // past its end
        Case{{30, 0, -5}, Math::Forward, "Tilted", 5 - 1.0f, {0, 0, -1}},            // its middle
        Case{{30 + diagonal, 5, 0}, Math::Down, "Tilted", 5 - diagonal, {1, 1, 0}},  // its upper side
        Case{{10, 0, -1}, Math::Forward, "Standing", 0, {0, 0, -1}},                 // touching, heading in
        Case{{10, 0, -0.7f}, Math::Back, nullptr, 0, {}},                            // inside, heading out
    };
    for (const Case& c : cases) {
        RayHit hit;
        const bool found = Physics::SphereCast(c.from, 0.5f, c.direction, hit, 10);
        ASSERT_EQ(found, c.hits != nullptr) << c.from.x << " " << c.from.y << " " << c.from.z;
        if (!found) continue;
        EXPECT_EQ(hit.collider->Object().Name(), c.hits);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.hits << " from " << c.from.x << " " << c.from.y;
        const Vector3 normal = Math::Normalized(c.normal);
        EXPECT_LT(Math::Distance(hit.normal, normal), 0.02f) << c.hits << " from " << c.from.x << " " << c.from.y;
        EXPECT_LT(Math::Distance(hit.point, c.from + c.direction * c.distance - normal * 0.5f), 2e-3f) << c.hits;
    }
}

TEST_F(PhysicsTest, BoundsAndClosestPointFollowTheTransform) {
    SceneObject& box = Box("Box", {1, 0, 0}, {2, 2, 4});
    box.SetRotation(Math::Euler(0, 90, 0));
    const Bounds b = box.GetComponent<Collider>()->WorldBounds();
    EXPECT_NEAR(b.extents.x, 2, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1, 1e-4f);
    EXPECT_NEAR(b.center.x, 1, 1e-4f);

    SceneObject& ball = Ball("Ball", {0, 0, 0}, 1);
    ball.SetLocalScale({2, 2, 2});
    auto* sphere = ball.GetComponent<Collider>();
    const Vector3 p = sphere->ClosestPoint({10, 0, 0});
    EXPECT_NEAR(p.x, 2, 1e-4f);
    const Vector3 inside{0.5f, 0, 0};
    EXPECT_EQ(sphere->ClosestPoint(inside), inside);

    SceneObject& pill = t->CreateObject("Pill");
    auto& capsule = pill.AddComponent<CapsuleCollider>();
    capsule.SetCenter({0, 1, 0});
    const Vector3 q = capsule.ClosestPoint({0, 10, 0});
    EXPECT_NEAR(q.y, 2, 1e-4f);
    EXPECT_NEAR(capsule.WorldBounds().Size().y, 2, 1e-4f);
}

struct Counter : Component, TriggerReceiver {
    std::vector<std::string> notices;
    void OnTriggerEnter(Collider& other) override { notices.push_back("enter " + other.Object().Name()); }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override { notices.push_back("exit " + other.Object().Name()); }
    int stays = 0;
};

TEST_F(PhysicsTest, TriggersReportEnterStayAndExitUnderTheLayerMatrix) {
    SceneObject& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.GetComponent<Collider>()->SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<Counter>();
    SceneObject& walker = t->CreateObject("Walker");
    walker.SetPosition({5, 0, 0});
    walker.AddComponent<CapsuleCollider>();
    auto& walkerLog = walker.AddComponent<Counter>();
    SceneObject& ghost = Ball("Ghost", {5, 0, 0}, 0.5f, 9);
    Physics::IgnoreLayerCollision(0, 9);

    t.Frame(0.02);
    EXPECT_TRUE(zoneLog.notices.empty());
    walker.SetPosition({0.5f, 0, 0});  // moved by its transform
    ghost.SetPosition({0, 0, 0});
    t.Frame(0.02);
    EXPECT_EQ(zoneLog.notices, (List{"enter Walker"}));
    EXPECT_EQ(walkerLog.notices, (List{"enter Zone"}));
    t.Frames(3, 0.02);
    EXPECT_EQ(zoneLog.stays, 3);
    walker.SetPosition({5, 0, 0});
    t.Frame(0.02);
    EXPECT_EQ(zoneLog.notices, (List{"enter Walker", "exit Walker"}));

    // Switching off a collider inside the zone counts as leaving it.
    walker.SetPosition({0, 0, 0});
    t.Frame(0.02);
    walker.GetComponent<Collider>()->SetEnabled(false);
    t.Frame(0.02);
    EXPECT_EQ(zoneLog.notices.back(), "exit Walker");
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
}

TEST_F(PhysicsTest, BodiesFallOntoAFloorAndRestUntilPushed) {
    Floor();
    SceneObject& crate = Box("Crate", {0, 10, 0}, {1, 1, 1});
    auto& body = crate.AddComponent<RigidBody>();
    body.SetIsKinematic(false);
    t.RunFor(0.5, 0.02);
    EXPECT_LT(crate.Position().y, 10 - 0.5f * 9.81f * 0.2f);
    EXPECT_LT(body.Velocity().y, -3);
    t.RunFor(4, 0.02);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(body.Velocity().y, 0, 0.05f);

    body.AddImpulse({0, 5, 0});
    t.Frame(0.02);
    EXPECT_GT(crate.Position().y, 0.55f);

    // Kinematic again: it stays where its transform puts it.
    body.SetIsKinematic(true);
    crate.SetPosition({3, 4, 0});
    t.RunFor(1, 0.02);
    EXPECT_EQ(crate.Position(), Vector3(3, 4, 0));
    EXPECT_EQ(Physics::OverlapSphere({3, 4, 0}, 0.1f).size(), 1u);
}

TEST_F(PhysicsTest, TheLayerMatrixLetsBodiesAndControllersPassThrough) {
    Floor();
    Box("Wall", {0, 1, 2}, {4, 2, 0.2f});
    Physics::IgnoreLayerCollision(0, 7);
    SceneObject& ghost = Box("Ghost", {3, 2, 0}, {1, 1, 1}, 7);
    ghost.AddComponent<RigidBody>().SetIsKinematic(false);
    SceneObject& crate = Box("Crate", {-3, 2, 0}, {1, 1, 1});
    crate.AddComponent<RigidBody>().SetIsKinematic(false);
    SceneObject& walker = t->CreateObject("Walker");
    walker.SetLayer(7);
    walker.AddComponent<CharacterController>().SetCenter({0, 1, 0});
    walker.GetComponent<CharacterController>()->Move({0, 0, 4});
    t.RunFor(1, 0.02);
    EXPECT_LT(ghost.Position().y, -1);
    EXPECT_NEAR(crate.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(walker.Position().z, 4, 1e-4f);

    // Put elsewhere by its transform, a simulated body goes on from there.
    crate.SetPosition({-3, 5, 0});
    t.Frame(0.02);
    EXPECT_GT(crate.Position().y, 4.9f);
    EXPECT_LT(crate.Position().y, 5);
}

TEST_F(PhysicsTest, BodiesOnALayerThatDoesNotMeetItselfPassThroughEachOtherOnlyAndFollowTheMatrix) {
    // Layers 5 and 6 do not meet themselves but meet each other; every crate is dropped onto one that lies
    // on the floor, and lands either on it (at 1.5) or through it on the floor (at 0.5).
    Floor();
    Physics::IgnoreLayerCollision(5, 5);
    Physics::IgnoreLayerCollision(6, 6);
    int column = 0;
    auto drop = [&](int lying, int falling) {
        const float x = 3.0f * static_cast<float>(column++);
        SceneObject& below = Box("Below", {x, 0.5f, 0}, {1, 1, 1}, lying);
        below.AddComponent<RigidBody>().SetIsKinematic(false);
        SceneObject& above = Box("Above", {x, 4, 0}, {1, 1, 1}, falling);
        above.AddComponent<RigidBody>().SetIsKinematic(false);
        return std::pair{&below, &above};
    };
    struct Case {
        int lying, falling;
        float lands;
    };
    const std::array cases{Case{5, 5, 0.5f}, Case{5, 6, 1.5f}, Case{6, 5, 1.5f}, Case{0, 5, 1.5f}, Case{5, 0, 1.5f}};
    std::vector<SceneObject*> falling;
    for (const Case& c : cases) falling.push_back(drop(c.lying, c.falling).second);
    t.RunFor(2, 0.02);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_NEAR(falling[i]->Position().y, cases[i].lands, 0.05f) << cases[i].lying << " under " << cases[i].falling;

    // Once layer 5 meets itself, and once two bodies of layer 6 move to a layer that does, they stack like
    // any others.
    const auto five = drop(5, 5);
    const auto six = drop(6, 6);
    Physics::IgnoreLayerCollision(5, 5, false);
    six.first->SetLayer(0);
    six.second->SetLayer(0);
    t.RunFor(2, 0.02);
    EXPECT_NEAR(five.second->Position().y, 1.5f, 0.05f);
    EXPECT_NEAR(six.second->Position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsTest, ABodyWithoutAnEnabledColliderTouchesNothingAndFalls) {
    Floor();
    SceneObject& crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
    SceneObject& stone = Box("Stone", {0, 0.5f, 0}, {1, 1, 1});
    stone.AddComponent<RigidBody>().SetIsKinematic(false);
    crate.AddComponent<RigidBody>().SetIsKinematic(false);
    crate.GetComponent<Collider>()->SetEnabled(false);
    t.RunFor(1, 0.02);
    EXPECT_LT(crate.Position().y, -1) << "it fell through the stone and the floor";
    EXPECT_NEAR(stone.Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, JointsHoldBodiesTogetherAsTheyFall) {
    Floor();
    JointedPair pair(t.app(), {0, 5, 0});
    pair.Drop();
    pair.b.AddImpulse({2, 0, 0});
    t.RunFor(5, 0.02);
    EXPECT_LT(pair.HingeGap(), 0.05f);
    EXPECT_LT(pair.upper.Position().y, 1);
    EXPECT_GT(pair.upper.Position().y, 0);
}

TEST_F(PhysicsTest, AJointedGroupThatTouchesNothingFallsAsOneUntilItIsPushed) {
    Floor();
    // Two limbs without colliders, hung one below the other, dropped from rest.
    JointedPair pair(t.app(), {0, 5, 0});
    for (SceneObject* o : {&pair.upper, &pair.lower}) o->GetComponent<Collider>()->SetEnabled(false);
    pair.Drop();
    SceneObject &upper = pair.upper, &lower = pair.lower;
    RigidBody &a = pair.a, &b = pair.b;
    auto hingeGap = [&] { return pair.HingeGap(); };

    t.RunFor(1, 0.02);
    // Through the floor, as a free body falls, and in its shape.
    EXPECT_NEAR(upper.Position().y, 5 - 0.5f * 9.81f, 0.3f);
    EXPECT_NEAR(lower.Position().y - upper.Position().y, -1, 1e-3f);
    EXPECT_NEAR(lower.Position().x, 0, 1e-4f);
    EXPECT_NEAR(a.Velocity().y, b.Velocity().y, 1e-4f);

    // A limb put out of place by its transform is drawn back by the joint.
    lower.SetPosition(lower.Position() + Vector3{0.3f, 0, 0});
    t.RunFor(0.5, 0.02);
    EXPECT_LT(hingeGap(), 0.05f);

    // A push on the lower limb drags the upper one along on the joint.
    b.AddImpulse({3, 0, 0});
    t.RunFor(0.5, 0.02);
    EXPECT_LT(hingeGap(), 0.05f);
    EXPECT_GT(upper.Position().x, 0.05f);
}

TEST_F(PhysicsTest, AJointHoldsOnlyWhileBothItsBodiesAreSimulated) {
    // High above anything, so that only the joint ties the limbs; each push on the lower limb shows whether
    // the upper one is dragged along.
    JointedPair pair(t.app(), {0, 100, 0});
    pair.a.SetUseGravity(false);
    pair.b.SetUseGravity(false);
    auto dragged = [&] {
        const float before = pair.a.Velocity().x;
        pair.b.AddImpulse({3, 0, 0});
        t.RunFor(0.3, 0.02);
        return pair.a.Velocity().x - before > 0.5f;
    };
    pair.b.SetIsKinematic(false);  // its partner is not simulated: the joint waits
    EXPECT_FALSE(dragged());
    pair.a.SetIsKinematic(false);  // now it holds them, where they are
    EXPECT_TRUE(dragged());
    pair.a.SetIsKinematic(true);  // let go while its partner is out of the simulation
    pair.a.SetIsKinematic(false);
    t.RunFor(0.1, 0.02);
    EXPECT_TRUE(dragged()) << "held again once both are simulated";
    auto& joint = *pair.lower.GetComponent<Joint>();
    joint.SetEnabled(false);
    EXPECT_FALSE(dragged()) << "switched off";
    joint.SetEnabled(true);
    EXPECT_TRUE(dragged()) << "switched on again";
    t->Destroy(joint);  // at the end of the frame
    t.RunFor(0.1, 0.02);
    EXPECT_FALSE(dragged()) << "destroyed";
}

TEST(PhysicsIslands, ManyTumblingGroupsComeOutTheSameEveryTime) {
    // Three hundred jointed pairs thrown onto a floor, each its own island, solved side by side, and enough
    // bodies for their moves and boxes to be worked out side by side too: any part of one island's solve that
    // leaked into another's, or that depended on which thread took it, would show as a difference between two
    // runs.
    auto run = [] {
        TestApp t;
        return t.In([&] {
            SceneObject& floor = t->CreateObject("Floor");
            floor.SetPosition({0, -1.5f, 0});
            floor.AddComponent<BoxCollider>().SetSize({200, 3, 200});
            std::vector<SceneObject*> limbs;
            for (int i = 0; i < 300; ++i) {
                const Vector3 at{static_cast<float>(i % 16) * 3, 1.5f + 0.1f * static_cast<float>(i % 5),
                                 static_cast<float>(i / 16) * 3};
                JointedPair pair(t.app(), at);
                pair.Drop();
                pair.b.AddImpulse({static_cast<float>(i % 3) - 1, 2, static_cast<float>(i % 4) * 0.5f});
                limbs.push_back(&pair.upper);
                limbs.push_back(&pair.lower);
            }
            t.RunFor(1.5, 0.02);
            std::vector<float> poses;
            for (SceneObject* o : limbs)
                for (float v : {o->Position().x, o->Position().y, o->Position().z, o->Rotation().w}) poses.push_back(v);
            return poses;
        });
    };
    const std::vector<float> first = run();
    for (int again = 0; again < 3; ++again) EXPECT_EQ(run(), first);
}

struct ControllerTest : PhysicsTest {
    CharacterController* controller = nullptr;
    SceneObject* player = nullptr;
    void SetUp() override {
        Floor();
        player = &t->CreateObject("Player");
        player->SetPosition({0, 0.05f, 0});
        controller = &player->AddComponent<CharacterController>();
        controller->SetCenter({0, 1, 0});
    }
};

TEST_F(ControllerTest, SlidesAlongWallsAndStandsOnTheFloor) {
    Box("Wall", {0, 1, 3}, {20, 2, 1});
    controller->Move({0, -1, 0});
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(player->Position().y, 0.02f, 0.01f);
    for (int i = 0; i < 60; ++i) controller->Move(Math::Normalized(Vector3(1, 0, 1)) * 0.1f);
    EXPECT_NEAR(player->Position().z, 2.5f - 0.5f - 0.02f, 0.02f);
    EXPECT_GT(player->Position().x, 3.5f);
    EXPECT_NEAR(player->Position().y, 0.02f, 0.01f);

    // Into a corner it stops; nearly along a wall it keeps going.
    Box("Side", {6, 1, 0}, {1, 2, 20});
    for (int i = 0; i < 60; ++i) controller->Move(Math::Normalized(Vector3(1, 0, 1)) * 0.1f);
    EXPECT_NEAR(player->Position().x, 5.5f - 0.5f - 0.02f, 0.03f);
    EXPECT_NEAR(player->Position().z, 2.5f - 0.5f - 0.02f, 0.03f);
    for (int i = 0; i < 30; ++i) controller->Move(Math::Normalized(Vector3(-1, 0, 0.02f)) * 0.1f);
    EXPECT_LT(player->Position().x, 2.1f);
    EXPECT_NEAR(player->Position().z, 2.5f - 0.5f - 0.02f, 0.03f);
}

TEST_F(ControllerTest, ClimbsSmallStepsOnlyAndReportsItsVelocity) {
    Box("Step", {0, 0.1f, 3}, {4, 0.2f, 2});
    Box("Ledge", {10, 0.3f, 3}, {4, 0.6f, 2});
    for (int i = 0; i < 15; ++i) {
        t.Frame(0.1);
        controller->Move({0, -1, 0.2f});
    }
    EXPECT_NEAR(player->Position().y, 0.22f, 0.02f);
    EXPECT_NEAR(player->Position().z, 3, 0.01f);

    player->SetPosition({10, 0.05f, 0});
    for (int i = 0; i < 15; ++i) {
        t.Frame(0.1);
        controller->Move({0, -1, 0.2f});
    }
    EXPECT_NEAR(player->Position().y, 0.02f, 0.02f);
    EXPECT_NEAR(player->Position().z, 1.48f, 0.02f);

    player->SetPosition({-10, 0.05f, 0});
    t.Frame(0.1);
    controller->Move({0.3f, 0, 0});
    controller->Move({0, -0.5f, 0});
    EXPECT_NEAR(controller->Velocity().x, 3, 1e-3f);
    EXPECT_NEAR(controller->Velocity().y, -0.3f, 0.02f);
}

TEST_F(ControllerTest, ADashCannotPassAThinWallAtAnyFrameRate) {
    Box("Wall", {0, 1, 2}, {4, 2, 0.05f});
    for (double fps : {10.0, 30.0, 144.0}) {
        player->SetPosition({0, 0.05f, 0});
        for (int i = 0; i < static_cast<int>(fps); ++i) {
            t.Frame(1 / fps);
            controller->Move(Vector3(0, 0, 36) * Time::DeltaTime());
        }
        EXPECT_LT(player->Position().z, 2 - 0.5f) << fps;
        EXPECT_GT(player->Position().z, 1.4f) << fps;
    }
}

TEST_F(ControllerTest, StopsAtAnotherCharacterAndAtALogWhereTheyMeet) {
    SceneObject& other = t->CreateObject("Other");
    other.SetPosition({0, 0.02f, 3});
    other.AddComponent<CharacterController>().SetCenter({0, 1, 0});
    SceneObject& log = t->CreateObject("Log");
    log.SetPosition({10, 0.5f, 3});
    auto& capsule = log.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(4);
    capsule.SetDirection(0);
    for (float x : {0.0f, 10.0f}) {
        player->SetPosition({x, 0.02f, 0});
        for (int i = 0; i < 40; ++i) controller->Move({0, -0.01f, 0.1f});
        EXPECT_NEAR(player->Position().z, 3 - 1 - 0.02f, 0.02f) << x;
    }
    // Brushing past the other's side, it slides round and goes on.
    player->SetPosition({0.9f, 0.02f, 0});
    for (int i = 0; i < 60; ++i) controller->Move({0, -0.01f, 0.1f});
    EXPECT_GT(player->Position().z, 5);
    EXPECT_GT(Math::Distance(Vector3(player->Position().x, 0, player->Position().z), Vector3(0, 0, 3)), 0.95f);
}

TEST_F(ControllerTest, ACharacterStandingInItNeverPushesItThroughAWall) {
    // A corner, and another character's capsule on this one, a hair further out of the corner: getting out of
    // it pushes into the corner, where the walls stop it.
    Box("West", {-2.85f, 1, 0}, {0.3f, 2, 20});  // inner face at x = -2.7
    Box("North", {0, 1, 2.85f}, {20, 2, 0.3f});  // inner face at z = 2.7
    player->SetPosition({-2.7f + 0.52f, 0.02f, 2.7f - 0.52f});
    SceneObject& other = t->CreateObject("Other");
    other.SetPosition(player->Position() + Vector3{0.02f, 0, -0.02f});
    other.AddComponent<CharacterController>().SetCenter({0, 1, 0});
    for (int i = 0; i < 10; ++i) {
        t.Frame(0.05);
        controller->Move({0, -0.1f, 0});
    }
    EXPECT_GT(player->Position().x, -2.7f + 0.45f);
    EXPECT_LT(player->Position().z, 2.7f - 0.45f);
    EXPECT_NEAR(player->Position().y, 0.02f, 0.02f);
}

}  // namespace
