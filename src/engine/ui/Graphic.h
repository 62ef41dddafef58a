#pragma once

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Texture.h"

/// Something drawn in an interface rectangle, in its object's colour. A raycast target catches pointers, so
/// that what lies under it gets none: a full-screen one behind a window makes the window modal.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    /// Set by a button on its target graphic: its state's tint, multiplied in when drawn.
    Color tint = Color::White();

    RectTransform* Rect() const { return GetComponent<RectTransform>(); }
};

/// A filled shape: a picture or plain colour, optionally rounded, sliced by the picture's borders, or filled
/// partly, horizontally, vertically or radially.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Texture> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    /// Radial: 0 starts at the bottom, 1 at the right, 2 at the top, 3 at the left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    /// Rounds the corners by this many canvas units.
    float cornerRadius = 0;
    /// Draws only a border this many canvas units wide; 0 fills the shape.
    float outline = 0;
};

/// One glyph of a laid-out label, on the screen.
struct GlyphQuad {
    Rect rect;
    Vector4 uv;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Label;
/// Lays the label out in its screen rectangle at `pixelsPerUnit`.
std::vector<GlyphQuad> LayoutLabel(Label& label, const Rect& screenRect, float pixelsPerUnit);

/// A line or block of UTF-8 text, drawn crisp at the screen's own pixel size.
class Label : public Graphic {
public:
    Label() { raycastTarget = false; }

    std::string text;
    std::shared_ptr<Font> font = Font::Interface();
    float fontSize = 36;  ///< canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    /// Draws the text smaller than `fontSize` where it would otherwise overflow its rectangle.
    bool shrinkToFit = false;

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

private:
    friend std::vector<GlyphQuad>(::LayoutLabel)(Label& label, const ::Rect& screenRect, float pixelsPerUnit);
    /// The last layout and what it was made from, reused while nothing changes.
    struct Layout {
        std::string text;
        std::shared_ptr<Font> font;
        float fontSize = 0, lineSpacing = 0, pixels = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = true;
        bool shrinkToFit = false;
        ::Rect rect;
        std::uint64_t generation = 0;
        std::vector<GlyphQuad> quads;
    };
    Layout layout_;
};
