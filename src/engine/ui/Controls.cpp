/*
 * Turns pointer events into button clicks, scrolled content and virtual input, and fits a
 * rectangle to the safe area. Handlers keep a little state between down, drag and up, and
 * disabling a button or on-screen control resets it so that nothing stays held. Screen distances
 * are divided by the rectangle's screen scale before they move anything, since anchored positions
 * are in canvas units.
 */
#include "engine/ui/Controls.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/scene/SceneObject.h"

// Button.

void Button::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::PointerDown(const PointerEvent&) {
    if (!interactable) return;
    // A count rather than a flag, so with two pointers down the button stays pressed until both
    // are up.
    ++pressed_;
    OnPointerDown.Raise();
}

void Button::PointerUp(const PointerEvent&, bool inside) {
    // The count is 0 when the press came while not interactable or OnDisable cleared it; such a
    // release raises neither event.
    if (pressed_ == 0) return;
    --pressed_;
    OnPointerUp.Raise();  // a press that was noticed is let go, also when the button was turned off meanwhile
    if (inside && interactable) onClick.Raise();
}

void Button::OnLateFrame() {
    if (!targetGraphic) return;
    // Written each late frame, so a tint set elsewhere on this graphic does not last. Disabled
    // wins over pressed, and pressed over hovered.
    targetGraphic->tint = !interactable  ? disabledColor
                          : pressed_ > 0 ? pressedColor
                          : hovered_     ? highlightedColor
                                         : normalColor;
}

void Button::OnDisable() {
    pressed_ = 0;
    hovered_ = false;
}

// Scroll view.

Vector2 ScrollView::Range() const {
    // Content 1000 high in a viewport 400 high can move by 600; content smaller than the viewport
    // gives 0, not a negative range.
    auto* viewport = GetComponent<RectTransform>();
    if (!content || !viewport) return {0, 0};
    return {std::max(0.0f, content->LocalRect().width - viewport->LocalRect().width),
            std::max(0.0f, content->LocalRect().height - viewport->LocalRect().height)};
}

// The content is anchored at the viewport's top-left: x runs from 0 to -range, y from 0 to +range.
void ScrollView::SetHorizontalNormalizedPosition(float value) {
    if (content) content->anchoredPosition.x = -Math::Clamp01(value) * Range().x;
}

float ScrollView::VerticalNormalizedPosition() const {
    // With a range of 600, y = 150 reads as 0.75. Content that fits reads as 1, the top, which
    // also avoids dividing by zero.
    const float range = Range().y;
    return !content || range <= 0 ? 1 : 1 - Math::Clamp01(content->anchoredPosition.y / range);
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    if (content) content->anchoredPosition.y = (1 - Math::Clamp01(value)) * Range().y;
}

void ScrollView::PointerDown(const PointerEvent& e) { last_ = e.position; }

void ScrollView::PointerDrag(const PointerEvent& e) {
    auto* viewport = GetComponent<RectTransform>();
    if (!content || !viewport) return;
    const Vector2 scale = viewport->ScreenScale();
    // At a scale of 2, a drag of 30 pixels moves the content by 15 units. The lower bound keeps a
    // zero scale from dividing by zero.
    const Vector2 delta = (e.position - last_) / Vector2{std::max(scale.x, 1e-6f), std::max(scale.y, 1e-6f)};
    last_ = e.position;
    MoveBy(delta);
}

// Turning the wheel away shows what lies above, or on a list that only runs sideways what lies to the left.
void ScrollView::PointerScroll(Vector2 notches) {
    // With a sensitivity of 60, one notch away takes 60 off y, towards the top at 0; on a sideways
    // list it adds 60 to x, towards the left end at 0.
    const Vector2 delta = vertical ? Vector2{-notches.x, -notches.y} : Vector2{notches.y - notches.x, 0};
    MoveBy(delta * scrollSensitivity);
}

void ScrollView::MoveBy(Vector2 delta) {
    if (!content) return;
    const Vector2 range = Range();
    if (horizontal) content->anchoredPosition.x = std::clamp(content->anchoredPosition.x + delta.x, -range.x, 0.0f);
    if (vertical) content->anchoredPosition.y = std::clamp(content->anchoredPosition.y + delta.y, 0.0f, range.y);
}

// Safe area.

void SafeArea::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Vector4 area = Screen::SafeArea();
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // Anchors are fractions of the screen: an area from x = 100, 1800 wide, on a screen 2000 wide
    // gives 0.05 to 0.95. The zero size and position below then make the rectangle fill exactly
    // that span.
    rt->anchorMin = Vector2{area.x, area.y} / screen;
    rt->anchorMax = Vector2{area.x + area.z, area.y + area.w} / screen;
    rt->sizeDelta = {0, 0};
    rt->anchoredPosition = {0, 0};
}

// On-screen stick.

void OnScreenStick::PointerDown(const PointerEvent& e) { MoveTo(e.position); }
void OnScreenStick::PointerDrag(const PointerEvent& e) { MoveTo(e.position); }

void OnScreenStick::PointerUp(const PointerEvent&, bool) {
    value_ = {0, 0};
    if (knob) knob->anchoredPosition = {0, 0};
    InputSystem::Current().SetVirtualStick(control, value_);
}

void OnScreenStick::MoveTo(Vector2 screen) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Vector2 scale = rt->ScreenScale();
    Vector2 offset = (screen - rt->ScreenRect().Center()) / Vector2{std::max(scale.x, 1e-6f), std::max(scale.y, 1e-6f)};
    // Limits the length, not each axis, so the direction is kept: a pull of 150 units with a range
    // of 100 puts the knob at 100 and gives a value of length 1.
    offset = Math::ClampLength(offset, movementRange);
    if (knob) knob->anchoredPosition = offset;
    value_ = movementRange > 0 ? offset / movementRange : Vector2{0, 0};
    InputSystem::Current().SetVirtualStick(control, value_);
}

// Goes through the release path, so the knob and the virtual stick return to the centre even if
// the finger is still down.
void OnScreenStick::OnDisable() { PointerUp({}, false); }

// On-screen button.

void OnScreenButton::PointerDown(const PointerEvent&) {
    ++fingers_;
    InputSystem::Current().SetVirtualButton(control, true);
}

void OnScreenButton::PointerUp(const PointerEvent&, bool) {
    // Stops at 0, since a finger's release may still arrive after OnDisable has cleared the count.
    fingers_ = std::max(0, fingers_ - 1);
    if (fingers_ == 0) InputSystem::Current().SetVirtualButton(control, false);
}

void OnScreenButton::OnDisable() {
    fingers_ = 0;
    InputSystem::Current().SetVirtualButton(control, false);
}
