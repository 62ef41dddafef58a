/*
 * Builds one read-only table that ties each named action to its controls, and hands that same
 * table to every caller.
 */
#include "content/input/PlayerActions.h"

namespace Content {

std::shared_ptr<const InputActionAsset> PlayerActions() {
    using B = InputBinding;
    // Built on the first call. Directions takes its keys in the order up, down, left, right, as
    // the arrow keys under "Aim" show. Action names and on-screen control names are separate:
    // "SpecialAttack" listens to the control "Special". The single-letter actions have a key and
    // nothing else, so they cannot be triggered from a gamepad or touch screen.
    static const auto actions = std::make_shared<const InputActionAsset>(InputActionAsset{{
        {"Move",
         ActionType::Value,
         {B::Directions(Key::W, Key::S, Key::A, Key::D), B::Of(GamepadStick::Left), B::OnScreenStick("LeftStick")}},
        {"Aim",
         ActionType::Value,
         {B::Directions(Key::Up, Key::Down, Key::Left, Key::Right), B::TowardPointer(), B::Of(GamepadStick::Right),
          B::OnScreenStick("RightStick")}},
        {"Dash", ActionType::Press, {B::Of(Key::Space), B::Of(GamepadButton::South), B::OnScreenButton("Dash")}},
        {"SpecialAttack",
         ActionType::Press,
         {B::Of(Key::LeftShift), B::Of(GamepadButton::RightShoulder), B::Of(GamepadButton::RightTrigger),
          B::OnScreenButton("Special")}},
        {"Revive", ActionType::Button, {B::Of(Key::E), B::Of(GamepadButton::West), B::OnScreenButton("Revive")}},
        {"Akimbo",
         ActionType::Press,
         {B::Of(Key::Q), B::Of(GamepadButton::LeftShoulder), B::Of(GamepadButton::LeftTrigger),
          B::OnScreenButton("Akimbo")}},
        {"T", ActionType::Press, {B::Of(Key::T)}},
        {"Y", ActionType::Press, {B::Of(Key::Y)}},
        {"H", ActionType::Press, {B::Of(Key::H)}},
        {"C", ActionType::Press, {B::Of(Key::C)}},
        {"K", ActionType::Press, {B::Of(Key::K)}},
    }});
    return actions;
}

}  // namespace Content
