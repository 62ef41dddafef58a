#pragma once

#include <functional>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

/// The interface's building blocks, in the game's one style.
namespace Content::Styles {

/// An empty rectangle placed at `anchor` of its parent.
RectTransform& Box(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position = {0, 0});
/// A rounded panel.
Image& Panel(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position = {0, 0},
             Color color = Color::Rgb(0x1c2538, 0.94f), float radius = 28);
/// Text filling its parent's rectangle, less `inset`.
Label& Text(SceneObject& parent, std::string text, float size, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter, float inset = 0);
/// A large rounded button with a label that clicks with the interface's sound.
Button& MenuButton(SceneObject& parent, std::string name, std::string text, Vector2 anchor, Vector2 size,
                   Vector2 position, Color color, std::function<void()> onClick);
/// A screen's canvas with its safe area, which it returns: the toasts and every control go inside it.
SceneObject& ScreenCanvas(Scene& scene, SceneObject** canvas = nullptr);
/// A full-screen dimmer that takes every pointer: what lies under it cannot be pressed. Put windows in the
/// safe area, so that the toasts, made there later, show over them.
Image& Blocker(SceneObject& parent);

}  // namespace Content::Styles
