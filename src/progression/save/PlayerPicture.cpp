/*
 * Turns a downloaded picture of any size into the avatar: the whole source is resampled to a fixed
 * texture, and a square part of that texture becomes the visible rectangle. The source's
 * proportions are not kept. Pivot and pixels per unit stay at the struct's defaults.
 */
#include "progression/save/PlayerPicture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int AvatarWidth = 196;
constexpr int AvatarHeight = 209;
constexpr int AvatarSide = 196;

/// Bilinear resampling of an RGBA picture.
Bitmap Scaled(const Bitmap& source, int width, int height) {
    Bitmap out;
    out.width = width;
    out.height = height;
    // Filled with zeros first: a source with no size, or with fewer bytes than its size needs,
    // comes back as this fully transparent picture.
    out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (source.width <= 0 || source.height <= 0 ||
        source.rgba.size() < static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 4)
        return out;
    auto at = [&](int x, int y, int channel) {
        return static_cast<float>(source.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width) +
                                               static_cast<std::size_t>(x)) *
                                                  4 +
                                              static_cast<std::size_t>(channel)]);
    };
    for (int y = 0; y < height; ++y) {
        // Maps the centre of the output row to a source row. Going from 418 rows to 209, row 0
        // gives 0.5 * 418 / 209 - 0.5 = 0.5, an equal mix of source rows 0 and 1. The clamp keeps
        // enlarged pictures from reading outside the first and last rows.
        const float sy = std::clamp(
            (static_cast<float>(y) + 0.5f) * static_cast<float>(source.height) / static_cast<float>(height) - 0.5f,
            0.0f, static_cast<float>(source.height - 1));
        const int y0 = static_cast<int>(sy);
        // On the last row the neighbour is the row itself, so the read stays inside the source.
        const int y1 = std::min(y0 + 1, source.height - 1);
        const float fy = sy - static_cast<float>(y0);
        for (int x = 0; x < width; ++x) {
            const float sx = std::clamp(
                (static_cast<float>(x) + 0.5f) * static_cast<float>(source.width) / static_cast<float>(width) - 0.5f,
                0.0f, static_cast<float>(source.width - 1));
            const int x0 = static_cast<int>(sx);
            const int x1 = std::min(x0 + 1, source.width - 1);
            const float fx = sx - static_cast<float>(x0);
            for (int c = 0; c < 4; ++c) {
                const float top = at(x0, y0, c) * (1 - fx) + at(x1, y0, c) * fx;
                const float bottom = at(x0, y1, c) * (1 - fx) + at(x1, y1, c) * fx;
                const float value = top * (1 - fy) + bottom * fy;
                out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                             4 +
                         static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::lround(value));
            }
        }
    }
    return out;
}

}  // namespace

PlayerPicture PlayerPicture::AvatarFrom(const Bitmap& downloaded) {
    PlayerPicture picture;
    picture.texture = std::make_shared<const Bitmap>(Scaled(downloaded, AvatarWidth, AvatarHeight));
    // The square starts at 0, 0 and leaves 13 of the texture's 209 rows outside it.
    picture.width = AvatarSide;
    picture.height = AvatarSide;
    return picture;
}
