#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

/// Lines and wire shapes that components draw for a developer who selects them. The game never shows
/// them; tools and tests read them back.
class EditorAids {
public:
    struct Line {
        Vector3 from, to;
        Color color;
    };
    struct Sphere {
        Vector3 centre;
        float radius;
        Color color;
    };

    void DrawLine(Vector3 from, Vector3 to, Color color) { lines_.push_back({from, to, color}); }
    void DrawRay(Vector3 from, Vector3 direction, Color color) { DrawLine(from, from + direction, color); }
    void DrawWireSphere(Vector3 centre, float radius, Color color) { spheres_.push_back({centre, radius, color}); }

    const std::vector<Line>& Lines() const { return lines_; }
    const std::vector<Sphere>& Spheres() const { return spheres_; }

private:
    std::vector<Line> lines_;
    std::vector<Sphere> spheres_;
};
