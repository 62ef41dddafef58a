/*
 * Gathers input events and turns them once per frame into held and pressed states and a list of
 * pointer events. Feed only queues; Step, run in the Input phase, clears what lasts a single
 * frame, passes the queued events to Apply in order of arrival, then raises OnDevicesUpdated and
 * after it OnEvaluate. Held states outlast the frame until a release arrives or focus is lost.
 * Virtual buttons bypass the queue and change as soon as they are set.
 */
#include "engine/input/InputSystem.h"

#include "engine/scene/Application.h"

InputEvent InputEvent::Mouse(Kind kind, Vector2 at, MouseButton button) {
    InputEvent e{kind};
    e.position = at;
    e.mouseButton = button;
    return e;
}

InputEvent InputEvent::Touch(Kind kind, int finger, Vector2 at) {
    InputEvent e{kind};
    e.finger = finger;
    e.position = at;
    return e;
}

InputEvent InputEvent::Pad(Kind kind, GamepadButton button) {
    InputEvent e{kind};
    e.gamepadButton = button;
    return e;
}

InputEvent InputEvent::Stick(GamepadStick stick, Vector2 value) {
    InputEvent e{Kind::GamepadStickMove};
    e.stick = stick;
    // `position` doubles as the stick's deflection here and as the notches in Wheel; Apply tells
    // them apart by kind.
    e.position = value;
    return e;
}

InputEvent InputEvent::Wheel(Vector2 notches) {
    InputEvent e{Kind::MouseWheel};
    e.position = notches;
    return e;
}

InputSystem::InputSystem() { Application::Current().Phase(FramePhase::Input).Add(this, &InputSystem::Step); }

InputSystem& InputSystem::Current() { return Device::Current().Extension<InputSystem>(); }

void InputSystem::Feed(const InputEvent& event) { queued_.push_back(event); }

void InputSystem::Step() {
    keysPressed_.reset();
    mousePressed_.reset();
    padPressed_.reset();
    pointerEvents_.clear();
    wheel_ = {0, 0};
    // Cleared before the handlers run, so a virtual press made in OnDevicesUpdated is still there
    // for OnEvaluate and lasts until the next Step.
    virtualPressed_.clear();
    // Runs before this frame's events, so a pointer released in the last frame kept its mark for
    // the rest of that frame, when its Up was handled.
    for (auto it = overInterface_.begin(); it != overInterface_.end();) {
        const bool held = it->first == MousePointer ? MouseHeld(MouseButton::Left) : touches_.count(it->first) > 0;
        it = held ? std::next(it) : overInterface_.erase(it);
    }
    std::vector<InputEvent> events;
    // Takes the whole queue at once, so events fed by the handlers below wait for the next Step.
    events.swap(queued_);
    for (const InputEvent& e : events) Apply(e);
    OnDevicesUpdated.Raise();
    OnEvaluate.Raise();
}

void InputSystem::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
            // A repeated KeyDown for a held key is no new press. A key that goes down and up
            // within one frame ends up pressed but not held, so a short tap is not lost.
            if (!keysHeld_[Index(e.key)]) keysPressed_[Index(e.key)] = true;
            keysHeld_[Index(e.key)] = true;
            break;
        case K::KeyUp: keysHeld_[Index(e.key)] = false; break;
        case K::MouseDown: {
            const int b = static_cast<int>(e.mouseButton);
            mousePosition_ = e.position;
            if (!mouseHeld_[b]) mousePressed_[b] = true;
            mouseHeld_[b] = true;
            if (e.mouseButton == MouseButton::Left)
                pointerEvents_.push_back({MousePointer, PointerEvent::Phase::Down, e.position});
            break;
        }
        case K::MouseUp: {
            const int b = static_cast<int>(e.mouseButton);
            mousePosition_ = e.position;
            // A release without a known press makes no Up. After lost focus the pointer has
            // already had its Cancel, and a late release must not end it twice.
            const bool was = mouseHeld_[b];
            mouseHeld_[b] = false;
            if (e.mouseButton == MouseButton::Left && was)
                pointerEvents_.push_back({MousePointer, PointerEvent::Phase::Up, e.position});
            break;
        }
        case K::MouseMove:
            mousePosition_ = e.position;
            pointerEvents_.push_back({MousePointer, PointerEvent::Phase::Move, e.position});
            break;
        case K::TouchDown:
            touches_[e.finger] = e.position;
            pointerEvents_.push_back({e.finger, PointerEvent::Phase::Down, e.position});
            break;
        case K::TouchMove:
            // Fingers that are not down are ignored, among them those cancelled when focus was
            // lost; the release below does the same through the count that erase returns.
            if (!touches_.count(e.finger)) break;
            touches_[e.finger] = e.position;
            pointerEvents_.push_back({e.finger, PointerEvent::Phase::Move, e.position});
            break;
        case K::TouchUp:
            if (!touches_.erase(e.finger)) break;
            pointerEvents_.push_back({e.finger, PointerEvent::Phase::Up, e.position});
            break;
        case K::GamepadDown: {
            const int b = static_cast<int>(e.gamepadButton);
            if (!padHeld_[b]) padPressed_[b] = true;
            padHeld_[b] = true;
            break;
        }
        case K::GamepadUp: padHeld_[static_cast<int>(e.gamepadButton)] = false; break;
        case K::GamepadStickMove: sticks_[static_cast<int>(e.stick)] = e.position; break;
        // Several wheel events in one frame add up.
        case K::MouseWheel: wheel_ += e.position; break;
        case K::FocusLost: ReleaseEverything(); break;
    }
}

// Releases that happen without focus may not arrive, which would leave keys and buttons stuck.
// Pointers end with Cancel instead of Up, so that a handler can tell this from a real release.
// Each Cancel is queued before the state it reads is cleared. Presses already noted in this frame
// stay.
void InputSystem::ReleaseEverything() {
    keysHeld_.reset();
    padHeld_.reset();
    sticks_[0] = sticks_[1] = {0, 0};
    if (mouseHeld_[static_cast<int>(MouseButton::Left)])
        pointerEvents_.push_back({MousePointer, PointerEvent::Phase::Cancel, mousePosition_});
    mouseHeld_.reset();
    for (const auto& [finger, at] : touches_) pointerEvents_.push_back({finger, PointerEvent::Phase::Cancel, at});
    touches_.clear();
    for (auto& [name, value] : virtualSticks_) value = {0, 0};
    for (auto& [name, held] : virtualHeld_) held = false;
}

Vector2 InputSystem::StickValue(GamepadStick stick) const {
    constexpr float DeadZone = 0.15f;
    Vector2 v = sticks_[static_cast<int>(stick)];
    const float length = Math::Length(v);
    if (length < DeadZone) return {0, 0};
    // Rescales what lies beyond the dead zone to run from 0 to 1, so the value does not jump at
    // its edge: a length of 0.575 gives 0.5. The cap holds corners such as (1, 1) to length 1.
    const float scaled = std::min(1.0f, (length - DeadZone) / (1 - DeadZone));
    return v / length * scaled;
}

void InputSystem::SetPointerOverInterface(int id, bool over) { overInterface_[id] = over; }

bool InputSystem::PointerOverInterface(int id) const {
    // Looks the id up without adding it; an unknown pointer counts as not over the interface.
    auto found = overInterface_.find(id);
    return found != overInterface_.end() && found->second;
}

Vector2 InputSystem::VirtualStick(const std::string& name) const {
    auto found = virtualSticks_.find(name);
    return found == virtualSticks_.end() ? Vector2{0, 0} : found->second;
}

void InputSystem::SetVirtualButton(const std::string& name, bool held) {
    // Has to look at the old state before the next line replaces it. Setting a held button again
    // is no new press, and releasing it leaves this frame's press in place.
    if (held && !VirtualButtonHeld(name)) virtualPressed_[name] = true;
    virtualHeld_[name] = held;
}

bool InputSystem::VirtualButtonHeld(const std::string& name) const {
    auto found = virtualHeld_.find(name);
    return found != virtualHeld_.end() && found->second;
}

// An entry exists only for a press since the last clearing, so its presence is the answer.
bool InputSystem::VirtualButtonPressed(const std::string& name) const { return virtualPressed_.count(name) > 0; }
