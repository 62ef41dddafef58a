/*
 * Declares the call that builds the main menu into a scene.
 */
#pragma once

#include "engine/scene/Scene.h"

namespace Content {

void BuildMainMenu(Scene& scene);

}  // namespace Content
