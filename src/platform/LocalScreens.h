#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

/// Building blocks of the screens that the local providers put up over the game.
namespace LocalScreens {

inline constexpr Color Card = Color::Rgb(0x1c2538);
inline constexpr Color Bright = Color::Rgb(0xf4f6fb);
inline constexpr Color Soft = Color::Rgb(0x98a4bf);
inline constexpr Color Quiet = Color::Rgb(0x33415e);
inline constexpr Color Warm = Color::Rgb(0xff7a1a);
inline constexpr Color Cool = Color::Rgb(0x2ad4c0);

/// An empty rectangle placed at `anchor` of its parent.
inline RectTransform& Area(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position) {
    SceneObject& object = parent.AddChild(std::move(name));
    auto& rect = object.AddComponent<RectTransform>();
    rect.Place(anchor, size, position);
    return rect;
}

/// Centred text filling its parent, less `inset`.
inline Label& Words(SceneObject& parent, std::string text, float size, Color color, float inset = 0) {
    SceneObject& object = parent.AddChild("Text");
    object.AddComponent<RectTransform>().Stretch(inset);
    auto& label = object.AddComponent<Label>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    return label;
}

}  // namespace LocalScreens
