#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"

Rect Rect::Intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

Rect RectTransform::ScreenRect() const {
    return {origin_.x + rect_.x * scale_.x, origin_.y + rect_.y * scale_.y, rect_.width * scale_.x,
            rect_.height * scale_.y};
}

void RectTransform::Layout(const Rect& parentRect, Vector2 origin, Vector2 scale) {
    const Vector2 parentMin = parentRect.Min();
    const Vector2 parentSize{parentRect.width, parentRect.height};
    const Vector2 lo = parentMin + anchorMin * parentSize;
    const Vector2 hi = parentMin + anchorMax * parentSize;
    const Vector2 size = hi - lo + sizeDelta;
    const Vector2 at = lo + (hi - lo) * pivot + anchoredPosition;
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Vector3 local = Object().LocalScale();
    origin_ = origin + scale * at;
    scale_ = scale * Vector2{local.x, local.y};
}
