/*
 * Feeds synthetic key, pad, stick and mouse events to the input system and checks what the input
 * manager makes of them under the game's own bindings. A rig sets up the manager and a listening
 * component, which gathers polled flags and raised events into one set of names. The button test
 * taps one control at a time and compares that set whole, so an extra action fails as surely as a
 * missing one. The direction test reads the move and aim vectors straight from the manager. Both
 * read their results only after a frame has run on the fed events.
 */
#include "content/input/PlayerActions.h"

#include <gtest/gtest.h>

#include <set>

#include "core/input/InputManager.h"
#include "engine/input/InputSystem.h"
#include "support/TestApp.h"

namespace {

using Services::InputManager;

/// Notes, during the frame's steps, what the input manager shows and which of its events were raised.
class Seen : public Component {
public:
    // A set, so a flag that is up in both frames of a tap still counts once.
    std::set<std::string> what;
    // Only the three actions exposed as flags are polled here; the others arrive through the
    // handlers that Rig adds.
    void OnFrame() override {
        auto& m = *InputManager::Instance();
        if (m.dashInput) what.insert("Dash");
        if (m.specialAttackInput) what.insert("SpecialAttack");
        if (m.reviveInput) what.insert("Revive");
    }
};

/// The game's input manager with the game's own bindings.
struct Rig {
    TestApp t;
    InputManager* manager = nullptr;
    Seen* seen = nullptr;
    Rig() {
        SceneObject& o = t->CreateObject("InputManager");
        // The bindings are assigned before the manager joins the object, so they are there
        // whenever it first looks for them.
        o.AddComponent<PlayerInput>().actions = Content::PlayerActions();
        manager = &o.AddComponent<InputManager>();
        seen = &t->CreateObject("Seen").AddComponent<Seen>();
        // The names must match those in the expected sets of the button test.
        const std::pair<Event<>*, const char*> events[] = {
            {&manager->OnAkimboPressed, "Akimbo"}, {&manager->OnTPressed, "T"}, {&manager->OnYPressed, "Y"},
            {&manager->OnHPressed, "H"},           {&manager->OnCPressed, "C"}, {&manager->OnKPressed, "K"}};
        // The handlers keep the rig's address through `this`, so a Rig must stay where it was
        // built.
        for (auto [event, name] : events)
            event->Add(seen, [this, name = std::string(name)] { seen->what.insert(name); });
        // One frame runs before any input, which keeps start-up out of the first tap.
        t.Frame();
    }
    /// Presses and releases over two frames; returns what was seen.
    std::set<std::string> Tap(InputEvent down, InputEvent up) {
        seen->what.clear();
        // Press and release go into separate frames, so that a flag which is up only while the
        // control is held can be seen by the first one.
        InputSystem::Current().Feed(down);
        t.Frame();
        InputSystem::Current().Feed(up);
        t.Frame();
        return seen->what;
    }
};

TEST(PlayerActions, EveryKeyAndPadButtonReachesItsAction) {
    using Kind = InputEvent::Kind;
    using S = std::set<std::string>;
    auto pad = [](GamepadButton b, bool down) {
        return InputEvent::Pad(down ? Kind::GamepadDown : Kind::GamepadUp, b);
    };
    Rig r;
    const struct {
        Key key;
        S seen;
    } keys[] = {{Key::Space, {"Dash"}}, {Key::LeftShift, {"SpecialAttack"}},
                {Key::Q, {"Akimbo"}},   {Key::E, {"Revive"}},
                {Key::T, {"T"}},        {Key::Y, {"Y"}},
                {Key::H, {"H"}},        {Key::C, {"C"}},
                {Key::K, {"K"}}};
    for (const auto& k : keys) EXPECT_EQ(r.Tap(InputEvent::KeyDown(k.key), InputEvent::KeyUp(k.key)), k.seen);
    // Revive is a state that lasts while held, so its flag must be down again once E is up.
    EXPECT_FALSE(r.manager->reviveInput) << "released with its key";

    const struct {
        GamepadButton button;
        S seen;
    } buttons[] = {{GamepadButton::South, {"Dash"}},
                   {GamepadButton::RightShoulder, {"SpecialAttack"}},
                   {GamepadButton::LeftShoulder, {"Akimbo"}},
                   {GamepadButton::West, {"Revive"}}};
    for (const auto& b : buttons) EXPECT_EQ(r.Tap(pad(b.button, true), pad(b.button, false)), b.seen);
    EXPECT_FALSE(r.manager->reviveInput);
}

TEST(PlayerActions, MoveAndAimFollowKeysSticksAndThePointer) {
    Rig r;
    // Nothing is released automatically: a key or stick keeps its state until a later call feeds
    // the opposite event.
    auto hold = [&](std::initializer_list<InputEvent> events) {
        for (const InputEvent& e : events) InputSystem::Current().Feed(e);
        r.t.Frame();
    };
    hold({InputEvent::KeyDown(Key::W)});
    EXPECT_EQ(r.manager->moveInput, Vector2(0, 1));
    // Letting go of W in the same frame as A goes down must leave no trace of it: a lingering W
    // would show as a y above 0.
    hold({InputEvent::KeyUp(Key::W), InputEvent::KeyDown(Key::A)});
    EXPECT_EQ(r.manager->moveInput, Vector2(-1, 0));
    hold({InputEvent::KeyUp(Key::A), InputEvent::KeyDown(Key::S)});
    EXPECT_EQ(r.manager->moveInput, Vector2(0, -1));
    hold({InputEvent::KeyUp(Key::S), InputEvent::KeyDown(Key::D)});
    EXPECT_EQ(r.manager->moveInput, Vector2(1, 0));
    hold({InputEvent::KeyUp(Key::D), InputEvent::Stick(GamepadStick::Left, {0, -1})});
    EXPECT_EQ(r.manager->moveInput, Vector2(0, -1));
    hold({InputEvent::Stick(GamepadStick::Left, {0, 0})});
    EXPECT_EQ(r.manager->moveInput, Vector2(0, 0));
    EXPECT_EQ(r.manager->aimInput, Vector2(0, 0)) << "the move bindings leave the aim alone";

    const struct {
        Key key;
        Vector2 aim;
    } arrows[] = {{Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
    for (const auto& a : arrows) {
        hold({InputEvent::KeyDown(a.key)});
        EXPECT_EQ(r.manager->aimInput, a.aim);
        hold({InputEvent::KeyUp(a.key)});
        EXPECT_EQ(r.manager->aimInput, Vector2(0, 0));
    }
    hold({InputEvent::Stick(GamepadStick::Right, {1, 0})});
    EXPECT_EQ(r.manager->aimInput, Vector2(1, 0));
    hold({InputEvent::Stick(GamepadStick::Right, {0, 0})});
    // The middle is (640, 360), so the pointer is 340 pixels straight above it, and the aim
    // expected is the unit vector (0, 1).
    hold({InputEvent::Mouse(InputEvent::Kind::MouseDown, {640, 700})});  // the screen is 1280×720
    EXPECT_EQ(r.manager->aimInput, Vector2(0, 1));
    // The pointer has not moved; lifting the button alone ends the aim.
    hold({InputEvent::Mouse(InputEvent::Kind::MouseUp, {640, 700})});
    EXPECT_EQ(r.manager->aimInput, Vector2(0, 0));
    EXPECT_EQ(r.manager->moveInput, Vector2(0, 0)) << "the aim bindings leave the move alone";
}

}  // namespace
