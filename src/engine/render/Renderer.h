#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"

struct Texture;
class Camera;

/// Draws the running device's scene from its main camera, then its screen effects, then its interface, into
/// the current OpenGL ES 3.0 context. It reads the components after the frame and changes none.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame into the window's framebuffer of that size.
    void Render(int width, int height);
    /// Draws the scene as `camera` sees it into `target` (a picture the interface can show).
    void RenderToTexture(const Camera& camera, const std::shared_ptr<Texture>& target);
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

    struct Stats {
        int drawn = 0;
        int culled = 0;
        int drawCalls = 0;
    };
    const Stats& LastStats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};
