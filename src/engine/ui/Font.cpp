/*
 * Loads font faces through FreeType, draws glyphs on demand into one atlas shared by all fonts,
 * and decodes UTF-8 text into code points. GetGlyph looks in the font's own cache first, then asks
 * the fallback for a character the face lacks, and otherwise calls Rasterise. Cached texture
 * coordinates hold only for the atlas generation they were made in, so a font drops its cache when
 * the generation has moved on.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

FT_Library Library() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        FT_Init_FreeType(&lib);
        return lib;
    }();
    return library;
}

// Taken by Load, LineHeight and Rasterise and not recursive, so none of them may call another
// while holding it.
std::mutex& FontMutex() {
    static std::mutex m;
    return m;
}

const char* const InterfacePaths[] = {"/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
                                      "/usr/share/fonts/truetype/league-spartan/LeagueSpartan-Bold.ttf"};
const char* const NamePaths[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    int size = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
    void SetSize(int px) {
        // FreeType keeps the size on the face, so glyphs of different sizes must each set it
        // before loading; repeats of the same size are skipped.
        if (size == px) return;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
        size = px;
    }
};

Font::Font(std::unique_ptr<Face> face, std::shared_ptr<Font> fallback)
    : face_(std::move(face)), fallback_(std::move(fallback)) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::shared_ptr<Font> fallback) {
    std::lock_guard lock(FontMutex());
    auto face = std::make_unique<Face>();
    if (!Library() || FT_New_Face(Library(), path.c_str(), 0, &face->face) != 0) return nullptr;
    return std::shared_ptr<Font>(new Font(std::move(face), std::move(fallback)));
}

std::shared_ptr<Font> Font::Names() {
    static std::shared_ptr<Font> names = [] {
        for (const char* p : NamePaths)
            if (auto f = Load(p)) return f;
        return std::shared_ptr<Font>();
    }();
    return names;
}

// The choice is made once and kept, even when it is null because no listed file could be loaded.
std::shared_ptr<Font> Font::Interface() {
    static std::shared_ptr<Font> face = [] {
        for (const char* p : InterfacePaths)
            if (auto f = Load(p, Names())) return f;
        return Names();
    }();
    return face;
}

GlyphAtlas& Font::Atlas() {
    static GlyphAtlas atlas;
    return atlas;
}

// Index 0 is FreeType's answer for a character the face has no glyph for.
bool Font::Has(char32_t code) const { return FT_Get_Char_Index(face_->face, code) != 0; }

float Font::LineHeight(int pixelSize) {
    std::lock_guard lock(FontMutex());
    face_->SetSize(pixelSize);
    // FreeType gives metrics in 64ths of a pixel: 1216 is 19 pixels.
    return static_cast<float>(face_->face->size->metrics.height) / 64.0f;
}

// The reference points into the cache, so it must not be kept past a later call, which may clear
// it.
const Font::Glyph& Font::GetGlyph(char32_t code, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 256);
    GlyphAtlas& atlas = Atlas();
    if (generation_ != atlas.generation) {
        glyphs_.clear();
        generation_ = atlas.generation;
    }
    const auto key = std::make_pair(code, pixelSize);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    // When the fallback lacks the character as well, this face draws its own missing-glyph shape
    // below.
    if (!Has(code) && fallback_ && fallback_->Has(code)) {
        Glyph g = fallback_->GetGlyph(code, pixelSize);
        if (generation_ != atlas.generation) {  // the fallback started the atlas afresh
            glyphs_.clear();
            generation_ = atlas.generation;
        }
        return glyphs_[key] = g;
    }
    Glyph g = Rasterise(code, pixelSize);
    // Drawing this glyph may have restarted the atlas. The older entries then point at wiped
    // cells, but this glyph lies in the new generation, so it is stored after the clearing.
    if (generation_ != atlas.generation) {
        glyphs_.clear();
        generation_ = atlas.generation;
    }
    return glyphs_[key] = g;
}

Font::Glyph Font::Rasterise(char32_t code, int pixelSize) {
    std::lock_guard lock(FontMutex());
    Glyph g;
    face_->SetSize(pixelSize);
    FT_Face face = face_->face;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) return g;
    const FT_Bitmap& bmp = face->glyph->bitmap;
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    g.bearing = {static_cast<float>(face->glyph->bitmap_left), static_cast<float>(face->glyph->bitmap_top)};
    const int w = static_cast<int>(bmp.width), h = static_cast<int>(bmp.rows);
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    // A blank such as a space returns here with its advance set, so it still takes up room in a
    // line without using the atlas.
    if (w == 0 || h == 0 || w > GlyphAtlas::Size / 2 || h > GlyphAtlas::Size / 2) return g;

    GlyphAtlas& atlas = Atlas();
    constexpr int Pad = 1;
    // Glyphs fill shelves from left to right, and a new shelf starts below the tallest glyph of
    // the last. A glyph 10 wide at x = 0 puts the next at 11, leaving one empty column between
    // them.
    if (atlas.shelfX + w + Pad > GlyphAtlas::Size) {
        atlas.shelfX = 0;
        atlas.shelfY += atlas.shelfHeight + Pad;
        atlas.shelfHeight = 0;
    }
    if (atlas.shelfY + h + Pad > GlyphAtlas::Size) {  // full: start afresh
        std::fill(atlas.coverage.begin(), atlas.coverage.end(), 0);
        atlas.shelfX = atlas.shelfY = atlas.shelfHeight = 0;
        // Tells each font, at its next GetGlyph, that its cached coordinates no longer hold;
        // version below moves with every glyph drawn.
        ++atlas.generation;
    }
    const int x0 = atlas.shelfX, y0 = atlas.shelfY;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            atlas.coverage[static_cast<std::size_t>(y0 + row) * GlyphAtlas::Size + x0 + col] =
                bmp.buffer[row * bmp.pitch + col];
    atlas.shelfX += w + Pad;
    atlas.shelfHeight = std::max(atlas.shelfHeight, h);
    ++atlas.version;
    const float s = 1.0f / GlyphAtlas::Size;
    g.uv = {x0 * s, y0 * s, (x0 + w) * s, (y0 + h) * s};
    g.drawable = true;
    return g;
}

// Malformed input gives U+FFFD and moves on by one byte, so decoding picks up again at the next
// valid lead byte. The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int extra = 0;
        char32_t code = 0;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        // A sequence cut off by the end of the text must not be read past it: a final E2 82 gives
        // two U+FFFD, one for each byte.
        if (end - p < extra + 1) {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        bool ok = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (p[i] & 0x3F);
        }
        static constexpr char32_t Least[] = {0, 0x80, 0x800, 0x10000};
        // Least holds the smallest code that needs each length, so overlong forms are refused: C0
        // 80 decodes to 0, below 0x80. Surrogates and codes above 0x10FFFF are refused too.
        if (!ok || code < Least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++p;
            continue;
        }
        out.push_back(code);
        p += extra + 1;
    }
    return out;
}
