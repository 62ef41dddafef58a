/*
 * Keeps the drawable size as an extension of the current device, so each device has its own.
 */
#include "engine/input/Screen.h"

#include "engine/base/Device.h"

namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
};
ScreenState& State() { return Device::Current().Extension<ScreenState>(); }
}  // namespace

namespace Screen {

int Width() { return State().width; }
int Height() { return State().height; }

void SetSize(int width, int height) {
    auto& s = State();
    // Zero or less becomes 1, keeping both dimensions positive.
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
}

Vector4 SafeArea() { return {0, 0, static_cast<float>(State().width), static_cast<float>(State().height)}; }

}  // namespace Screen
