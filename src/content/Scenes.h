#pragma once

#include <vector>

#include "engine/scene/Scene.h"

namespace Content {

/// The game's build list: "Main Menu" first, each level at the index of its number.
std::vector<SceneDefinition> BuildList();

}  // namespace Content
