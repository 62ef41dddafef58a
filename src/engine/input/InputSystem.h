#pragma once

#include <bitset>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Tracked.h"
#include "engine/input/Keys.h"

/// One input happening as the window (or a test) reports it. Positions are screen pixels from the bottom-left.
struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        MouseMove,
        TouchDown,
        TouchMove,
        TouchUp,
        GamepadDown,
        GamepadUp,
        GamepadStickMove,
        MouseWheel,
        FocusLost
    };
    Kind kind = Kind::KeyDown;
    Key key = Key::Unknown;
    MouseButton mouseButton = MouseButton::Left;
    GamepadButton gamepadButton = GamepadButton::South;
    GamepadStick stick = GamepadStick::Left;
    int finger = 0;          ///< which touch, for the touch kinds
    Vector2 position{0, 0};  ///< the pointer's position, the stick's value or the wheel's turn (y up)

    static InputEvent KeyDown(Key key) { return {Kind::KeyDown, key}; }
    static InputEvent KeyUp(Key key) { return {Kind::KeyUp, key}; }
    static InputEvent Mouse(Kind kind, Vector2 at, MouseButton button = MouseButton::Left);
    static InputEvent Touch(Kind kind, int finger, Vector2 at);
    static InputEvent Pad(Kind kind, GamepadButton button);
    static InputEvent Stick(GamepadStick stick, Vector2 value);
    /// The wheel turned by `notches`, y away from the player.
    static InputEvent Wheel(Vector2 notches);
    static InputEvent FocusLost() { return {Kind::FocusLost}; }
};

/// A pointer going down, moving or coming up: the left mouse button or one finger. Cancel lets go of it without
/// it having come up anywhere, as when the window loses the focus.
struct PointerEvent {
    enum class Phase { Down, Move, Up, Cancel };
    int id = 0;
    Phase phase = Phase::Down;
    Vector2 position{0, 0};
};

/// The running device's input: what is held, what was pressed this frame, the pointers, the gamepad and the
/// on-screen controls. Events fed in are applied at the start of the next frame's input step; then the
/// interface takes the pointers (OnDevicesUpdated) and the player inputs turn the state into action messages
/// (OnEvaluate).
class InputSystem : public Tracked {
public:
    static constexpr int MousePointer = -1;

    InputSystem();
    static InputSystem& Current();

    /// Queues an event for the next input step. Main thread only.
    void Feed(const InputEvent& event);

    bool KeyHeld(Key key) const { return keysHeld_[Index(key)]; }
    bool KeyPressed(Key key) const { return keysPressed_[Index(key)]; }
    bool MouseHeld(MouseButton button) const { return mouseHeld_[static_cast<int>(button)]; }
    bool MousePressed(MouseButton button) const { return mousePressed_[static_cast<int>(button)]; }
    Vector2 MousePosition() const { return mousePosition_; }
    /// How far the wheel turned during this frame, in notches.
    Vector2 MouseWheel() const { return wheel_; }
    bool GamepadHeld(GamepadButton button) const { return padHeld_[static_cast<int>(button)]; }
    bool GamepadPressed(GamepadButton button) const { return padPressed_[static_cast<int>(button)]; }
    /// The stick's value with a dead zone, length at most 1.
    Vector2 StickValue(GamepadStick stick) const;

    /// This frame's pointer events, in the order they happened.
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents_; }
    /// Marks a held pointer as taken by the interface, so that it does not also aim.
    void SetPointerOverInterface(int id, bool over);
    bool PointerOverInterface(int id) const;

    /// On-screen controls, by the names the bindings use.
    void SetVirtualStick(const std::string& name, Vector2 value) { virtualSticks_[name] = value; }
    Vector2 VirtualStick(const std::string& name) const;
    void SetVirtualButton(const std::string& name, bool held);
    bool VirtualButtonHeld(const std::string& name) const;
    bool VirtualButtonPressed(const std::string& name) const;

    /// After the devices' state is up to date: the interface routes the pointers here.
    Event<> OnDevicesUpdated;
    /// After the interface: the player inputs deliver their actions here.
    Event<> OnEvaluate;

private:
    static int Index(Key key) { return static_cast<int>(key); }
    void Step();
    void Apply(const InputEvent& event);
    void ReleaseEverything();

    std::vector<InputEvent> queued_;
    std::bitset<static_cast<int>(Key::Count)> keysHeld_, keysPressed_;
    std::bitset<static_cast<int>(MouseButton::Count)> mouseHeld_, mousePressed_;
    std::bitset<static_cast<int>(GamepadButton::Count)> padHeld_, padPressed_;
    Vector2 sticks_[2]{{0, 0}, {0, 0}};
    Vector2 mousePosition_{0, 0};
    Vector2 wheel_{0, 0};
    std::map<int, Vector2> touches_;
    std::vector<PointerEvent> pointerEvents_;
    std::map<int, bool> overInterface_;
    std::map<std::string, Vector2> virtualSticks_;
    std::map<std::string, bool> virtualHeld_;
    std::map<std::string, bool> virtualPressed_;
};
