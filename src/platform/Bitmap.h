#pragma once

#include <cstdint>
#include <vector>

/// A decoded picture: rows from the top, four bytes a pixel (red, green, blue, alpha).
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};
