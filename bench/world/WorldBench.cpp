// What the world's modules cost: queries, a step after a blast among ragdolls, a large floor's bake, an
// animator's frame and a crowd's frame.

#include <benchmark/benchmark.h>

#include <array>

#include "engine/animation/Animator.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "support/TestApp.h"

namespace {

SceneObject& Block(TestApp& t, Vector3 at, Vector3 size) {
    SceneObject& o = t->CreateObject("Block");
    o.SetPosition(at);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

/// A 60 x 160 floor slab with a hundred pillars.
void Level(TestApp& t) {
    Block(t, {0, -1.5f, 0}, {60, 3, 160});
    for (int i = 0; i < 100; ++i)
        Block(t, {-27 + 6.0f * static_cast<float>(i % 10), 1, -75 + 15.0f * static_cast<float>(i / 10)}, {1, 2, 1});
}

/// A ragdoll of 11 limbs in a chain, each a box and a body jointed to the one before, on `layer`; its bodies and
/// colliders are added to the lists.
SceneObject& Ragdoll(TestApp& t, int layer, std::vector<RigidBody*>& bodies, std::vector<Collider*>& colliders) {
    SceneObject& root = t->CreateObject("Ragdoll");
    RigidBody* parent = nullptr;
    SceneObject* at = &root;
    for (int limb = 0; limb < 11; ++limb) {
        SceneObject& bone = at->AddChild("Bone");
        bone.SetLayer(layer);
        bone.SetLocalPosition({0, limb == 0 ? 0.0f : 0.3f, 0});
        auto& box = bone.AddComponent<BoxCollider>();
        box.SetSize({0.2f, 0.3f, 0.2f});
        colliders.push_back(&box);
        bodies.push_back(&bone.AddComponent<RigidBody>());
        if (parent) bone.AddComponent<Joint>().connectedBody = parent;
        parent = bodies.back();
        at = &bone;
    }
    return root;
}

void ShortRay(benchmark::State& state) {
    TestApp t;
    Level(t);
    RayHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast({0.5f, 1, 0.5f}, Math::Down, hit, 2));
}
BENCHMARK(ShortRay);

void SphereOverlapIntoABuffer(benchmark::State& state) {
    TestApp t;
    Level(t);
    std::array<Collider*, 10> found{};
    for (auto _ : state) benchmark::DoNotOptimize(Physics::OverlapSphere({-27, 1, -75}, 5, found));
}
BENCHMARK(SphereOverlapIntoABuffer);

/// A step in the two seconds after a blast throws 64 ragdolls of 11 limbs about, in a heap 10 m across, on a
/// layer that does not meet itself (as the fallen lie through each other): every limb awake, meeting the
/// floor and the pillars. The heap is thrown again, outside the timing, every two seconds; the steps of ten
/// whole throws are timed, so that every run weighs the heavy first steps after a throw alike.
void StepAfterABlast(benchmark::State& state) {
    TestApp t;
    Level(t);
    constexpr int Fallen = 5;
    Physics::IgnoreLayerCollision(Fallen, Fallen);
    std::vector<RigidBody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<SceneObject*> roots;
    for (int r = 0; r < 64; ++r) roots.push_back(&Ragdoll(t, Fallen, bodies, colliders));
    auto blast = [&] {
        for (RigidBody* b : bodies) b->SetIsKinematic(true);
        for (std::size_t r = 0; r < roots.size(); ++r) {
            const float x = static_cast<float>(r % 8), z = static_cast<float>(r / 8);
            roots[r]->SetPosition({-27 + 1.3f * x, 0.3f, -75 + 1.3f * z});
            SceneObject* bone = roots[r];
            while (!bone->Children().empty()) {
                bone = bone->Children().front();
                bone->SetLocalPosition({0, bone->Parent() == roots[r] ? 0.0f : 0.3f, 0});
                bone->SetLocalRotation(Math::Identity);
            }
        }
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->SetIsKinematic(false);
            const float k = static_cast<float>(i % 7);
            bodies[i]->AddImpulse({k - 3, 4 + k * 0.5f, 3 - k * 0.8f});
        }
    };
    int steps = 0;
    for (auto _ : state) {
        if (steps++ % 100 == 0) {
            state.PauseTiming();
            blast();
            state.ResumeTiming();
        }
        PhysicsWorld::Current().Step(FrameTime::FixedStep);
    }
}
BENCHMARK(StepAfterABlast)->Unit(benchmark::kMicrosecond)->Iterations(1000);

/// A fallen heap's life among 1,200 resting bodies: 64 ragdolls of 11 limbs thrown into the simulation at
/// once, their limbs' colliders switched off a step later, and all of them destroyed a frame after that, as
/// the fallen of one blast come and go together.
void AHeapComesAndGoes(benchmark::State& state) {
    TestApp t;
    Level(t);
    constexpr int Fallen = 5;
    Physics::IgnoreLayerCollision(Fallen, Fallen);
    for (int i = 0; i < 1200; ++i) {
        SceneObject& crate = Block(
            t, {-28 + 0.5f * static_cast<float>(i % 100), 0.25f, 40 + static_cast<float>(i / 100)}, {0.4f, 0.4f, 0.4f});
        crate.AddComponent<RigidBody>().SetIsKinematic(false);
    }
    t.RunFor(3);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<SceneObject*> roots;
        std::vector<RigidBody*> bodies;
        std::vector<Collider*> colliders;
        for (int r = 0; r < 64; ++r) {
            roots.push_back(&Ragdoll(t, Fallen, bodies, colliders));
            roots.back()->SetPosition(
                {-27 + 1.3f * static_cast<float>(r % 8), 0.3f, -75 + 1.3f * static_cast<float>(r / 8)});
        }
        t.Frame();
        state.ResumeTiming();
        for (RigidBody* b : bodies) b->SetIsKinematic(false);
        PhysicsWorld::Current().Step(FrameTime::FixedStep);
        for (Collider* c : colliders) c->SetEnabled(false);
        PhysicsWorld::Current().Step(FrameTime::FixedStep);
        for (SceneObject* root : roots) Destroy(*root);
        t.Frame();
    }
}
BENCHMARK(AHeapComesAndGoes)->Unit(benchmark::kMillisecond);

void BakeALargeFloor(benchmark::State& state) {
    TestApp t;
    Level(t);
    auto& surface = t->CreateObject("Surface").AddComponent<NavigationSurface>();
    for (auto _ : state) benchmark::DoNotOptimize(surface.Bake());
}
BENCHMARK(BakeALargeFloor)->Unit(benchmark::kMillisecond);

void AnimatorFrame(benchmark::State& state) {
    TestApp t;
    SceneObject& body = t->CreateObject("Body");
    AnimationClip& clip = AnimationClip::Make("Walk", 1).Looping().RootMotion().Move("", {{0, {}}, {1, {0, 0, 1}}});
    std::string path;
    for (int i = 0; i < 30; ++i) {
        path += i == 0 ? "Bone" : "/Bone";
        clip.Turn(path, {{0, {0, 0, 0}}, {0.5f, {20, 0, 0}}, {1, {0, 0, 0}}});
    }
    SceneObject* at = &body;
    for (int i = 0; i < 30; ++i) at = &at->AddChild("Bone");
    auto controller = AnimatorController::Make();
    controller->Layer("Base").AddState("Walk", clip.Done());
    auto& animator = body.AddComponent<Animator>();
    animator.SetController(controller);
    for (auto _ : state) {
        animator.Prepare();
        animator.Pose(1.0f / 60);
        animator.Apply();
    }
}
BENCHMARK(AnimatorFrame)->Unit(benchmark::kMicrosecond);

void CrowdOfFortyFrame(benchmark::State& state) {
    TestApp t;
    Level(t);
    t->CreateObject("Surface").AddComponent<NavigationSurface>();
    t.Frame();
    std::vector<NavigationAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = t->CreateObject("Agent");
        o.SetPosition({-25 + 1.2f * static_cast<float>(i), 0, -70});
        agents.push_back(&o.AddComponent<NavigationAgent>());
    }
    for (auto _ : state) {
        for (auto* a : agents) a->SetDestination({0, 0, 70});
        t.Frame();
    }
}
BENCHMARK(CrowdOfFortyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
