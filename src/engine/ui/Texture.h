#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

/// A picture in memory, RGBA with 8 bits a channel, rows from the bottom up. The renderer uploads it again
/// whenever `version` changes.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 1;
    /// Borders in pixels (left, bottom, right, top) kept unstretched when an image is drawn sliced.
    Vector4 border{0, 0, 0, 0};
    /// Filled by the renderer when it draws into this picture, instead of from `pixels`.
    bool renderTarget = false;

    Texture() = default;
    Texture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 255) {}
};
