#pragma once

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/input/PlayerInput.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace Services {

/// The scene's input service: the player-input component on its object sends it one message per action, and
/// it keeps the sticks, the one-frame pulses of dash and special attack, the held revive, and raises the key
/// events.
class InputManager : public Component, public InputReceiver {
public:
    static Ref<InputManager> Instance();

    Vector2 moveInput{0, 0};
    Vector2 aimInput{0, 0};
    bool dashInput = false;
    bool specialAttackInput = false;
    bool reviveInput = false;

    Event<> OnAkimboPressed;
    Event<> OnTPressed;
    Event<> OnYPressed;
    Event<> OnHPressed;
    Event<> OnCPressed;
    Event<> OnKPressed;

    void OnMove(const InputValue& value);
    void OnAim(const InputValue& value);
    void OnDash(const InputValue& value);
    void OnSpecialAttack(const InputValue& value);
    void OnRevive(const InputValue& value);
    void OnAkimbo(const InputValue& value);
    void OnT(const InputValue& value);
    void OnY(const InputValue& value);
    void OnH(const InputValue& value);
    void OnC(const InputValue& value);
    void OnK(const InputValue& value);

    bool ReceiveInput(std::string_view handler, const InputValue& value) override;

protected:
    void OnCreate() override;

private:
    Routine ResetDash();
    Routine ResetSpecialAttack();
};

}  // namespace Services
