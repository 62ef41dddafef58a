#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/SceneObject.h"

namespace Content {

/// A hint over a thumb control at the start of a level: a fingertip taps it three times, each tap rippling
/// out, under a line that says what the control does; then the hint fades and hides itself. Its animation starts
/// a few frames after the interface appears, fired once by the tap trigger. It takes no pointers.
SceneObject& TapHint(SceneObject& parent, std::string caption, Vector2 anchor, Vector2 centre, float size);

}  // namespace Content
