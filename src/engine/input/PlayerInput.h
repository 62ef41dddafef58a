#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/Keys.h"
#include "engine/scene/Component.h"

/// One way to drive an action.
struct InputBinding {
    enum class Kind { Key, Directions, Mouse, MouseAim, Gamepad, Stick, ScreenStick, ScreenButton };
    Kind kind = Kind::Key;
    Key key = Key::Unknown;
    Key up = Key::Unknown, down = Key::Unknown, left = Key::Unknown, right = Key::Unknown;
    MouseButton mouse = MouseButton::Left;
    GamepadButton pad = GamepadButton::South;
    GamepadStick stick = GamepadStick::Left;
    std::string control;  ///< the on-screen control's name

    static InputBinding Of(Key key);
    /// Four keys as a two-component value, diagonals of length 1.
    static InputBinding Directions(Key up, Key down, Key left, Key right);
    static InputBinding Of(MouseButton button);
    /// While the left button is held and did not go down on the interface: the direction from the screen's
    /// centre toward the pointer.
    static InputBinding TowardPointer();
    static InputBinding Of(GamepadButton button);
    static InputBinding Of(GamepadStick stick);
    static InputBinding OnScreenStick(std::string name);
    static InputBinding OnScreenButton(std::string name);
};

/// What an action's message carries.
struct InputValue {
    Vector2 vector{0, 0};
    bool pressed = false;
};

enum class ActionType {
    Value,   ///< a two-component value, sent whenever it changes, the return to (0, 0) included
    Button,  ///< sent on press and on release
    Press,   ///< sent on press only
};

struct InputAction {
    std::string name;
    ActionType type = ActionType::Button;
    std::vector<InputBinding> bindings;
};

/// The authored list of actions with their bindings.
struct InputActionAsset {
    std::vector<InputAction> actions;
};

/// A component that takes action messages: PlayerInput calls it with the handler's name, "On" followed by the
/// action's name; it returns whether it has such a handler.
class InputReceiver {
public:
    virtual ~InputReceiver() = default;
    virtual bool ReceiveInput(std::string_view handler, const InputValue& value) = 0;
};

/// Turns the device's input into one message per action change, delivered to the receivers on its object
/// before the frame's steps.
class PlayerInput : public Component {
public:
    std::shared_ptr<const InputActionAsset> actions;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ActionState {
        Vector2 value{0, 0};
        bool held = false;
    };
    void Evaluate();
    void Deliver(const std::string& action, const InputValue& value);

    std::vector<ActionState> states_;
};
