#pragma once

#include "engine/scene/Scene.h"

namespace Content {

/// What the local player sees over a level: both thumb sticks, the akimbo, special-attack, dash and revive
/// buttons with their keys, the dash charges, the health bar, the quit button and the second-chance panel.
const Template& InGameInterface();

/// The level's interface: a canvas with its safe area, the manager that builds `InGameInterface` there once
/// the local player's character spawns, and the toast service.
void LevelInterface(Scene& scene);

}  // namespace Content
