/*
 * Turns named input messages into state that other code polls and events it subscribes to.
 * ReceiveInput looks the name up in a table and calls the matching handler. Movement, aim and
 * revive hold their latest value, dash and special attack are flags that last until the end of the
 * frame, and the remaining handlers raise events.
 */
#include "core/input/InputManager.h"

#include <array>
#include <utility>

#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"

namespace Services {

Ref<InputManager> InputManager::Instance() { return InstanceSlot<InputManager>(); }

void InputManager::OnCreate() {
    if (!ClaimInstance(*this)) return;
}

bool InputManager::ReceiveInput(std::string_view handler, const InputValue& value) {
    using Handler = void (InputManager::*)(const InputValue&);
    // The count must match the list: a larger one would leave entries with an empty name and a
    // null method.
    static const std::array<std::pair<std::string_view, Handler>, 11> handlers{{
        {"OnMove", &InputManager::OnMove},
        {"OnAim", &InputManager::OnAim},
        {"OnDash", &InputManager::OnDash},
        {"OnSpecialAttack", &InputManager::OnSpecialAttack},
        {"OnRevive", &InputManager::OnRevive},
        {"OnAkimbo", &InputManager::OnAkimbo},
        {"OnT", &InputManager::OnT},
        {"OnY", &InputManager::OnY},
        {"OnH", &InputManager::OnH},
        {"OnC", &InputManager::OnC},
        {"OnK", &InputManager::OnK},
    }};
    for (const auto& [name, method] : handlers)
        if (name == handler) {
            (this->*method)(value);
            // True means the name was known, even if the handler ignored the value, as OnDash does
            // on release.
            return true;
        }
    return false;
}

void InputManager::OnMove(const InputValue& value) { moveInput = value.vector; }
void InputManager::OnAim(const InputValue& value) { aimInput = value.vector; }

void InputManager::OnDash(const InputValue& value) {
    if (!value.pressed) return;
    dashInput = true;
    // The routine clears the flag, so one press is seen for one frame however long the button is
    // held.
    StartRoutine(ResetDash());
}

void InputManager::OnSpecialAttack(const InputValue& value) {
    if (!value.pressed) return;
    specialAttackInput = true;
    StartRoutine(ResetSpecialAttack());
}

// Follows the button both ways, so it stays true while held, unlike the one-frame flags.
void InputManager::OnRevive(const InputValue& value) { reviveInput = value.pressed; }

void InputManager::OnAkimbo(const InputValue&) { OnAkimboPressed.Raise(); }

void InputManager::OnT(const InputValue& value) {
    if (!value.pressed) return;
    Log::Info("T Pressed");
    OnTPressed.Raise();
}

void InputManager::OnY(const InputValue& value) {
    if (!value.pressed) return;
    Log::Info("Y Pressed");
    OnYPressed.Raise();
}

void InputManager::OnH(const InputValue& value) {
    if (!value.pressed) return;
    Log::Info("H Pressed");
    OnHPressed.Raise();
}

void InputManager::OnC(const InputValue& value) {
    if (!value.pressed) return;
    Log::Info("C Pressed");
    OnCPressed.Raise();
}

void InputManager::OnK(const InputValue& value) {
    if (!value.pressed) return;
    Log::Info("K Pressed");
    OnKPressed.Raise();
}

Routine InputManager::ResetDash() {
    // Waiting for the end of the frame leaves the flag up for code that polls later in the same
    // frame; clearing it at once would hide the press.
    co_await Wait::EndOfFrame();
    dashInput = false;
}

Routine InputManager::ResetSpecialAttack() {
    co_await Wait::EndOfFrame();
    specialAttackInput = false;
}

}  // namespace Services
