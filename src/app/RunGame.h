#pragma once

#include <vector>

#include "engine/scene/Scene.h"

/// Runs a game on this device's real window, sound and local services, starting at the first scene of
/// the build list, until the window closes, the game quits or SIGINT or SIGTERM comes; the program's status.
int RunGame(std::vector<SceneDefinition> buildList);
