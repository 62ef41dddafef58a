#pragma once

#include "engine/scene/Scene.h"

namespace Content {

/// The name and health bar that floats over a team-mate's character.
const Template& OverheadBar();

}  // namespace Content
