#pragma once

#include <memory>

#include "engine/input/PlayerInput.h"

namespace Content {

/// The game's eleven actions with their keys, mouse, gamepad and on-screen controls. The on-screen controls are
/// named "LeftStick", "RightStick", "Dash", "Special", "Akimbo" and "Revive".
std::shared_ptr<const InputActionAsset> PlayerActions();

}  // namespace Content
