/*
 * Opens an SDL window with an OpenGL ES 3.0 context and translates SDL's events into the engine's
 * input. Open works in a strict order: driver choice, hints, subsystems, attributes, window,
 * context, renderer. A failing step it checks fills the error text and returns null, and the
 * destructor releases whatever was already made. PollEvents then feeds the input system and keeps
 * the screen size current, carrying finger, pad and trigger state in the handles from one call to
 * the next, and Present shows the drawn frame.
 */
#include "engine/render/Display.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <map>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"

struct Display::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // SDL's finger ids mapped to small numbers, held only while the finger is down.
    std::map<SDL_FingerID, int> fingers;
    // Keyed by joystick instance id, which removal and axis events carry. The pads are open and
    // owned here, closed on removal or in the destructor.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    // Last left and right trigger values, kept so that a crossing of the halfway point can be
    // noticed.
    float triggers[2] = {0, 0};
};

namespace {

// Scancodes name a key's physical place, so the mapping does not follow the keyboard layout.
// Letters and 1 to 9 map by offset, which requires Key to list them consecutively in the same
// order: D is 3 past A in SDL, giving Key::A + 3.
Key KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    switch (code) {
        // SDL places 0 after 9, outside the range handled above.
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        // The Android back button arrives as AC_BACK and acts as Escape.
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;
        case SDL_SCANCODE_RETURN: return Key::Enter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        default: return Key::Unknown;
    }
}

// Returns false and leaves out unset for a button with no counterpart here, such as the guide
// button, so callers must test the result before reading it.
bool PadButtonOf(Uint8 button, GamepadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
        default: return false;
    }
}

// SDL's range is -32768 to 32767, so a stick can read a hair below -1, while triggers run from 0
// to 1.
float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}

}  // namespace

Display::Display() : handles_(std::make_unique<Handles>()) {}

Display::~Display() {
    // The renderer goes first, while the context it draws with still exists; the context then goes
    // before its window. Either handle may be null when Open gave up halfway.
    renderer_.reset();
    for (auto& [id, pad] : handles_->pads) SDL_GameControllerClose(pad);
    if (handles_->context) SDL_GL_DeleteContext(handles_->context);
    if (handles_->window) SDL_DestroyWindow(handles_->window);
    // The video subsystem, and with it the graphics driver, stays loaded until the process ends: unloading the
    // driver would gain nothing, and a window opened again later reuses it.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::unique_ptr<Display> Display::Open(const DisplaySettings& settings, std::string& error) {
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    if (settings.offscreen) {
        // Override priority lets this win even when SDL_VIDEODRIVER is set in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else if (!wanted || !*wanted) {
        // Only a real desktop counts: without one, say so rather than draw into nothing.
        if (std::getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
        else if (std::getenv("DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        else {
            error =
                "Exit Zone cannot open a window: no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set).";
            return nullptr;
        }
    }
    // Stops SDL from inventing touches from the mouse and mouse events from touches, which would
    // report one press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Leaves interrupt and terminate signals to the process instead of having SDL turn them into
    // quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("Exit Zone cannot open a window: no display is available (") + SDL_GetError() + ").";
        return nullptr;
    }
    // The result is not checked because a window is usable without gamepad support.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // SDL counts loads, so this extra one outlasts each window's own. Being static, it runs once
    // per process however many displays are opened.
    static const bool driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;  // kept loaded from now on
    (void)driverHeld;
    std::unique_ptr<Display> display(new Display());
    // Attributes only affect windows and contexts created afterwards, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The bare mask means centred on display 0, the same display whose refresh rate is read below.
    const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK);
    display->handles_->window =
        SDL_CreateWindow(settings.title.c_str(), centred, centred, settings.width, settings.height, flags);
    if (!display->handles_->window) {
        error = std::string("Exit Zone cannot open a window: ") + SDL_GetError() + ".";
        return nullptr;
    }
    display->handles_->context = SDL_GL_CreateContext(display->handles_->window);
    if (!display->handles_->context) {
        error =
            std::string("Exit Zone needs OpenGL ES 3.0, which this display does not offer (") + SDL_GetError() + ").";
        return nullptr;
    }
    if (!settings.offscreen) SDL_SetWindowMinimumSize(display->handles_->window, 480, 270);
    // True only if vsync was asked for and the driver accepted it; otherwise the refresh rate says
    // nothing about pacing and framePeriod_ keeps its initial value. At 60 Hz the period becomes
    // 1/60, about 0.0167 seconds. SDL reports a rate of 0 when it is unknown.
    bool synced = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    if (synced && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        display->framePeriod_ = 1.0 / mode.refresh_rate;
    try {
        // Needs the context made above, which SDL has already made current on this thread.
        display->renderer_ = std::make_unique<::Renderer>();
    } catch (const std::exception& e) {
        error = std::string("Exit Zone cannot draw with this display's OpenGL ES: ") + e.what();
        return nullptr;
    }
    // Gives Screen a size before the first frame, without waiting for a resize event.
    display->UpdateSize();
    return display;
}

// Measured in drawable pixels, which can outnumber the window's own units on a high-density
// display.
int Display::Width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(handles_->window, &w, &h);
    return w;
}

int Display::Height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(handles_->window, &w, &h);
    return h;
}

void Display::UpdateSize() { Screen::SetSize(Width(), Height()); }

bool Display::PollEvents() {
    InputSystem& input = InputSystem::Current();
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(handles_->window, &windowW, &windowH);
    // Mouse events come in window units from the top-left, while the engine wants pixels from the
    // bottom-left. With an 800x600 window drawn at 1600x1200 both factors are 2, so a mouse at
    // (100, 50) becomes (200, 1100).
    const float sx = static_cast<float>(Width()) / static_cast<float>(std::max(windowW, 1));
    const float sy = static_cast<float>(Height()) / static_cast<float>(std::max(windowH, 1));
    auto at = [&](int x, int y) {
        return Vector2{static_cast<float>(x) * sx, static_cast<float>(Height()) - static_cast<float>(y) * sy};
    };
    // SDL gives touches as fractions of the window from the top-left: (0.25, 0.25) on 1600x1200
    // becomes (400, 900).
    auto fingerAt = [&](float x, float y) {
        return Vector2{x * static_cast<float>(Width()), (1 - y) * static_cast<float>(Height())};
    };
    // Returns the finger's number, or -1 if it is unknown and add is false. A new finger takes the
    // lowest free number: with 0 and 1 held it gets 2, and if 0 is lifted the next touch gets 0
    // again.
    auto fingerOf = [&](SDL_FingerID id, bool add) {
        auto found = handles_->fingers.find(id);
        if (found != handles_->fingers.end()) return found->second;
        if (!add) return -1;
        int free = 0;
        for (bool taken = true; taken; ++free) {
            taken = false;
            for (auto& [k, v] : handles_->fingers)
                if (v == free) taken = true;
            if (!taken) break;
        }
        return handles_->fingers[id] = free;
    };
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // The loop carries on after a quit, so events still queued are handled before false is
            // returned.
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateSize();
                // Keys released while another window has focus are not reported here, so the input
                // system is told of the loss.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.Feed(InputEvent::FocusLost());
                break;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so holding a key feeds a single KeyDown.
                if (!e.key.repeat) input.Feed(InputEvent::KeyDown(KeyOf(e.key.keysym.scancode)));
                break;
            case SDL_KEYUP: input.Feed(InputEvent::KeyUp(KeyOf(e.key.keysym.scancode))); break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.Feed(InputEvent::Mouse(InputEvent::Kind::MouseMove, at(e.motion.x, e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                MouseButton button = MouseButton::Left;
                if (e.button.button == SDL_BUTTON_RIGHT) button = MouseButton::Right;
                if (e.button.button == SDL_BUTTON_MIDDLE) button = MouseButton::Middle;
                const auto kind =
                    e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
                input.Feed(InputEvent::Mouse(kind, at(e.button.x, e.button.y), button));
                break;
            }
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                    // With reversed scrolling SDL flips the values; this turns them back, so -1 is
                    // fed as 1.
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    input.Feed(InputEvent::Wheel(
                        {flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)}));
                }
                break;
            case SDL_FINGERDOWN:
                input.Feed(InputEvent::Touch(InputEvent::Kind::TouchDown, fingerOf(e.tfinger.fingerId, true),
                                             fingerAt(e.tfinger.x, e.tfinger.y)));
                break;
            case SDL_FINGERMOTION: {
                const int finger = fingerOf(e.tfinger.fingerId, false);
                // A finger whose press was not recorded is ignored rather than given a number in
                // mid-gesture.
                if (finger >= 0)
                    input.Feed(
                        InputEvent::Touch(InputEvent::Kind::TouchMove, finger, fingerAt(e.tfinger.x, e.tfinger.y)));
                break;
            }
            case SDL_FINGERUP: {
                const int finger = fingerOf(e.tfinger.fingerId, false);
                if (finger < 0) break;
                // The number was read before this erase, which frees it for the next touch.
                handles_->fingers.erase(e.tfinger.fingerId);
                input.Feed(InputEvent::Touch(InputEvent::Kind::TouchUp, finger, fingerAt(e.tfinger.x, e.tfinger.y)));
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here which is a device index, unlike in the other controller events, so the pad
                // is stored under its instance id. SDL also sends this event for pads already
                // plugged in at start.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    handles_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto found = handles_->pads.find(e.cdevice.which);
                if (found != handles_->pads.end()) {
                    SDL_GameControllerClose(found->second);
                    handles_->pads.erase(found);
                    // An unplugged pad sends no more axis events, so a tilted stick would
                    // otherwise keep its last value.
                    input.Feed(InputEvent::Stick(GamepadStick::Left, {0, 0}));
                    input.Feed(InputEvent::Stick(GamepadStick::Right, {0, 0}));
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                GamepadButton button;
                if (!PadButtonOf(e.cbutton.button, button)) break;
                input.Feed(InputEvent::Pad(
                    e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::GamepadDown : InputEvent::Kind::GamepadUp,
                    button));
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                auto found = handles_->pads.find(e.caxis.which);
                if (found == handles_->pads.end()) break;
                SDL_GameController* pad = found->second;
                const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
                if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                    const int i = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1;
                    const float value = Axis(pad, axis);
                    // Triggers act as buttons that switch at one half. Going from 0.4 to 0.6 feeds
                    // one press, 0.6 to 0.9 feeds nothing, and dropping to exactly 0.5 feeds the
                    // release.
                    const bool was = handles_->triggers[i] > 0.5f, is = value > 0.5f;
                    handles_->triggers[i] = value;
                    if (was != is)
                        input.Feed(InputEvent::Pad(is ? InputEvent::Kind::GamepadDown : InputEvent::Kind::GamepadUp,
                                                   i == 0 ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger));
                    break;
                }
                // An axis event covers one axis, so both sticks are read afresh to feed complete
                // pairs. SDL counts down as positive, hence the negated y.
                input.Feed(InputEvent::Stick(
                    GamepadStick::Left, {Axis(pad, SDL_CONTROLLER_AXIS_LEFTX), -Axis(pad, SDL_CONTROLLER_AXIS_LEFTY)}));
                input.Feed(InputEvent::Stick(GamepadStick::Right, {Axis(pad, SDL_CONTROLLER_AXIS_RIGHTX),
                                                                   -Axis(pad, SDL_CONTROLLER_AXIS_RIGHTY)}));
                break;
            }
            default: break;
        }
    }
    return open;
}

// With vsync in force this may wait for the display's refresh.
void Display::Present() { SDL_GL_SwapWindow(handles_->window); }

// Relies on renderer_, which is set on every display that Open returns.
std::vector<std::uint8_t> Display::ReadPixels() const { return renderer_->ReadPixels(Width(), Height()); }
