#pragma once

#include <memory>
#include <string>

#include "engine/render/Display.h"
#include "support/TestApp.h"

/// An offscreen window of `width`×`height` whose renderer draws each frame of `t` while `owner` lives; empty,
/// with the reason in `error`, where no OpenGL ES 3.0 context can be made.
std::unique_ptr<Display> OpenOffscreen(TestApp& t, const Tracked& owner, int width, int height, std::string& error);
