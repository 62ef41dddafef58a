#include "content/ui/OverheadBar.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "session/hud/OverheadHealthBar.h"
#include "support/Offscreen.h"

namespace {

/// The bar as the game's camera sees it, from high above at its fixed angle; skips the test where no OpenGL ES
/// 3.0 context can be made.
class OverheadBarLook : public ::testing::Test {
protected:
    static constexpr int W = 1280, H = 720;

    void SetUp() override {
        std::string error;
        display = OpenOffscreen(t, drawing, W, H, error);
        if (!display) GTEST_SKIP() << "no OpenGL ES 3.0 context: " << error;
        SceneObject& eye = t->CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>().fieldOfView = 50;
        const Vector3 from{5.4f, 16, -6.4f};
        eye.SetPositionAndRotation(from, Math::LookRotation(-from, {0, 1, 0}));
        bar = &Instantiate(Content::OverheadBar(), Vector3{0, 2, 0});
        bar->SetRotation(eye.Rotation());
    }

    /// Pixels of the frame that are mostly the fill's teal, and mostly white.
    std::pair<int, int> Count() {
        t.Frame();
        const std::vector<std::uint8_t> p = display->ReadPixels();
        int teal = 0, white = 0;
        for (std::size_t i = 0; i < p.size(); i += 4) {
            if (p[i] < 100 && p[i + 1] > 150 && p[i + 2] > 140) ++teal;
            if (p[i] > 200 && p[i + 1] > 200 && p[i + 2] > 200) ++white;
        }
        return {teal, white};
    }

    TestApp t;
    std::unique_ptr<Display> display;
    Tracked drawing;
    SceneObject* bar = nullptr;
};

}  // namespace

TEST_F(OverheadBarLook, ShowsTheNameAndAFillThatShrinksWithTheHealth) {
    auto [fullTeal, white] = Count();
    EXPECT_GT(fullTeal, 300) << "the fill reads from the game's camera";
    EXPECT_GT(white, 20) << "so does the name";
    bar->Find("Health Bar/Health Bar Fill")->GetComponent<Image>()->fillAmount = 0.25f;
    const int quarterTeal = Count().first;
    EXPECT_GT(quarterTeal, fullTeal / 6);
    EXPECT_LT(quarterTeal, fullTeal / 3);
}
