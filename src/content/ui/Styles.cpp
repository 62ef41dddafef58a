/*
 * Builds the interface's common pieces in layers: Box adds a placed child, Panel gives it an
 * Image, and MenuButton adds a Text and a Button to a Panel. Each returns a reference to the
 * component it made, so callers can adjust it further. ScreenCanvas makes the root that a scene's
 * interface hangs from.
 */
#include "content/ui/Styles.h"

#include "content/ui/Palette.h"
#include "core/audio/AudioManager.h"
#include "engine/ui/Canvas.h"

namespace Content::Styles {

RectTransform& Box(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position) {
    SceneObject& object = parent.AddChild(std::move(name));
    auto& rect = object.AddComponent<RectTransform>();
    rect.Place(anchor, size, position);
    return rect;
}

Image& Panel(SceneObject& parent, std::string name, Vector2 anchor, Vector2 size, Vector2 position, Color color,
             float radius) {
    RectTransform& rect = Box(parent, std::move(name), anchor, size, position);
    auto& image = rect.Object().AddComponent<Image>();
    image.color = color;
    image.cornerRadius = radius;
    return image;
}

// The label gets its own child stretched over the parent, so alignment and inset work against the
// parent's area.
Label& Text(SceneObject& parent, std::string text, float size, Color color, TextAnchor alignment, float inset) {
    SceneObject& object = parent.AddChild("Text");
    object.AddComponent<RectTransform>().Stretch(inset);
    auto& label = object.AddComponent<Label>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    label.alignment = alignment;
    return label;
}

Button& MenuButton(SceneObject& parent, std::string name, std::string text, Vector2 anchor, Vector2 size,
                   Vector2 position, Color color, std::function<void()> onClick) {
    // A radius of half the height rounds the ends fully; an 84 by 84 button becomes a circle.
    Image& face = Panel(parent, std::move(name), anchor, size, position, color, size.y * 0.5f);
    SceneObject& object = face.Object();
    Text(object, std::move(text), size.y * 0.42f, Palette::Text);
    auto& button = object.AddComponent<Button>();
    button.targetGraphic = &face;
    // Added before the caller's handler; without an audio manager the click is just silent.
    button.onClick.Add(&button, [] {
        if (auto audio = Managers::AudioManager::Instance()) audio->PlayClickSound();
    });
    // Callers may pass nullptr and attach their own action to the returned button later.
    if (onClick) button.onClick.Add(&button, std::move(onClick));
    return button;
}

// Returns the safe area rather than the canvas, so what callers add stays within it; pass `canvas`
// to get the root too.
SceneObject& ScreenCanvas(Scene& scene, SceneObject** canvas) {
    SceneObject& root = scene.AddObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    SceneObject& safe = root.AddChild("Safe Area");
    safe.AddComponent<RectTransform>().Stretch();
    safe.AddComponent<SafeArea>();
    if (canvas) *canvas = &root;
    return safe;
}

// The image's raycastTarget is left at its default; a caller that wants pointers to reach what
// lies beneath turns it off on the returned image.
Image& Blocker(SceneObject& parent) {
    SceneObject& object = parent.AddChild("Blocker");
    // Windows live in the safe area, under the toasts; the dimmer reaches past its edges, over a phone's notch.
    object.AddComponent<RectTransform>().Stretch(-400);
    auto& image = object.AddComponent<Image>();
    image.color = Palette::Dim;
    return image;
}

}  // namespace Content::Styles
