/*
 * Fetches pictures through file addresses, so the download and decoding path runs without a
 * network. A hand-built bitmap gives known pixels to compare, a table of bad requests checks the
 * refusals, and the last test uses the callback form, whose reply arrives while frames are run.
 */
#include "platform/CurlWebDownload.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/RealTime.h"
#include "platform/TempFolder.h"

namespace {

/// A 2 by 2 picture: red, green on the top row; blue, white below.
std::string TinyBitmap() {
    std::string b = "BM";
    auto u32 = [&](std::uint32_t v) {
        // Lowest byte first, as the bitmap format stores numbers: 70 becomes 46 00 00 00 in hex.
        for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        b += static_cast<char>(v & 0xff);
        b += static_cast<char>(v >> 8);
    };
    // The pixels start after a 14-byte file header and a 40-byte picture header, 54 in all; 16
    // bytes of pixels make 70.
    u32(70), u32(0), u32(54);                  // file size, reserved, pixel offset
    u32(40), u32(2), u32(2), u16(1), u16(24);  // header size, width, height, planes, bits
    u32(0), u32(16), u32(2835), u32(2835), u32(0), u32(0);
    // A row holds 2 pixels of 3 bytes, and the 6 bytes are padded to 8 because bitmap rows end on
    // a multiple of four. Rows run from the bottom up.
    const char rows[] = {'\xff', 0, 0,      '\xff', '\xff', '\xff', 0, 0,   // bottom row: blue, white (BGR)
                         0,      0, '\xff', 0,      '\xff', 0,      0, 0};  // top row: red, green
    // The size is passed because the data contains zero bytes, which would end a plain C string.
    b.append(rows, sizeof rows);
    return b;
}

TEST(CurlWebDownload, FetchesAndDecodesAPictureFromAFileAddress) {
    TempFolder temp;
    std::ofstream(temp.path() / "face.bmp", std::ios::binary) << TinyBitmap();
    auto result = CurlWebDownload::Fetch("file://" + (temp.path() / "face.bmp").string());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.image.width, 2);
    EXPECT_EQ(result.image.height, 2);
    // The decoded order is top row first, red before blue, with an alpha of 255 added to each
    // pixel.
    EXPECT_EQ(result.image.rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255,  //
                                                            0, 0, 255, 255, 255, 255, 255, 255}));
}

TEST(CurlWebDownload, RefusesWhatIsNoPictureTooLargeOrOutOfReach) {
    TempFolder temp;
    std::ofstream(temp.path() / "face.bmp", std::ios::binary) << TinyBitmap();
    std::ofstream(temp.path() / "text") << "not a picture";
    const std::string base = "file://" + temp.path().string();
    // An empty error means that some message is required but its wording is left open.
    struct Case {
        std::string url;
        long maxBytes;
        std::string error;
    } cases[] = {
        {base + "/face.bmp", 20, "larger than 20 bytes"},
        {base + "/text", CurlWebDownload::MaxBytes, "not a picture"},
        {base + "/missing", CurlWebDownload::MaxBytes, ""},
        {"ftp://127.0.0.1/face.bmp", CurlWebDownload::MaxBytes, ""},
        {"dict://127.0.0.1/x", CurlWebDownload::MaxBytes, ""},
    };
    for (const Case& c : cases) {
        // The first case allows 20 bytes for a 70-byte file, so a valid picture is refused for its
        // size alone.
        auto result = CurlWebDownload::Fetch(c.url, c.maxBytes, 2);
        EXPECT_FALSE(result.ok) << c.url;
        EXPECT_FALSE(result.error.empty()) << c.url;
        if (!c.error.empty()) {
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
        }
    }
}

TEST(CurlWebDownload, RepliesOnTheMainThread) {
    TestApp t;
    TempFolder temp;
    std::ofstream(temp.path() / "face.bmp", std::ios::binary) << TinyBitmap();
    CurlWebDownload web;
    Tracked owner;
    std::optional<WebDownload::Result> result;
    web.GetTexture(owner, "file://" + (temp.path() / "face.bmp").string(),
                   [&](const WebDownload::Result& r) { result = r; });
    // The callback writes to a local variable, so the test waits here before reading it.
    ASSERT_TRUE(FramesUntil(t, [&] { return result.has_value(); }));
    EXPECT_TRUE(result->ok);
}

}  // namespace
