#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"

namespace {

struct Line {
    std::u32string text;
    float width = 0;
};

float Advance(Font& font, char32_t c, int px) { return font.GetGlyph(c, px).advance; }

std::vector<Line> Wrap(Font& font, const std::u32string& text, int px, float maxWidth, bool wrap) {
    std::vector<Line> lines(1);
    std::u32string word;
    float wordWidth = 0;
    auto flushWord = [&] {
        Line& line = lines.back();
        if (wrap && !line.text.empty() && line.width + wordWidth > maxWidth) {
            while (!line.text.empty() && line.text.back() == U' ') {
                line.width -= Advance(font, U' ', px);
                line.text.pop_back();
            }
            lines.push_back({});
            while (!word.empty() && word.front() == U' ') {
                wordWidth -= Advance(font, U' ', px);
                word.erase(word.begin());
            }
        }
        lines.back().text += word;
        lines.back().width += wordWidth;
        word.clear();
        wordWidth = 0;
    };
    for (char32_t c : text) {
        if (c == U'\n') {
            flushWord();
            lines.push_back({});
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        if (c == U' ' && !word.empty() && word.back() != U' ') flushWord();
        word.push_back(c);
        wordWidth += Advance(font, c, px);
    }
    flushWord();
    return lines;
}

}  // namespace

std::vector<GlyphQuad> LayoutLabel(Label& label, const Rect& screenRect, float pixelsPerUnit) {
    Label::Layout& cache = label.layout_;
    if (cache.generation == Font::Atlas().generation && cache.text == label.text && cache.font == label.font &&
        cache.fontSize == label.fontSize && cache.lineSpacing == label.lineSpacing && cache.pixels == pixelsPerUnit &&
        cache.alignment == label.alignment && cache.wrap == label.wrap && cache.shrinkToFit == label.shrinkToFit &&
        cache.rect == screenRect)
        return cache.quads;
    std::vector<GlyphQuad> quads;
    if (!label.font || label.text.empty()) return quads;
    Font& font = *label.font;
    int px = std::max(1, static_cast<int>(std::lround(label.fontSize * pixelsPerUnit)));
    const std::u32string text = DecodeUtf8(label.text);
    std::vector<Line> lines = Wrap(font, text, px, screenRect.width, label.wrap);
    float lineHeight = font.LineHeight(px) * label.lineSpacing;
    float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Glyph advances round to whole pixels, so a size scaled down to fit may still overflow by a pixel or two:
    // shrink again until it fits.
    while (label.shrinkToFit && px > 1) {
        float widest = 0;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        const float over = std::max(widest / screenRect.width, blockHeight / screenRect.height);
        if (!(over > 1)) break;
        px = std::clamp(static_cast<int>(static_cast<float>(px) / over), 1, px - 1);
        lines = Wrap(font, text, px, screenRect.width, label.wrap);
        lineHeight = font.LineHeight(px) * label.lineSpacing;
        blockHeight = lineHeight * static_cast<float>(lines.size());
    }
    const int a = static_cast<int>(label.alignment);
    const int column = a % 3, row = a / 3;
    float top = screenRect.y + screenRect.height;  // row 0: upper
    if (row == 1) top = screenRect.y + (screenRect.height + blockHeight) * 0.5f;
    if (row == 2) top = screenRect.y + blockHeight;
    // Capitals (about 0.7 of the size high) sit in the middle of each line's box.
    float baseline = std::round(top - lineHeight * 0.5f - 0.35f * static_cast<float>(px));
    for (const Line& line : lines) {
        float x = screenRect.x;
        if (column == 1) x = screenRect.x + (screenRect.width - line.width) * 0.5f;
        if (column == 2) x = screenRect.x + screenRect.width - line.width;
        x = std::round(x);
        for (char32_t c : line.text) {
            const Font::Glyph& g = font.GetGlyph(c, px);
            if (g.drawable)
                quads.push_back({{x + g.bearing.x, baseline + g.bearing.y - g.size.y, g.size.x, g.size.y}, g.uv});
            x += g.advance;
        }
        baseline -= std::round(lineHeight);
    }
    cache = {label.text, label.font,        label.fontSize, label.lineSpacing,        pixelsPerUnit, label.alignment,
             label.wrap, label.shrinkToFit, screenRect,     Font::Atlas().generation, quads};
    return quads;
}
