#pragma once

#include <memory>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Texture.h"

/// The interface's pictograms, drawn in code: white shapes on a clear ground, tinted by the image that shows them.
namespace Content::Icons {

enum class Glyph {
    Play,      ///< a triangle pointing ahead
    Upgrades,  ///< two chevrons pointing up
    Skins,     ///< a shirt
    Shop,      ///< a shopping bag
    Settings,  ///< a gear
    Power,     ///< leaving the game
    Dash,      ///< two chevrons pointing ahead
    Special,   ///< a star
    Akimbo,    ///< two bullets side by side
    Revive,    ///< a cross
    Lock,      ///< a padlock
};

/// The glyph's picture, made once and shared.
std::shared_ptr<Texture> Picture(Glyph glyph);

/// An image of the glyph in `color`, `size` across, placed like any box; it lets pointers through.
Image& Icon(SceneObject& parent, Glyph glyph, Vector2 anchor, float size, Vector2 position, Color color);

}  // namespace Content::Icons
