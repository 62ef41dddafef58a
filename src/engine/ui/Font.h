#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

/// One coverage channel of every glyph drawn so far, shared by all fonts; the renderer uploads it again when
/// `version` changes. When it fills up it starts afresh, and every font forgets its glyphs.
struct GlyphAtlas {
    static constexpr int Size = 1024;
    std::vector<std::uint8_t> coverage = std::vector<std::uint8_t>(static_cast<std::size_t>(Size) * Size, 0);
    std::uint64_t version = 1;
    std::uint64_t generation = 1;  ///< bumped when the atlas starts afresh
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
};

/// A typeface read with FreeType, drawn at exact pixel sizes into the glyph atlas. A code point that the face
/// lacks comes from the fallback.
class Font {
public:
    struct Glyph {
        bool drawable = false;
        Vector2 size{0, 0};     ///< pixels
        Vector2 bearing{0, 0};  ///< from the pen to the bitmap's top-left corner, y up
        float advance = 0;
        Vector4 uv{0, 0, 0, 0};  ///< u0, v0 (top), u1, v1 (bottom) in the atlas
    };

    ~Font();
    /// The face in the file, or nullptr when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path, std::shared_ptr<Font> fallback = nullptr);
    /// The interface's face: League Spartan, with DejaVu Sans behind it.
    static std::shared_ptr<Font> Interface();
    /// DejaVu Sans, for names in any script.
    static std::shared_ptr<Font> Names();

    const Glyph& GetGlyph(char32_t code, int pixelSize);
    float LineHeight(int pixelSize);

    static GlyphAtlas& Atlas();

private:
    struct Face;
    explicit Font(std::unique_ptr<Face> face, std::shared_ptr<Font> fallback);
    bool Has(char32_t code) const;
    Glyph Rasterise(char32_t code, int pixelSize);

    std::unique_ptr<Face> face_;
    std::shared_ptr<Font> fallback_;
    std::map<std::pair<char32_t, int>, Glyph> glyphs_;
    std::uint64_t generation_ = 0;
};

/// The code points of UTF-8 text; a malformed sequence reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
