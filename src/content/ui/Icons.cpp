/*
 * Each pictogram is a yes-or-no test of whether a point lies inside it. Small builders make discs,
 * rings, boxes and polygons, and others join, cut or turn them, so a glyph is one nested function.
 * Picture looks the glyph up in a cache, and on a miss ShapeOf builds the function and Rasterise
 * samples it into a texture's alpha. Icon puts that shared texture on an Image, whose own colour
 * tints it.
 */
#include "content/ui/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "content/ui/Styles.h"

namespace Content::Icons {

namespace {

/// A shape on the square from (-1, -1) to (1, 1), y up: whether a point lies inside.
using Shape = std::function<bool(float x, float y)>;

Shape Disc(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) <= r; };
}

Shape Ring(float cx, float cy, float outer, float inner) {
    return [=](float x, float y) {
        const float d = std::hypot(x - cx, y - cy);
        return d <= outer && d >= inner;
    };
}

/// A box with rounded corners, from its centre and half size.
Shape Box(float cx, float cy, float hw, float hh, float radius = 0) {
    return [=](float x, float y) {
        // Measures from an inner box shrunk by the radius, then allows the radius back. With half
        // sizes 0.5 and radius 0.1, the point (0.5, 0.5) gives 0.1 and 0.1, a distance of 0.141,
        // so the corner is cut off, while (0.49, 0) gives 0.09 and is inside.
        const float qx = std::abs(x - cx) - (hw - radius), qy = std::abs(y - cy) - (hh - radius);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) <= radius;
    };
}

/// Any simple polygon, by the even-odd rule.
Shape Polygon(std::vector<Vector2> corners) {
    return [corners = std::move(corners)](float x, float y) {
        bool inside = false;
        // j trails i by one and starts at the last corner, which closes the outline.
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vector2 a = corners[i], b = corners[j];
            // Counts the edges crossed on the way towards +x; an odd count means inside. The
            // strict test on both ends counts a corner shared by two edges once and skips level
            // edges, so the division never meets zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside;
    };
}

/// A chevron pointing along +y, its tip at `tip`, arms `span` wide and `thickness` thick.
Shape ChevronUp(float tip, float span, float thickness) {
    // Thickness is measured straight down, not across the arm. A tip of 0.9, span 0.8 and
    // thickness 0.38 give a drop of 0.6, so the arm ends run from 0.3 to -0.08.
    const float drop = span * 0.75f;
    return Polygon({{0, tip},
                    {span, tip - drop},
                    {span, tip - drop - thickness},
                    {0, tip - thickness},
                    {-span, tip - drop - thickness},
                    {-span, tip - drop}});
}

Shape Union(std::initializer_list<Shape> parts) {
    // An initializer_list only refers to a temporary array, so the parts are copied to outlive
    // this call.
    return [parts = std::vector<Shape>(parts)](float x, float y) {
        return std::any_of(parts.begin(), parts.end(), [&](const Shape& s) { return s(x, y); });
    };
}

Shape Minus(Shape shape, Shape hole) {
    return [=](float x, float y) { return shape(x, y) && !hole(x, y); };
}

/// The shape seen turned by `degrees` counter-clockwise.
Shape Turned(Shape shape, float degrees) {
    // The point is turned backwards instead of the shape. For -90 degrees, (0.95, 0) is looked up
    // at (0, 0.95), so a chevron's upper tip appears on the right.
    const float a = -degrees * std::numbers::pi_v<float> / 180, c = std::cos(a), s = std::sin(a);
    return [=](float x, float y) { return shape(c * x - s * y, s * x + c * y); };
}

Shape Star() {
    std::vector<Vector2> corners;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 0.95f : 0.42f;
        // Starts straight up and steps 36 degrees, alternating outer and inner corners. The shift
        // of 0.06 evens the margins: the top lands at 0.89, the lowest points near -0.83.
        const float a = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / 5);
        corners.push_back({r * std::cos(a), r * std::sin(a) - 0.06f});
    }
    return Polygon(std::move(corners));
}

Shape Gear() {
    std::vector<Shape> parts{Disc(0, 0, 0.66f)};
    // A tooth spans 0.48 to 0.96 from the centre, so its foot is buried in the disc of 0.66 and no
    // gap shows.
    for (int i = 0; i < 8; ++i) parts.push_back(Turned(Box(0, 0.72f, 0.17f, 0.24f, 0.05f), 45.0f * i));
    // Same test as Union, which cannot take parts gathered in a loop.
    Shape wheel = [parts](float x, float y) {
        return std::any_of(parts.begin(), parts.end(), [&](const Shape& s) { return s(x, y); });
    };
    return Minus(wheel, Disc(0, 0, 0.3f));
}

Shape Bullet(float cx) {
    return Union({Box(cx, -0.2f, 0.22f, 0.5f, 0.04f), Disc(cx, 0.3f, 0.22f), Box(cx, -0.78f, 0.26f, 0.1f, 0.03f)});
}

Shape ShapeOf(Glyph glyph) {
    switch (glyph) {
        case Glyph::Play: return Polygon({{-0.55f, 0.8f}, {0.85f, 0}, {-0.55f, -0.8f}});
        case Glyph::Upgrades: return Union({ChevronUp(0.9f, 0.8f, 0.38f), ChevronUp(0.22f, 0.8f, 0.38f)});
        case Glyph::Skins:
            return Minus(Polygon({{-0.35f, 0.8f},
                                  {-0.95f, 0.45f},
                                  {-0.7f, 0.05f},
                                  {-0.5f, 0.18f},
                                  {-0.5f, -0.85f},
                                  {0.5f, -0.85f},
                                  {0.5f, 0.18f},
                                  {0.7f, 0.05f},
                                  {0.95f, 0.45f},
                                  {0.35f, 0.8f}}),
                         Disc(0, 0.86f, 0.24f));
        case Glyph::Shop:
            return Union(
                {Box(0, -0.28f, 0.78f, 0.62f, 0.14f), Minus(Ring(0, 0.38f, 0.44f, 0.26f), Box(0, 0, 1, 0.36f))});
        case Glyph::Settings: return Gear();
        case Glyph::Power:
            // The wedge starts at the ring's centre and reaches above its top edge at 0.74,
            // opening a gap for the upright bar.
            return Union({Minus(Ring(0, -0.08f, 0.82f, 0.6f), Polygon({{0, -0.08f}, {-0.55f, 1}, {0.55f, 1}})),
                          Box(0, 0.42f, 0.11f, 0.5f, 0.1f)});
        case Glyph::Dash: return Turned(Union({ChevronUp(0.95f, 0.75f, 0.4f), ChevronUp(0.2f, 0.75f, 0.4f)}), -90);
        case Glyph::Special: return Star();
        case Glyph::Akimbo: return Union({Bullet(-0.36f), Bullet(0.36f)});
        case Glyph::Revive: return Union({Box(0, 0, 0.26f, 0.85f, 0.08f), Box(0, 0, 0.85f, 0.26f, 0.08f)});
        case Glyph::Lock:
            // The box keeps only the ring above 0.3, while the body ends at 0.23. The two small
            // boxes, as wide as the ring's band, bridge that gap as the shackle's legs.
            return Union({Box(0, -0.32f, 0.7f, 0.55f, 0.12f), Minus(Ring(0, 0.3f, 0.5f, 0.3f), Box(0, 0, 1, 0.3f)),
                          Box(-0.4f, 0.3f, 0.1f, 0.12f), Box(0.4f, 0.3f, 0.1f, 0.12f)});
    }
    return Disc(0, 0, 0.8f);
}

/// Draws the shape white on clear, its edge smoothed by sampling each pixel 4 × 4 times.
std::shared_ptr<Texture> Rasterise(const Shape& shape) {
    // One glyph costs 128 × 128 × 16 = 262,144 calls of the shape, which is why Picture keeps the
    // result.
    constexpr int Size = 128, Samples = 4;
    auto picture = std::make_shared<Texture>(Size, Size);
    for (int py = 0; py < Size; ++py)
        for (int px = 0; px < Size; ++px) {
            int covered = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    // Samples sit at the centres of a 4 × 4 grid within the pixel, mapped to -1 to
                    // 1. Row 0 is the bottom of the shape, as y grows with py.
                    const float x = (static_cast<float>(px) + (sx + 0.5f) / Samples) / Size * 2 - 1;
                    const float y = (static_cast<float>(py) + (sy + 0.5f) / Samples) / Size * 2 - 1;
                    covered += shape(x, y) ? 1 : 0;
                }
            // Only the alpha byte is written; 8 of 16 samples inside give 127.
            picture->pixels[(static_cast<std::size_t>(py) * Size + px) * 4 + 3] =
                static_cast<std::uint8_t>(255 * covered / (Samples * Samples));
        }
    return picture;
}

}  // namespace

std::shared_ptr<Texture> Picture(Glyph glyph) {
    // Lock must stay the last glyph: it sizes this cache, and one listed after it would index past
    // the end.
    static std::array<std::shared_ptr<Texture>, static_cast<std::size_t>(Glyph::Lock) + 1> made;
    auto& picture = made[static_cast<std::size_t>(glyph)];
    if (!picture) picture = Rasterise(ShapeOf(glyph));
    return picture;
}

Image& Icon(SceneObject& parent, Glyph glyph, Vector2 anchor, float size, Vector2 position, Color color) {
    Image& image = Styles::Panel(parent, "Icon", anchor, {size, size}, position, color, 0);
    image.sprite = Picture(glyph);
    image.raycastTarget = false;
    return image;
}

}  // namespace Content::Icons
