#pragma once

#include "engine/base/Math.h"

/// The running device's screen: the drawable size in pixels and the part that no notch or rounded corner hides.
/// Positions on it are in pixels from the bottom-left corner, y up.
namespace Screen {

int Width();
int Height();
/// Sets the size; the window does this when it opens and on every resize. Tests start at 1280×720.
void SetSize(int width, int height);
/// The safe area as x, y, width, height in pixels: the whole screen, as no desktop window has a notch.
Vector4 SafeArea();

}  // namespace Screen
