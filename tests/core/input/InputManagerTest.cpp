/*
 * Feeds keyboard and touch events into the input system and checks what the input manager makes of
 * them. Events are queued before a frame, the frame turns them into actions, and the manager
 * exposes these as held values, one-frame pulses or raised events. Pulses are over by the time a
 * frame returns, so a small reader component samples them from inside the frame. The last test
 * drives on-screen sticks and a button with three fingers at once.
 */
#include "core/input/InputManager.h"

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "support/TestApp.h"

namespace {

using Services::InputManager;

// The action names, and the control names given to the on-screen bindings, are matched as strings.
// The touch test must use the same "LeftStick", "RightStick" and "Dash" for its controls to have
// an effect.
std::shared_ptr<InputActionAsset> Actions() {
    using B = InputBinding;
    auto a = std::make_shared<InputActionAsset>();
    // Move and Dash can come from the keyboard or from the screen, while Aim has a stick alone.
    // Revive is the one Button action here: its input stays true for as long as the key is down.
    a->actions = {
        {"Move", ActionType::Value, {B::Directions(Key::W, Key::S, Key::A, Key::D), B::OnScreenStick("LeftStick")}},
        {"Aim", ActionType::Value, {B::OnScreenStick("RightStick")}},
        {"Dash", ActionType::Press, {B::Of(Key::Space), B::OnScreenButton("Dash")}},
        {"SpecialAttack", ActionType::Press, {B::Of(Key::LeftShift)}},
        {"Revive", ActionType::Button, {B::Of(Key::E)}},
        {"Akimbo", ActionType::Press, {B::Of(Key::Q)}},
        {"Y", ActionType::Press, {B::Of(Key::Y)}},
        {"K", ActionType::Press, {B::Of(Key::K)}},
    };
    return a;
}

/// An input manager on an object with its player input; the frame reads what a step of it saw.
struct Rig {
    TestApp t;
    InputManager* manager = nullptr;
    Rig() {
        SceneObject& o = t->CreateObject("InputManager");
        o.AddComponent<PlayerInput>().actions = Actions();
        manager = &o.AddComponent<InputManager>();
    }
    void Key(InputEvent e) { InputSystem::Current().Feed(e); }
};

/// Reads the input manager's pulses during the frame's steps.
class Reader : public Component {
public:
    std::vector<bool> dashes;
    // Takes one sample per frame. After the frame dashInput is false again, so a check made from
    // the test body could not tell a dash from no dash.
    void OnFrame() override { dashes.push_back(InputManager::Instance()->dashInput); }
};

TEST(InputManager, DashIsTrueForTheWholeFrameOfThePressOnly) {
    Rig r;
    auto& reader = r.t->CreateObject("Reader").AddComponent<Reader>();
    r.t.Frame();
    r.Key(InputEvent::KeyDown(Key::Space));
    // The release arrives before the frame has run, yet the press must still give a full-frame
    // pulse: a quick tap between two frames is not lost. The samples are false before it, true in
    // its frame and false after.
    r.Key(InputEvent::KeyUp(Key::Space));
    r.t.Frame();
    r.t.Frame();
    EXPECT_EQ(reader.dashes, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(r.manager->dashInput);

    // Two presses in one frame make one pulse.
    r.Key(InputEvent::KeyDown(Key::Space));
    r.Key(InputEvent::KeyUp(Key::Space));
    r.Key(InputEvent::KeyDown(Key::Space));
    r.t.Frame();
    r.t.Frame();
    EXPECT_EQ(reader.dashes, (std::vector<bool>{false, true, false, true, false}));
}

TEST(InputManager, ReviveIsHeldAndTheKeysRaiseTheirEvents) {
    Rig r;
    r.Key(InputEvent::KeyDown(Key::E));
    r.t.Frames(5);
    EXPECT_TRUE(r.manager->reviveInput);
    r.Key(InputEvent::KeyUp(Key::E));
    r.t.Frame();
    EXPECT_FALSE(r.manager->reviveInput);

    int akimbo = 0, k = 0;
    r.manager->OnAkimboPressed.Add(r.manager, [&] { ++akimbo; });
    r.manager->OnKPressed.Add(r.manager, [&] { ++k; });
    r.Key(InputEvent::KeyDown(Key::Q));
    r.Key(InputEvent::KeyDown(Key::K));
    // Y has no subscriber here, so its log line is the whole visible effect.
    r.Key(InputEvent::KeyDown(Key::Y));
    r.t.Frame();
    EXPECT_EQ(akimbo, 1);
    EXPECT_EQ(k, 1);
    EXPECT_TRUE(r.t.log().Contains("K Pressed", LogLevel::Info));
    EXPECT_TRUE(r.t.log().Contains("Y Pressed", LogLevel::Info)) << "logged without subscribers";

    // The handlers are called directly with a release message. Akimbo raises its event on release
    // as well, bringing the count to 2, while K ignores the release and stays at 1.
    r.manager->OnAkimbo({{0, 0}, false});  // a release message too raises it
    EXPECT_EQ(akimbo, 2);
    r.manager->OnK({{0, 0}, false});
    EXPECT_EQ(k, 1);
}

TEST(InputManager, ASecondOneDestroysItsObject) {
    Rig r;
    SceneObject& copy = r.t->CreateObject("Copy");
    copy.AddComponent<InputManager>();
    r.t.Frame();
    EXPECT_EQ(InputManager::Instance().Get(), r.manager);
    // The extra manager removes its whole object within the frame, so the `copy` reference must
    // not be used from here on.
    EXPECT_EQ(r.t->FindObject("Copy"), nullptr);
}

TEST(InputManager, TwoFingersHoldBothSticksWhileAThirdPressesDash) {
    Rig r;
    auto& reader = r.t->CreateObject("Reader").AddComponent<Reader>();
    Screen::SetSize(1920, 1080);
    SceneObject& canvas = r.t->CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    auto control = [&](Vector2 anchor) -> SceneObject& {
        SceneObject& o = canvas.AddChild("Control");
        auto& rect = o.AddComponent<RectTransform>();
        // A 300 by 300 control with its pivot in the middle, so its centre falls exactly on the
        // anchor point and a touch there hits it.
        rect.Place(anchor, {300, 300}, {0, 0});
        rect.pivot = {0.5f, 0.5f};
        o.AddComponent<Image>();
        return o;
    };
    control({0.15f, 0.3f}).AddComponent<OnScreenStick>().control = "LeftStick";
    control({0.85f, 0.3f}).AddComponent<OnScreenStick>().control = "RightStick";
    control({0.85f, 0.8f}).AddComponent<OnScreenButton>().control = "Dash";
    InputSystem& input = InputSystem::Current();
    auto touch = [&](InputEvent::Kind kind, int finger, Vector2 at) {
        input.Feed(InputEvent::Touch(kind, finger, at));
    };
    // Screen points of the three anchors on 1920 by 1080: 0.15 * 1920 = 288 and 0.85 * 1920 = 1632
    // across, 0.3 * 1080 = 324 and 0.8 * 1080 = 864 up.
    const Vector2 left{288, 324}, right{1632, 324}, dash{1632, 864};

    touch(InputEvent::Kind::TouchDown, 0, left);
    touch(InputEvent::Kind::TouchDown, 1, right);
    r.t.Frame();
    // A drag of 100 pixels from the centre gives a full deflection of 1. Each finger keeps its own
    // stick, so the two moves do not mix.
    touch(InputEvent::Kind::TouchMove, 0, left + Vector2{0, 100});
    touch(InputEvent::Kind::TouchMove, 1, right + Vector2{-100, 0});
    r.t.Frame();
    EXPECT_EQ(r.manager->moveInput, Vector2(0, 1));
    EXPECT_EQ(r.manager->aimInput, Vector2(-1, 0));

    touch(InputEvent::Kind::TouchDown, 2, dash);
    r.t.Frame();
    EXPECT_TRUE(reader.dashes.back()) << "the frame's steps saw the dash";
    EXPECT_FALSE(r.manager->dashInput) << "and it ended with the frame";
    EXPECT_EQ(r.manager->moveInput, Vector2(0, 1)) << "the sticks are still held";
    EXPECT_EQ(r.manager->aimInput, Vector2(-1, 0));
    touch(InputEvent::Kind::TouchUp, 2, dash);
    // The offset counts from where the finger went down, not from its last position: 50 of 100
    // pixels gives 0.5 across, and the earlier upward part is gone. The right finger sent nothing
    // and its stick keeps its value.
    touch(InputEvent::Kind::TouchMove, 0, left + Vector2{50, 0});
    r.t.Frame();
    EXPECT_EQ(r.manager->moveInput, Vector2(0.5f, 0));
    EXPECT_EQ(r.manager->aimInput, Vector2(-1, 0));
    // Lifting a finger must bring its stick back to zero; otherwise the last direction would stay
    // in force.
    touch(InputEvent::Kind::TouchUp, 0, left);
    touch(InputEvent::Kind::TouchUp, 1, right);
    r.t.Frame();
    EXPECT_EQ(r.manager->moveInput, Vector2(0, 0));
    EXPECT_EQ(r.manager->aimInput, Vector2(0, 0));
}

}  // namespace
