/*
 * Checks which camera Camera::Main() gives, both during a component's creation step and after the
 * tagged camera is switched off. The scene makes a probe before any camera exists; the probe
 * records the answer in OnCreate, and the test compares it later.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "support/TestApp.h"

namespace {

/// Notes the main camera as its creation step sees it.
struct MainCameraProbe : Component {
    Camera* seen = nullptr;
    void OnCreate() override { seen = Camera::Main(); }
};

}  // namespace

TEST(MainCamera, IsFoundByAComponentMadeInTheSameSceneAndNotOnceSwitchedOff) {
    TestApp t({{"Level", [](Scene& s) {
                    s.AddObject("Probe").AddComponent<MainCameraProbe>();  // made before the camera
                    auto& main = s.AddObject("Main Camera");
                    main.SetTag("MainCamera");
                    main.AddComponent<Camera>();
                    s.AddObject("Other").AddComponent<Camera>();  // not tagged
                }}});
    t.Frame();
    auto* probe = t->FindObjectsOfType<MainCameraProbe>().at(0);
    Camera* main = t->FindObject("Main Camera")->GetComponent<Camera>();
    EXPECT_EQ(probe->seen, main);
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again first, so that only the inactive object can explain the null that follows.
    main->SetEnabled(true);
    t->FindObject("Main Camera")->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
