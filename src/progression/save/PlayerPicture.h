#pragma once

#include <memory>

#include "platform/Bitmap.h"

/// The player's account picture as the interface shows it: a rectangle of a texture with its pivot.
struct PlayerPicture {
    std::shared_ptr<const Bitmap> texture;
    int x = 0, y = 0, width = 0, height = 0;  ///< the rectangle, from the texture's lower-left corner
    float pivotX = 0.5f, pivotY = 0.5f;
    float pixelsPerUnit = 100;

    /// The picture scaled to the avatar texture (196 by 209) with the 196-pixel square at its lower left.
    static PlayerPicture AvatarFrom(const Bitmap& downloaded);
};
