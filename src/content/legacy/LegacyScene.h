#pragma once

#include <vector>

#include "engine/scene/Scene.h"

namespace Content::Legacy {

/// The single-player arena: the player with its screen, the tutorial, and the rooms.
void BuildArena(Scene& scene);

/// The single-player program's build list: the arena alone.
std::vector<SceneDefinition> BuildList();

}  // namespace Content::Legacy
