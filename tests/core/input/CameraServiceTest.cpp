/*
 * Checks two camera helpers against a main camera that each test builds with or without a brain.
 * The service reports which standard virtual camera is live, and gives null when there is none,
 * when the live one is of another kind, or when no brain exists. The look-at component turns its
 * object toward the main camera, with options to invert the direction or leave axes out.
 */
#include "core/input/CameraService.h"

#include <gtest/gtest.h>

#include "core/input/LookAtCamera.h"
#include "engine/render/Camera.h"
#include "support/TestApp.h"

namespace {

using General::LookAtCamera;
using Services::CameraService;

/// The standard kind's sibling: a virtual camera that is not the standard one.
class OtherKindCamera : public VirtualCameraBase {
public:
    void UpdateCamera(float, bool) override {}
    CameraPose Pose() const override { return {}; }
};

SceneObject& MainCamera(TestApp& t, bool brain) {
    SceneObject& o = t->CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.AddComponent<Camera>();
    // The brain is what chooses the live virtual camera; leaving it out gives a plain camera,
    // enough for the look-at tests.
    if (brain) o.AddComponent<CameraBrain>();
    return o;
}

TEST(CameraService, ReportsTheBrainsLiveStandardVirtualCamera) {
    TestApp t;
    MainCamera(t, true);
    auto& service = t->CreateObject("CameraService").AddComponent<CameraService>();
    t.Frame();
    EXPECT_EQ(service.ActiveCamera(), nullptr) << "no camera is live";
    auto& view = t->CreateObject("View").AddComponent<VirtualCamera>();
    t.Frame();
    EXPECT_EQ(service.ActiveCamera(), &view);
    auto& other = t->CreateObject("Other").AddComponent<OtherKindCamera>();
    // The higher priority makes this camera live in place of the view. The service then answers
    // null and does not fall back to the standard camera that lost.
    other.priority = 50;
    t.Frame();
    EXPECT_EQ(service.ActiveCamera(), nullptr) << "the live camera is of another kind";
}

TEST(CameraService, WithoutABrainItLogsAnErrorAndReportsNone) {
    TestApp t;
    MainCamera(t, false);
    // Expected before the component is added, because the service reports the problem while being
    // added; no frame runs in this test.
    t.log().ExpectError("The main camera has no camera brain");
    auto& service = t->CreateObject("CameraService").AddComponent<CameraService>();
    EXPECT_EQ(CameraService::Instance().Get(), &service) << "it stays registered";
    EXPECT_EQ(service.ActiveCamera(), nullptr);
}

TEST(LookAtCamera, FacesTheCameraWithLockedAxesLeftOut) {
    TestApp t;
    // Seen from a board at the origin the camera lies along (10, 10, 0), which normalizes to about
    // (0.71, 0.71, 0). Locking Y drops that part and leaves (10, 0, 0), so the forward direction
    // becomes (1, 0, 0).
    MainCamera(t, false).SetPosition({10, 10, 0});
    struct Case {
        bool invert, lockY;
        Vector3 forward;
    };
    for (Case c : {Case{false, false, Math::Normalized({1, 1, 0})}, Case{true, false, Math::Normalized({-1, -1, 0})},
                   Case{false, true, {1, 0, 0}}}) {
        auto& board = t->CreateObject("Board").AddComponent<LookAtCamera>();
        board.invertDirection = c.invert;
        board.lockY = c.lockY;
        t.Frame();
        EXPECT_NEAR(Math::Distance(board.Object().Forward(), c.forward), 0, 1e-4f);
    }
    auto& locked = t->CreateObject("Locked").AddComponent<LookAtCamera>();
    // With all three axes locked no direction is left to face, so the object must keep the 30
    // degree turn it was given.
    locked.lockX = locked.lockY = locked.lockZ = true;
    locked.Object().SetRotation(Math::Euler(0, 30, 0));
    t.Frame();
    EXPECT_NEAR(Math::Angle(locked.Object().Rotation(), Math::Euler(0, 30, 0)), 0, 1e-3f);
}

TEST(LookAtCamera, WithoutACameraItWarnsOnceAndStaysStill) {
    TestApp t;
    t.log().ExpectWarning("Main Camera not found!");
    auto& board = t->CreateObject("Board").AddComponent<LookAtCamera>();
    // Several frames against a single expected warning show that a missing camera is not reported
    // again on each frame.
    t.Frames(3);
    EXPECT_EQ(board.Object().Rotation(), Math::Identity);
}

}  // namespace
