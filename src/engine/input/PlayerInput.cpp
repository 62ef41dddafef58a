/*
 * Polls the bindings of each action once per frame and turns differences from the previous frame
 * into messages. While enabled, the component listens to the input system's OnEvaluate; Evaluate
 * reads value actions through ValueOf and the other types through ButtonOf, compares the result
 * with the remembered ActionState, and passes changes to Deliver. The states are matched to the
 * asset's actions by index alone, so the order of the actions must stay the same while the
 * component is enabled.
 */
#include "engine/input/PlayerInput.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneObject.h"

InputBinding InputBinding::Of(Key key) {
    InputBinding b;
    b.kind = Kind::Key;
    b.key = key;
    return b;
}

InputBinding InputBinding::Directions(Key up, Key down, Key left, Key right) {
    InputBinding b;
    b.kind = Kind::Directions;
    b.up = up;
    b.down = down;
    b.left = left;
    b.right = right;
    return b;
}

InputBinding InputBinding::Of(MouseButton button) {
    InputBinding b;
    b.kind = Kind::Mouse;
    b.mouse = button;
    return b;
}

InputBinding InputBinding::TowardPointer() {
    InputBinding b;
    b.kind = Kind::MouseAim;
    return b;
}

InputBinding InputBinding::Of(GamepadButton button) {
    InputBinding b;
    b.kind = Kind::Gamepad;
    b.pad = button;
    return b;
}

InputBinding InputBinding::Of(GamepadStick stick) {
    InputBinding b;
    b.kind = Kind::Stick;
    b.stick = stick;
    return b;
}

InputBinding InputBinding::OnScreenStick(std::string name) {
    InputBinding b;
    b.kind = Kind::ScreenStick;
    b.control = std::move(name);
    return b;
}

InputBinding InputBinding::OnScreenButton(std::string name) {
    InputBinding b;
    b.kind = Kind::ScreenButton;
    b.control = std::move(name);
    return b;
}

namespace {

// Button-like kinds yield (0, 0), so one listed under a value action has no effect on the result.
Vector2 ValueOf(const InputBinding& b, const InputSystem& input) {
    using K = InputBinding::Kind;
    switch (b.kind) {
        case K::Directions: {
            Vector2 v{0, 0};
            if (input.KeyHeld(b.up)) v.y += 1;
            if (input.KeyHeld(b.down)) v.y -= 1;
            if (input.KeyHeld(b.right)) v.x += 1;
            if (input.KeyHeld(b.left)) v.x -= 1;
            // Opposite keys cancel out. Up and right together give (1, 1), which normalizing
            // shortens to about (0.71, 0.71), so a diagonal is no stronger than a single
            // direction.
            return Math::Normalized(v);
        }
        case K::MouseAim: {
            if (!input.MouseHeld(MouseButton::Left) || input.PointerOverInterface(InputSystem::MousePointer))
                return {0, 0};
            // On a 1280 by 720 screen the centre is (640, 360), so a pointer at (940, 360) yields
            // (1, 0); the distance is dropped.
            const Vector2 centre{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
            return Math::Normalized(input.MousePosition() - centre);
        }
        case K::Stick: return input.StickValue(b.stick);
        case K::ScreenStick: return input.VirtualStick(b.control);
        default: return {0, 0};
    }
}

/// Held now, and whether it went down during this frame (so that a press released in the same frame counts).
std::pair<bool, bool> ButtonOf(const InputBinding& b, const InputSystem& input) {
    using K = InputBinding::Kind;
    switch (b.kind) {
        case K::Key: return {input.KeyHeld(b.key), input.KeyPressed(b.key)};
        case K::Mouse:
            return {input.MouseHeld(b.mouse) && !input.PointerOverInterface(InputSystem::MousePointer),
                    input.MousePressed(b.mouse) && !input.PointerOverInterface(InputSystem::MousePointer)};
        case K::Gamepad: return {input.GamepadHeld(b.pad), input.GamepadPressed(b.pad)};
        case K::ScreenButton: return {input.VirtualButtonHeld(b.control), input.VirtualButtonPressed(b.control)};
        default: return {false, false};
    }
}

}  // namespace

void PlayerInput::OnEnable() {
    // Starting from blank states means that a button already held when the component is enabled
    // counts as a new press at the next evaluation.
    states_.assign(actions ? actions->actions.size() : 0, {});
    InputSystem::Current().OnEvaluate.Add(this, &PlayerInput::Evaluate);
}

void PlayerInput::OnDisable() { InputSystem::Current().OnEvaluate.Remove(this, &PlayerInput::Evaluate); }

void PlayerInput::Evaluate() {
    if (!actions) return;
    const InputSystem& input = InputSystem::Current();
    states_.resize(actions->actions.size());
    for (std::size_t i = 0; i < actions->actions.size(); ++i) {
        const InputAction& action = actions->actions[i];
        ActionState& state = states_[i];
        if (action.type == ActionType::Value) {
            Vector2 best{0, 0};
            for (const auto& b : action.bindings) {
                const Vector2 v = ValueOf(b, input);
                // The longest vector wins rather than the sum: a key direction of length 1 beats a
                // stick at 0.6. On a tie the earlier binding stays.
                if (Math::SqrLength(v) > Math::SqrLength(best)) best = v;
            }
            if (best != state.value) {
                state.value = best;
                Deliver(action.name, {best, false});
            }
            continue;
        }
        bool held = false, pressed = false;
        for (const auto& b : action.bindings) {
            auto [h, p] = ButtonOf(b, input);
            held = held || h;
            pressed = pressed || p;
        }
        // A second binding pressed while the first is still held sends nothing, as the action is
        // already held.
        if ((held || pressed) && !state.held) Deliver(action.name, {{0, 0}, true});
        // A tap that began and ended within one frame has pressed set but held clear, so press and
        // release both go out here, in that order.
        if (!held && (state.held || pressed) && action.type == ActionType::Button)
            Deliver(action.name, {{0, 0}, false});
        state.held = held;
    }
}

void PlayerInput::Deliver(const std::string& action, const InputValue& value) {
    const std::string handler = "On" + action;
    for (auto* receiver : GetComponents<InputReceiver>()) {
        // InputReceiver is not itself a Component, so this casts across to the object's other base
        // to ask whether it is enabled.
        auto* component = dynamic_cast<Component*>(receiver);
        if (component && component->IsActiveAndEnabled()) receiver->ReceiveInput(handler, value);
    }
}
