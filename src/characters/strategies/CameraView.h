#pragma once

#include "engine/base/Math.h"

namespace Character::Strategies {

/// The active camera's forward and right, flat on the ground and of unit length. Without an active camera
/// they stay as they were, and the answer is false.
bool TakeFlatCameraAxes(Vector3& forward, Vector3& right);

/// A stick turned into a flat direction of the view whose flat axes are given: of unit length or zero.
/// Any deflection counts in full.
Vector3 ViewDirection(Vector2 stick, Vector3 forward, Vector3 right);

}  // namespace Character::Strategies
