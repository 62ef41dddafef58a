#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

/// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    Rect Intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

/// An interface rectangle placed against its parent's: anchors as fractions of the parent, a pivot as a fraction
/// of itself, the pivot's offset from the anchors and the size beyond the anchors' span, all in canvas units
/// (a 1920×1080 reference, y up). The object's local scale scales it about its pivot.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    /// Fills the parent, less `inset` on every side.
    void Stretch(float inset = 0);
    /// Anchors and pivot at one point of the parent, with a fixed size.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {0, 0});

    /// Its rectangle in its own units, relative to the pivot, as last laid out.
    const Rect& LocalRect() const { return rect_; }
    /// Its rectangle on the screen in pixels, as last laid out.
    Rect ScreenRect() const;
    /// Screen pixels per unit of this rectangle, as last laid out.
    Vector2 ScreenScale() const { return scale_; }
    /// Lays out this rectangle in a parent whose rectangle, pivot-relative, maps to the screen by `origin` +
    /// `scale` × point.
    void Layout(const Rect& parentRect, Vector2 origin, Vector2 scale);
    Vector2 ScreenOrigin() const { return origin_; }

private:
    Rect rect_;
    Vector2 origin_{0, 0};
    Vector2 scale_{1, 1};
};
