/*
 * Checks when a blast takes effect and what it touches, by advancing simulated time and counting
 * the log lines that begin with "Damaged: ". The fixture builds one blast object with a particle
 * child, and each test adds sphere colliders as targets, triggers the blast and asserts on both
 * sides of its delay. Nothing clears the log within a test, so the counts add up over successive
 * blasts.
 */
#include "characters/presentation/Explosion.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "support/TestApp.h"

namespace {

struct ExplosionTest : ::testing::Test {
    TestApp t;
    General::Explosion* explosion = nullptr;
    ParticleSystem* flash = nullptr;

    void SetUp() override {
        SceneObject& o = t->CreateObject("Blast");
        explosion = &o.AddComponent<General::Explosion>();
        flash = &o.AddChild("Flash").AddComponent<ParticleSystem>();
        explosion->explosionEffect = flash;
        t.Frame();
    }
    SceneObject& Crate(const std::string& name, Vector3 at, int layer = 0) {
        SceneObject& o = t->CreateObject(name);
        o.SetPosition(at);
        o.SetLayer(layer);
        o.AddComponent<SphereCollider>().SetRadius(0.5f);
        return o;
    }
    int Damaged() {
        int n = 0;
        for (const auto& line : t.log().Lines())
            if (line.text.rfind("Damaged: ", 0) == 0) ++n;
        return n;
    }
};

TEST_F(ExplosionTest, BlastsAfterTheDelayAndLogsAtMostTenColliders) {
    // The centres run from x = 0 to 1.1, all close to the blast, so twelve candidates compete for
    // ten log lines.
    for (int i = 0; i < 12; ++i) Crate("Crate" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0});
    Crate("Elsewhere", {0, 0, 0}, 5);
    SceneObject& door = t->CreateObject("Door");
    explosion->Explode({0, 0, 0}, {1, 0, 0}, 3, 1, ~Layers::Bit(5), &door);
    EXPECT_NEAR(explosion->Object().Forward().x, 1, 1e-5f);
    // 0.9 s falls just short of the delay of 1 s, and the further 0.2 s brings the total to 1.1 s,
    // just past it.
    t.RunFor(0.9);
    EXPECT_TRUE(door.ActiveSelf());
    EXPECT_FALSE(flash->IsPlaying());
    EXPECT_EQ(Damaged(), 0);
    t.RunFor(0.2);
    EXPECT_FALSE(door.ActiveSelf());
    EXPECT_TRUE(flash->IsPlaying());
    EXPECT_EQ(Damaged(), 10);
    EXPECT_TRUE(t.log().Contains("Damaged: Crate0", LogLevel::Info));
}

TEST_F(ExplosionTest, ANoughtDelayWaitsForTheRoutineStepAndSelfDestructionTakesTenSeconds) {
    Crate("Crate", {0, 0, 0});
    explosion->SelfDestruct({0, 0, 0}, Math::Forward, 2, 0, AllLayers, &explosion->Object());
    EXPECT_EQ(Damaged(), 0);  // not within the call
    t.Frame();
    EXPECT_EQ(Damaged(), 1);
    // The reference tests false once its object is destroyed, which a plain pointer could not
    // show.
    Ref<SceneObject> self = &explosion->Object();
    t.RunFor(9.9);
    EXPECT_TRUE(self);
    t.RunFor(0.2);
    EXPECT_FALSE(self);
}

TEST_F(ExplosionTest, DeactivatingItsObjectDropsAPendingBlast) {
    explosion->explosionEffect = nullptr;
    Crate("Crate", {0, 0, 0});
    explosion->Explode({0, 0, 0}, Math::Forward, 2, 0.5f, AllLayers, nullptr);
    explosion->Explode({0, 0, 0}, Math::Forward, 2, 0.5f, AllLayers, nullptr);
    t.RunFor(0.6);
    EXPECT_EQ(Damaged(), 2);  // calls do not cancel each other; no effect still logs
    explosion->Explode({0, 0, 0}, Math::Forward, 2, 0.5f, AllLayers, nullptr);
    explosion->Object().SetActive(false);
    t.RunFor(1);
    EXPECT_EQ(Damaged(), 2);
}

}  // namespace
