/*
 * Feeds raw keyboard, mouse, gamepad and focus events into the input system and checks the
 * messages a component on the player's object receives. Events queue up until a frame is run; the
 * frame turns them into action values and sends each as a handler name, the action's name with On
 * before it. The recorder keeps those messages in order, so tests can count them and look at the
 * latest.
 */
#include "engine/input/PlayerInput.h"

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "support/TestApp.h"

namespace {

/// Keeps every message it is sent.
class Recorder : public Component, public InputReceiver {
public:
    struct Message {
        std::string handler;
        InputValue value;
    };
    std::vector<Message> messages;
    bool ReceiveInput(std::string_view handler, const InputValue& value) override {
        // The handler name is copied into a string, since a view may not outlive the call that
        // passed it.
        messages.push_back({std::string(handler), value});
        return true;
    }
    // Returns copies, so a list taken earlier does not grow with later frames and must be fetched
    // again.
    std::vector<Message> Of(const std::string& handler) const {
        std::vector<Message> out;
        for (const auto& m : messages)
            if (m.handler == handler) out.push_back(m);
        return out;
    }
};

struct Rig {
    TestApp t;
    Recorder* recorder = nullptr;
    // Fetched after t is built, because members are initialised in the order they are declared.
    InputSystem& input = InputSystem::Current();

    Rig() {
        auto actions = std::make_shared<InputActionAsset>();
        // The type decides what is sent: Value actions report changes, Press actions only the
        // press, Button actions the press and the release. Several bindings may feed one action.
        actions->actions = {
            {"Move", ActionType::Value, {InputBinding::Directions(Key::W, Key::S, Key::A, Key::D)}},
            {"Aim", ActionType::Value, {InputBinding::TowardPointer(), InputBinding::Of(GamepadStick::Right)}},
            {"Dash", ActionType::Press, {InputBinding::Of(Key::Space), InputBinding::Of(GamepadButton::South)}},
            {"Revive", ActionType::Button, {InputBinding::Of(Key::E)}},
        };
        SceneObject& o = t->CreateObject("Player");
        o.AddComponent<PlayerInput>().actions = actions;
        recorder = &o.AddComponent<Recorder>();
    }
    void Feed(InputEvent e) { input.Feed(e); }
};

TEST(PlayerInput, DirectionKeysGiveUnitDiagonalsAndReportTheReturnToZero) {
    Rig r;
    r.Feed(InputEvent::KeyDown(Key::W));
    r.Feed(InputEvent::KeyDown(Key::D));
    r.t.Frame();
    auto moves = r.recorder->Of("OnMove");
    ASSERT_EQ(moves.size(), 1u);
    // W and D together point to (1, 1), which has length 1.414; scaled to length 1, each part is
    // 0.7071.
    EXPECT_NEAR(moves[0].value.vector.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(moves[0].value.vector.y, 0.7071f, 1e-3f);
    r.t.Frame();
    EXPECT_EQ(r.recorder->Of("OnMove").size(), 1u) << "an unchanged value sends nothing";
    // Both keys go up before the same frame, so a single message reports zero with no single-key
    // direction in between.
    r.Feed(InputEvent::KeyUp(Key::W));
    r.Feed(InputEvent::KeyUp(Key::D));
    r.t.Frame();
    moves = r.recorder->Of("OnMove");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].value.vector, Vector2(0, 0));
}

TEST(PlayerInput, PressActionsSendOnlyPressesButtonActionsBothEdges) {
    Rig r;
    // Down and up within one frame still counts as a press.
    r.Feed(InputEvent::KeyDown(Key::Space));
    r.Feed(InputEvent::KeyUp(Key::Space));
    r.Feed(InputEvent::KeyDown(Key::E));
    r.Feed(InputEvent::KeyUp(Key::E));
    r.t.Frame();
    auto dashes = r.recorder->Of("OnDash");
    ASSERT_EQ(dashes.size(), 1u);
    EXPECT_TRUE(dashes[0].value.pressed);
    auto revives = r.recorder->Of("OnRevive");
    ASSERT_EQ(revives.size(), 2u);
    EXPECT_TRUE(revives[0].value.pressed);
    EXPECT_FALSE(revives[1].value.pressed);

    // A key and a gamepad button on one action: one press while either is held.
    r.Feed(InputEvent::KeyDown(Key::Space));
    r.t.Frame();
    r.Feed(InputEvent::Pad(InputEvent::Kind::GamepadDown, GamepadButton::South));
    r.t.Frame();
    // One press comes from the first part of the test and one from Space going down again. South
    // adds none, because Space still holds the action.
    EXPECT_EQ(r.recorder->Of("OnDash").size(), 2u);
}

TEST(PlayerInput, LosingTheFocusReleasesEverythingHeld) {
    Rig r;
    r.Feed(InputEvent::KeyDown(Key::A));
    r.Feed(InputEvent::KeyDown(Key::E));
    r.Feed(InputEvent::Stick(GamepadStick::Right, {0, 1}));
    r.t.Frame();
    // No key-up or stick event follows, so the zero values and the release below can come only
    // from the loss of focus.
    r.Feed(InputEvent::FocusLost());
    r.t.Frame();
    EXPECT_EQ(r.recorder->Of("OnMove").back().value.vector, Vector2(0, 0));
    EXPECT_FALSE(r.recorder->Of("OnRevive").back().value.pressed);
    EXPECT_EQ(r.recorder->Of("OnAim").back().value.vector, Vector2(0, 0));
    EXPECT_FALSE(r.input.KeyHeld(Key::A));
}

TEST(PlayerInput, HeldLeftButtonAimsFromTheScreenCentreTowardThePointer) {
    Rig r;  // the screen is 1280×720
    // The centre is (640, 360), so the pointer lies (640, 0) from it, which is (1, 0) at length 1.
    // Moved to (640, 0) it lies (0, -360) away, giving (0, -1): the sign of y is not flipped.
    r.Feed(InputEvent::Mouse(InputEvent::Kind::MouseDown, {1280, 360}));
    r.t.Frame();
    EXPECT_EQ(r.recorder->Of("OnAim").back().value.vector, Vector2(1, 0));
    r.Feed(InputEvent::Mouse(InputEvent::Kind::MouseMove, {640, 0}));
    r.t.Frame();
    EXPECT_EQ(r.recorder->Of("OnAim").back().value.vector, Vector2(0, -1));
    r.Feed(InputEvent::Mouse(InputEvent::Kind::MouseUp, {640, 0}));
    r.t.Frame();
    EXPECT_EQ(r.recorder->Of("OnAim").back().value.vector, Vector2(0, 0));
}

TEST(PlayerInput, StickDeadZoneAndDisabledReceivers) {
    Rig r;
    // This deflection is about 0.11 long, small enough to count as no input.
    r.Feed(InputEvent::Stick(GamepadStick::Right, {0.1f, 0.05f}));
    r.t.Frame();
    EXPECT_TRUE(r.recorder->Of("OnAim").empty()) << "inside the dead zone";
    r.recorder->SetEnabled(false);
    // Full deflection is well outside the dead zone, so silence here is due to the disabled
    // receiver alone.
    r.Feed(InputEvent::Stick(GamepadStick::Right, {1, 0}));
    r.t.Frame();
    EXPECT_TRUE(r.recorder->Of("OnAim").empty()) << "a disabled receiver hears nothing";
}

}  // namespace
