// A humanoid in a small world: dropped from a height, it lands, walks by root motion round a wall to a
// moving target, strikes it at an animation event and falls as a ragdoll, at several frame rates.

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/TestApp.h"

namespace {

// Builds a character in code from a bone table and an animator controller, then lets a phase
// machine play it while the test steps frames and watches. Brain raises animator flags as it lands
// and comes into reach. The strike clip's event calls back into Brain, whose blow ends by handing
// the body from capsule, agent and animator to the jointed bones. The two layers keep the queries
// apart: the floor ray sees only the environment, the blow only the target.
constexpr int EnvironmentLayer = 8;
constexpr int TargetLayer = 9;
constexpr float BodyHeight = 1.8f;
constexpr float BodyRadius = 0.3f;

/// What the target counts of the blows it takes.
struct Target : Component {
    int blows = 0;
    float speed = 0.4f;
    void OnFrame() override {
        // Paces along x between -7 and -3.
        if (speed == 0) return;
        Vector3 p = Object().Position();
        p.x += speed * Time::DeltaTime();
        // The sign flips after the step, so the target may stand up to one step outside the range,
        // 0.04 units at 10 fps. The next step of equal length brings it back in, so it does not
        // flip again there.
        if (p.x > -3 || p.x < -7) speed = -speed;
        Object().SetPosition(p);
    }
};

struct Bone {
    const char* name;
    // Path from the humanoid's root, as the builder passes it to Find. Null marks the bone that
    // hangs on the root itself and gets no joint.
    const char* parent;
    Vector3 at;      ///< local position of the bone's pivot
    Vector3 size;    ///< box size; x alone for a sphere's radius
    Vector3 centre;  ///< of the shape, from the pivot
    float mass;
};

// A parent must stand before its children, since the builder looks it up among the bones already
// made. The numbers add up from the ground: a leg's pivot is at 1.0 - 0.05 = 0.95 and its box
// reaches 0.9 below that, so the soles hang 0.05 above the root's origin.
const Bone Bones[] = {
    {"Hips", nullptr, {0, 1.0f, 0}, {0.35f, 0.2f, 0.2f}, {0, 0, 0}, 3},
    {"Spine", "Hips", {0, 0.1f, 0}, {0.35f, 0.5f, 0.2f}, {0, 0.25f, 0}, 3},
    {"Head", "Hips/Spine", {0, 0.5f, 0}, {0.12f, 0, 0}, {0, 0.12f, 0}, 1},
    {"LeftLeg", "Hips", {-0.1f, -0.05f, 0}, {0.12f, 0.9f, 0.12f}, {0, -0.45f, 0}, 2},
    {"RightLeg", "Hips", {0.1f, -0.05f, 0}, {0.12f, 0.9f, 0.12f}, {0, -0.45f, 0}, 2},
    {"LeftArm", "Hips/Spine", {-0.25f, 0.45f, 0}, {0.1f, 0.6f, 0.1f}, {0, -0.3f, 0}, 1},
    {"RightArm", "Hips/Spine", {0.25f, 0.45f, 0}, {0.1f, 0.6f, 0.1f}, {0, -0.3f, 0}, 1},
};

std::shared_ptr<AnimatorController> HumanoidController() {
    auto falling = AnimationClip::Make("Fall", 1)
                       .Looping()
                       .Turn("Hips/LeftArm", {{0, {0, 0, -60}}, {0.5f, {0, 0, -80}}, {1, {0, 0, -60}}})
                       .Turn("Hips/RightArm", {{0, {0, 0, 60}}, {0.5f, {0, 0, 80}}, {1, {0, 0, 60}}})
                       .Done();
    // The empty path moves the root itself: 2.5 units forward in each one-second cycle. This is
    // what carries the humanoid, as its agent's speed is 0.
    auto walking = AnimationClip::Make("Walk", 1)
                       .Looping()
                       .RootMotion()
                       .Move("", {{0, {0, 0, 0}}, {1, {0, 0, 2.5f}}})
                       .Turn("Hips/LeftLeg", {{0, {25, 0, 0}}, {0.5f, {-25, 0, 0}}, {1, {25, 0, 0}}})
                       .Turn("Hips/RightLeg", {{0, {-25, 0, 0}}, {0.5f, {25, 0, 0}}, {1, {-25, 0, 0}}})
                       .Done();
    // Does not loop. The event sits on the key where the arm is furthest round, so the blow falls
    // at the height of the swing, halfway through the clip.
    auto strike = AnimationClip::Make("Strike", 0.8f)
                      .Turn("Hips/Spine/RightArm", {{0, {0, 0, 0}}, {0.4f, {-100, 0, 0}}, {0.8f, {-20, 0, 0}}})
                      .Event(0.4f, "Attack")
                      .Done();
    auto c = AnimatorController::Make();
    c->Bool("Walk").Bool("Attack");
    auto& base = c->Layer("Base");
    base.AddState("Falling", falling);
    base.AddState("Walking", walking);
    base.AddState("Striking", strike);
    // Transitions lead one way only, so neither flag has to be cleared once it is set.
    base.AddTransition("Falling", "Walking", 0.2f).When("Walk");
    base.AddTransition("Walking", "Striking", 0.1f).When("Attack");
    return c;
}

/// The humanoid's own rules: fall, land, walk the path, strike, then go limp.
struct Brain : Component {
    enum class Phase { Falling, Walking, Striking, Ragdoll } phase = Phase::Falling;
    Ref<SceneObject> target;
    float fallSpeed = 0;
    int strikes = 0;
    std::vector<RigidBody*> bodies;
    std::vector<Collider*> limbs;

    Animator& Anim() const { return *GetComponent<Animator>(); }
    NavigationAgent& Agent() const { return *GetComponent<NavigationAgent>(); }

    void OnCreate() override {
        Anim().OnEvent.Add(this, [this](const AnimationEvent& e) {
            if (e.name == "Attack") Strike();
        });
        bodies = Object().GetComponentsInChildren<RigidBody>(true);
        // Leaves out the root's own capsule, because GoLimp switches that off and everything in
        // this list on.
        for (Collider* c : Object().GetComponentsInChildren<Collider>(true))
            if (&c->Object() != &Object()) limbs.push_back(c);
    }

    void OnFrame() override {
        const float dt = Time::DeltaTime();
        SceneObject& o = Object();
        if (phase == Phase::Falling) {
            // Falls at up to 20 units a second; a ray over this frame's drop finds the floor.
            fallSpeed = std::max(fallSpeed + dt * Physics::Gravity().y * 4, -20.0f);
            const float drop = -fallSpeed * dt;
            // The ray starts one radius above the feet and is longer by the same amount, so it
            // ends exactly where this frame's drop would. At 10 fps and full speed the drop is 2
            // units and the ray 2.3.
            const Vector3 foot = o.Position() + Vector3(0, BodyRadius, 0);
            RayHit hit;
            if (Physics::Raycast(foot, Math::Down, hit, drop + BodyRadius, Layers::Bit(EnvironmentLayer))) {
                // Snapping to the hit point keeps a long frame from carrying the feet through the
                // floor. The agent is enabled only afterwards, so it starts from the ground and
                // not from mid-air.
                o.SetPosition({o.Position().x, hit.point.y, o.Position().z});
                Agent().SetEnabled(true);
                Anim().SetBool("Walk", true);
                phase = Phase::Walking;
            } else {
                o.SetPosition(o.Position() + Vector3(0, -drop, 0));
            }
            return;
        }
        // Nothing is polled while striking: the clip's event moves that phase on.
        if (phase != Phase::Walking || !target) return;
        const Vector3 goal = target->Position();
        if (Math::Distance(o.Position(), goal) < 1.2f) {
            Anim().SetBool("Attack", true);
            phase = Phase::Striking;
            return;
        }
        if (!Agent().IsOnNavMesh()) return;
        // Set anew each frame, because the target keeps moving.
        Agent().SetDestination(goal);
        if (Anim().IsInTransition(0) || !Agent().HasPath()) return;
        const auto corners = Agent().PathCorners();
        // Heads for the second corner of the path, or straight for the destination when there are
        // fewer than two.
        const Vector3 aim = corners.size() > 1 ? corners[1] : Agent().Destination();
        const Vector3 flat{aim.x - o.Position().x, 0, aim.z - o.Position().z};
        // Within about 3 cm of the aim there is no usable direction to look along, so the heading
        // stays as it is.
        if (Math::SqrLength(flat) < 0.001f) return;
        // Turns by a share of the remaining angle: 0.6 of it per frame at 10 fps, about 0.04 at
        // 144. The clamp stops frames longer than a sixth of a second from turning past the aim.
        o.SetRotation(Math::Slerp(o.Rotation(), Math::LookRotation(flat, Math::Up), Math::Clamp01(6 * dt)));
    }

    void Strike() {
        ++strikes;
        SceneObject& o = Object();
        std::array<Collider*, 4> hits{};
        // The sphere reaches from 0 to 1.6 units ahead. That is more than the 1.2 at which the
        // strike begins, which leaves room for movement before the event.
        const Vector3 fist = o.Position() + o.Forward() * 0.8f + Vector3(0, 1.2f, 0);
        if (Physics::OverlapSphere(fist, 0.8f, hits, Layers::Bit(TargetLayer), TriggerQuery::Ignore) > 0)
            if (auto* t = hits[0]->Object().GetComponentInParent<Target>()) {
                ++t->blows;
                t->speed = 0;  // stands, struck
            }
        // Runs whether or not the blow met anything, so a miss also ends in the ragdoll.
        GoLimp(-o.Forward() * 6.0f);
    }

    void GoLimp(Vector3 push) {
        phase = Phase::Ragdoll;
        // The capsule goes off before the limbs' shapes come on, as they lie inside it and would
        // collide with it. Agent and animator stop too, so that physics alone moves the bones.
        GetComponent<CapsuleCollider>()->SetEnabled(false);
        Agent().SetEnabled(false);
        Anim().SetEnabled(false);
        for (Collider* c : limbs) c->SetEnabled(true);
        RigidBody* head = nullptr;
        for (RigidBody* b : bodies) {
            b->SetIsKinematic(false);
            b->SetUseGravity(true);
            if (b->Object().Name() == "Head") head = b;
        }
        // Pushed only after the loop, when every bone is dynamic; a kinematic body would not
        // answer to an impulse.
        if (head) head->AddImpulse(push);
    }
};

Template Humanoid(Ref<SceneObject> target) {
    return Template("Humanoid", [target](SceneObject& root) {
        auto& capsule = root.AddComponent<CapsuleCollider>();
        capsule.SetRadius(BodyRadius);
        capsule.SetHeight(BodyHeight);
        capsule.SetCenter({0, BodyHeight / 2, 0});
        auto& agent = root.AddComponent<NavigationAgent>();
        // With no speed of its own the agent only plans the path; the walk clip moves the root and
        // Brain turns it.
        agent.SetSpeed(0);
        agent.SetRadius(BodyRadius);
        agent.updateRotation = false;
        agent.SetEnabled(false);
        for (const Bone& bone : Bones) {
            SceneObject& parent = bone.parent ? *root.Find(bone.parent) : root;
            SceneObject& o = parent.AddChild(bone.name);
            o.SetLocalPosition(bone.at);
            Collider* shape = nullptr;
            // A size without height marks a sphere, whose radius is in x.
            if (bone.size.y == 0) {
                auto& sphere = o.AddComponent<SphereCollider>();
                sphere.SetRadius(bone.size.x);
                shape = &sphere;
            } else {
                auto& box = o.AddComponent<BoxCollider>();
                box.SetSize(bone.size);
                shape = &box;
            }
            shape->SetCenter(bone.centre);
            shape->SetEnabled(false);
            auto& body = o.AddComponent<RigidBody>();
            body.SetMass(bone.mass);
            body.SetDamping(0.1f);
            if (bone.parent) {
                auto& joint = o.AddComponent<Joint>();
                joint.connectedBody = parent.GetComponent<RigidBody>();
                joint.swingLimit = 60;
                joint.twistLimit = 20;
            }
        }
        // Animator and Brain come after the bones, which the clips name by path and Brain gathers
        // into its lists.
        root.AddComponent<Animator>().SetController(HumanoidController());
        root.AddComponent<Brain>().target = target;
    });
}

// The position is the box's centre: the floor, 3 high at -1.5, has its top at 0.
SceneObject& Block(TestApp& t, const char* name, Vector3 at, Vector3 size) {
    SceneObject& o = t->CreateObject(name);
    o.SetPosition(at);
    o.SetLayer(EnvironmentLayer);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

class HumanoidTest : public ::testing::TestWithParam<double> {};

TEST_P(HumanoidTest, LandsWalksRoundAWallStrikesAndComesToRestAsARagdoll) {
    const double frame = 1.0 / GetParam();
    TestApp t;
    Layers::SetName(EnvironmentLayer, "Environment");
    Block(t, "Floor", {0, -1.5f, 0}, {24, 3, 24});
    // Spans x from -12, the floor's own edge, to 6, which leaves a gap 6 units wide.
    Block(t, "Wall", {-3, 1, 0}, {18, 2, 0.4f});  // open at the east end only
    // The mask looks the layer up by name, so the name must be set first.
    t->CreateObject("Surface").AddComponent<NavigationSurface>().layers = Layers::Mask({"Environment"});
    SceneObject& target = t->CreateObject("Target");
    target.SetPosition({-5, 0, 6});
    target.SetLayer(TargetLayer);
    auto& targetShape = target.AddComponent<CapsuleCollider>();
    targetShape.SetCenter({0, 1, 0});
    auto& pacing = target.AddComponent<Target>();
    SceneObject& humanoid = t->Instantiate(Humanoid(&target), {-6, 10, -6}, Math::Identity);
    auto& brain = *humanoid.GetComponent<Brain>();
    t.Frame(frame);

    // Lands on the floor and starts to walk.
    double elapsed = 0;
    while (brain.phase == Brain::Phase::Falling && elapsed < 5) {
        t.Frame(frame);
        elapsed += frame;
    }
    ASSERT_EQ(brain.phase, Brain::Phase::Walking);
    EXPECT_NEAR(humanoid.Position().y, 0, 0.15f);
    EXPECT_LT(elapsed, 1.5);

    // Walks round the wall's open end to the target, never through the wall.
    float furthestEast = -100;
    while (brain.phase == Brain::Phase::Walking && elapsed < 40) {
        t.Frame(frame);
        elapsed += frame;
        const Vector3 at = humanoid.Position();
        furthestEast = std::max(furthestEast, at.x);
        // The wall's box widened by the body's radius, 1 unit thick in z. Even at 10 fps a frame's
        // walk is only 0.25 units, so a crossing could not slip between two checks.
        ASSERT_FALSE(at.x < 6 + BodyRadius && std::abs(at.z) < 0.2f + BodyRadius)
            << "in the wall at " << at.x << ", " << at.z;
        ASSERT_NEAR(at.y, 0, 0.15f);
    }
    ASSERT_NE(brain.phase, Brain::Phase::Walking)
        << "still walking at " << humanoid.Position().x << ", " << humanoid.Position().z;
    EXPECT_GT(furthestEast, 5.5f);
    // Switched off, the ragdoll takes no part in the world.
    EXPECT_EQ(PhysicsWorld::Current().Colliders().size(), 4u);
    // The four colliders counted above are floor, wall, target and the humanoid's capsule.
    for (RigidBody* b : brain.bodies) EXPECT_FALSE(b->IsSimulated());

    // Strikes once, at the clip's event, and falls limp.
    for (int i = 0; i < static_cast<int>(1 / frame) && brain.phase != Brain::Phase::Ragdoll; ++i) t.Frame(frame);
    ASSERT_EQ(brain.phase, Brain::Phase::Ragdoll);
    EXPECT_EQ(brain.strikes, 1);
    EXPECT_EQ(pacing.blows, 1);

    // Where each limb meets its parent, in the parent's frame, while the body was whole.
    struct Link {
        SceneObject* child;
        SceneObject* parent;
        Vector3 inParent;
    };
    std::vector<Link> links;
    for (const Bone& bone : Bones) {
        if (!bone.parent) continue;
        SceneObject* child = humanoid.FindInSubtree(bone.name);
        SceneObject* parent = child->Parent();
        // Kept in the parent's frame, the point can be compared however the body falls. The
        // head's, for one, is about (0, 0.5, 0) in the spine, as in the table.
        links.push_back({child, parent, parent->InverseTransformPoint(child->Position())});
    }
    t.RunFor(8, frame);
    for (RigidBody* b : brain.bodies) {
        EXPECT_TRUE(b->IsSleeping()) << b->Object().Name();
        EXPECT_LT(Math::Length(b->Velocity()), 0.05f) << b->Object().Name();
        const Bounds bounds = b->Object().GetComponent<Collider>()->WorldBounds();
        EXPECT_GT(bounds.Min().y, -0.05f) << b->Object().Name() << " sank into the floor";
        // Measures each shape's lowest point, with room for a limb that lies on another.
        EXPECT_LT(bounds.Min().y, 0.6f) << b->Object().Name() << " is not on the floor";
    }
    for (const Link& l : links)
        EXPECT_LT(Math::Distance(l.child->Position(), l.parent->TransformPoint(l.inParent)), 0.1f)
            << l.child->Name() << " came apart";
}

// Frames per second, giving steps of 0.1, 0.033 and 0.007 seconds.
INSTANTIATE_TEST_SUITE_P(FrameRates, HumanoidTest, ::testing::Values(10.0, 30.0, 144.0));

}  // namespace
