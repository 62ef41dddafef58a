#include "content/ui/Icons.h"

#include <gtest/gtest.h>

namespace {

using Content::Icons::Glyph;

/// The share of the picture that the glyph covers, and whether it keeps off the picture's edge.
std::pair<float, bool> Coverage(const Texture& picture) {
    std::size_t covered = 0;
    bool clearEdge = true;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t alpha = picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3];
            covered += alpha;
            if (alpha > 0 && (x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1)) clearEdge = false;
        }
    return {static_cast<float>(covered) / (255.0f * static_cast<float>(picture.width * picture.height)), clearEdge};
}

TEST(Icons, EveryGlyphIsASolidShapeInsideItsSquare) {
    for (Glyph glyph : {Glyph::Play, Glyph::Upgrades, Glyph::Skins, Glyph::Shop, Glyph::Settings, Glyph::Power,
                        Glyph::Dash, Glyph::Special, Glyph::Akimbo, Glyph::Revive, Glyph::Lock}) {
        SCOPED_TRACE(static_cast<int>(glyph));
        const auto picture = Content::Icons::Picture(glyph);
        ASSERT_NE(picture, nullptr);
        const auto [share, clearEdge] = Coverage(*picture);
        // Bold enough to read at a thumb's size, yet a shape rather than a filled square; cut off by nothing.
        EXPECT_GT(share, 0.15f);
        EXPECT_LT(share, 0.75f);
        EXPECT_TRUE(clearEdge);
    }
}

}  // namespace
