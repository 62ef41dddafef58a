#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"

/// A component that takes the pointers that go down on its object's graphics (or its children's).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void PointerDown(const PointerEvent&) {}
    virtual void PointerDrag(const PointerEvent&) {}
    /// `inside`: the pointer came up over the same rectangle.
    virtual void PointerUp(const PointerEvent&, bool /*inside*/) {}
    /// The mouse came over it or left it (touches never hover).
    virtual void PointerHover(bool /*over*/) {}
    /// The mouse wheel turned by `notches` while the mouse was over it.
    virtual void PointerScroll(Vector2 /*notches*/) {}
    /// Whether a pointer that goes down on it and then moves away is handed to the scroll view around it, as a
    /// list is dragged by its items.
    virtual bool LetsDragsThrough() const { return false; }
};

/// A pressable control: tints its target graphic by state, notices pointer-down and -up, and clicks when a
/// pointer that went down on it comes up over it while it is interactable.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color highlightedColor{1.25f, 1.25f, 1.25f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    Event<> onClick;
    Event<> OnPointerDown;
    Event<> OnPointerUp;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool IsPressed() const { return pressed_ > 0; }

    void PointerDown(const PointerEvent&) override;
    void PointerUp(const PointerEvent&, bool inside) override;
    void PointerHover(bool over) override { hovered_ = over; }
    bool LetsDragsThrough() const override { return true; }

protected:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    int pressed_ = 0;
    bool hovered_ = false;
};

/// A clipped viewport over a larger content rectangle, dragged by a pointer. Normalised positions run from 0
/// (left, bottom) to 1 (right, top).
class ScrollView : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    /// Canvas units that one notch of the mouse wheel scrolls.
    float scrollSensitivity = 60;

    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    void PointerDown(const PointerEvent& e) override;
    void PointerDrag(const PointerEvent& e) override;
    void PointerScroll(Vector2 notches) override;

private:
    Vector2 Range() const;
    void MoveBy(Vector2 delta);
    Vector2 last_{0, 0};
};

/// Keeps its rectangle on the screen's safe area: pop-ups and edge controls go under it.
class SafeArea : public Component {
public:
    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void OnFrame() override { Fit(); }
};

/// A thumb stick on the screen: a finger that goes down on it drags its knob up to `movementRange` canvas units
/// from the centre, and the stick's value (length at most 1) goes to the input's on-screen control `control`.
class OnScreenStick : public Component, public PointerHandler {
public:
    std::string control = "LeftStick";
    float movementRange = 100;
    Ref<RectTransform> knob;

    Vector2 Value() const { return value_; }
    void PointerDown(const PointerEvent& e) override;
    void PointerDrag(const PointerEvent& e) override;
    void PointerUp(const PointerEvent& e, bool inside) override;

protected:
    void OnDisable() override;

private:
    void MoveTo(Vector2 screen);
    Vector2 value_{0, 0};
};

/// A button on the screen held by a finger: held while the finger stays down, sent to the input's on-screen
/// control `control`.
class OnScreenButton : public Component, public PointerHandler {
public:
    std::string control = "ButtonSouth";

    /// Whether a finger holds it now.
    bool IsHeld() const { return fingers_ > 0; }
    void PointerDown(const PointerEvent& e) override;
    void PointerUp(const PointerEvent& e, bool inside) override;

protected:
    void OnDisable() override;

private:
    int fingers_ = 0;
};
