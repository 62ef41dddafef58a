// What the world's modules cost: queries, a step with ten ragdolls falling, a large floor's bake, an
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

void StepWithTenRagdolls(benchmark::State& state) {
    TestApp t;
    Level(t);
    std::vector<RigidBody*> bodies;
    for (int r = 0; r < 10; ++r) {
        SceneObject& root = t->CreateObject("Ragdoll");
        root.SetPosition({-20 + 4.0f * static_cast<float>(r), 2, 0});
        RigidBody* parent = nullptr;
        SceneObject* at = &root;
        for (int limb = 0; limb < 11; ++limb) {
            SceneObject& bone = at->AddChild("Bone");
            bone.SetLocalPosition({0, limb == 0 ? 0.0f : 0.3f, 0});
            bone.AddComponent<BoxCollider>().SetSize({0.2f, 0.3f, 0.2f});
            auto& body = bone.AddComponent<RigidBody>();
            if (parent) bone.AddComponent<Joint>().connectedBody = parent;
            bodies.push_back(&body);
            parent = &body;
            at = &bone;
        }
    }
    for (RigidBody* b : bodies) b->SetIsKinematic(false);
    for (auto _ : state) PhysicsWorld::Current().Step(FrameTime::FixedStep);
}
BENCHMARK(StepWithTenRagdolls)->Unit(benchmark::kMicrosecond);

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
