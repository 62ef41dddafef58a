/*
 * Runs a real scene frame by frame and checks where the main camera ends up. The brain on the main
 * camera picks one virtual camera by priority and takes on its pose, which the follow, look-at and
 * noise components beside that virtual camera shape. Tests change a component or move the target,
 * step the app, then read the main camera's transform.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "support/TestApp.h"

namespace {

struct Rig {
    TestApp t;
    SceneObject* main = nullptr;
    SceneObject* target = nullptr;

    Rig() {
        main = &t->CreateObject("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<Camera>();
        main->AddComponent<CameraBrain>();
        target = &t->CreateObject("Target");
    }
    // The new camera follows the shared target, and its follow offset is set before any frame
    // runs, so the first pose already uses it.
    VirtualCamera& Virtual(int priority, Vector3 offset) {
        SceneObject& o = t->CreateObject("Virtual");
        auto& v = o.AddComponent<VirtualCamera>();
        v.priority = priority;
        v.follow = target;
        o.AddComponent<CameraFollow>().followOffset = offset;
        o.AddComponent<CameraHardLookAt>();
        return v;
    }
};

TEST(CameraBrain, FollowsTheLiveVirtualCameraOfHighestPriority) {
    Rig r;
    auto& low = r.Virtual(5, {0, 10, -10});
    auto& high = r.Virtual(20, {0, 5, -5});
    // Before its first step the brain already names the camera it will go live on, for those that read it
    // in the same frame (a player's aim in the frame it spawns).
    EXPECT_EQ(r.main->GetComponent<CameraBrain>()->ActiveVirtualCamera(), &high);
    r.t.Frame();
    EXPECT_EQ(r.main->GetComponent<CameraBrain>()->ActiveVirtualCamera(), &high);
    EXPECT_NEAR(Math::Distance(r.main->Position(), {0, 5, -5}), 0, 1e-4f) << "a new live camera cuts in";
    EXPECT_NEAR(Math::Distance(r.main->Forward(), Math::Normalized({0, -5, 5})), 0, 1e-4f) << "looks at its target";
    high.SetEnabled(false);
    r.t.Frame();
    EXPECT_EQ(r.main->GetComponent<CameraBrain>()->ActiveVirtualCamera(), &low);
    low.priority = 20;
    // The camera named high is disabled by now, so low and this one tie at 20. The newcomer wins
    // although low was already live.
    auto& later = r.Virtual(20, {1, 1, 1});
    r.t.Frame();
    EXPECT_EQ(r.main->GetComponent<CameraBrain>()->ActiveVirtualCamera(), &later) << "the latest among equals";
}

TEST(VirtualCamera, DampingEasesTowardTheOffsetEachAxisOnItsOwn) {
    Rig r;
    auto& v = r.Virtual(10, {0, 10, -10});
    v.GetComponent<CameraFollow>()->damping = {0, 1, 1};
    r.t.Frame();
    r.target->SetPosition({4, 0, 4});
    r.t.Frame();
    EXPECT_FLOAT_EQ(r.main->Position().x, 4) << "no damping on x";
    EXPECT_GT(r.main->Position().z, -10);
    // The target moved 4 along z, so the goal is -10 + 4 = -6. After one frame the camera has left
    // -10 but must still be more than 1 short of the goal.
    EXPECT_LT(r.main->Position().z, -6 - 1);
    r.t.RunFor(1.5);
    EXPECT_NEAR(Math::Distance(r.main->Position(), {4, 10, -6}), 0, 0.02f);
}

TEST(VirtualCamera, WithoutItsLookAtItKeepsTheAngleItHad) {
    Rig r;
    auto& v = r.Virtual(10, {0, 10, -10});
    // Without damping the position arrives within one frame, so the check below is exact.
    v.GetComponent<CameraFollow>()->damping = {0, 0, 0};
    r.t.Frame();
    const Quaternion angle = r.main->Rotation();
    Destroy(*v.GetComponent<CameraHardLookAt>());
    // This frame lets the removal take effect before the target moves; otherwise a last turn
    // toward the target could spoil the comparison.
    r.t.Frame();
    r.target->SetPosition({5, 0, 0});
    r.t.Frame();
    EXPECT_NEAR(Math::Distance(r.main->Position(), {5, 10, -10}), 0, 1e-4f) << "still follows";
    EXPECT_LT(Math::Angle(r.main->Rotation(), angle), 1e-3f) << "no longer turns";
}

TEST(VirtualCamera, NoiseShakesThePoseByItsGains) {
    Rig r;
    auto& v = r.Virtual(10, {0, 10, -10});
    auto& noise = v.Object().AddComponent<CameraNoise>();
    r.t.Frames(3);
    const Quaternion still = r.main->Rotation();
    r.t.Frames(10);
    EXPECT_LT(Math::Angle(still, r.main->Rotation()), 1e-3f) << "gain 0 holds still";
    noise.amplitudeGain = 1;
    // The largest angle over 30 frames is taken because a shake may pass near its rest pose in any
    // single frame.
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        r.t.Frame();
        largest = std::max(largest, Math::Angle(still, r.main->Rotation()));
    }
    EXPECT_GT(largest, 0.3f);
    EXPECT_LT(largest, 5);
}

}  // namespace
