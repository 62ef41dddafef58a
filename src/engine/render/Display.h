#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Renderer;

struct DisplaySettings {
    std::string title = "Exit Zone";
    int width = 1280;
    int height = 720;
    /// Draws without a window on the screen (tests): the pixels can still be read back.
    bool offscreen = false;
    bool vsync = true;
};

/// The window with its OpenGL ES 3.0 context and the renderer that draws into it. It turns the window's
/// events into the running device's input and screen size.
class Display {
public:
    /// Opens the window, or returns nullptr with one sentence in `error` (no display, no OpenGL ES 3.0).
    static std::unique_ptr<Display> Open(const DisplaySettings& settings, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    /// Hands every pending window event to the running device; false once the window has been closed.
    bool PollEvents();
    /// Shows the frame just drawn.
    void Present();
    /// Seconds a frame should take: the display's refresh with vertical sync, else 1/60.
    double FramePeriod() const { return framePeriod_; }
    ::Renderer& Renderer() { return *renderer_; }
    int Width() const;
    int Height() const;
    /// The last frame's pixels, RGBA, rows from the bottom up.
    std::vector<std::uint8_t> ReadPixels() const;

private:
    struct Handles;
    Display();
    void UpdateSize();

    std::unique_ptr<Handles> handles_;
    std::unique_ptr<::Renderer> renderer_;
    double framePeriod_ = 1.0 / 60;
};
