/*
 * Pins down the byte form of a NetworkString and how a read may fail. Bytes writes a value through
 * Wire, and the tests compare the result literally or give it to a Reader to get the text back.
 * The last test feeds in malformed bytes and expects a refusal.
 */
#include "session/network/NetworkString.h"

#include <gtest/gtest.h>

using UI::Network::NetworkString;

namespace {
std::vector<std::uint8_t> Bytes(const NetworkString& s) {
    Writer w;
    Wire<NetworkString>::Write(w, s);
    return w.Data();
}
}  // namespace

TEST(NetworkString, WireFormIsACountOfUtf16UnitsThenTheUnits) {
    EXPECT_EQ(Bytes(NetworkString(static_cast<const char*>(nullptr))), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(NetworkString(static_cast<const char*>(nullptr)).ToString(), "");
    // The four-byte count and each unit go out low byte first.
    EXPECT_EQ(Bytes(NetworkString("A")), (std::vector<std::uint8_t>{1, 0, 0, 0, 'A', 0}));
    // "é" is one unit, "😀" two (a surrogate pair).
    EXPECT_EQ(Bytes(NetworkString("\xc3\xa9\xf0\x9f\x98\x80")),
              (std::vector<std::uint8_t>{3, 0, 0, 0, 0xe9, 0, 0x3d, 0xd8, 0x00, 0xde}));

    for (const char* text : {"", "A", "Zoë the 2nd", "\xf0\x9f\x98\x80 skin_07"}) {
        auto bytes = Bytes(NetworkString(text));
        Reader r(bytes);
        // Starts with text so that the empty case proves the read replaces the old value.
        NetworkString back("old");
        ASSERT_TRUE(Wire<NetworkString>::Read(r, back));
        EXPECT_EQ(back.value, text);
        // Bytes left over here would be misread as the next field of a message.
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(NetworkString, ACountBeyondTheBytesThatRemainIsRefusedBeforeAnythingIsMade) {
    const std::vector<std::vector<std::uint8_t>> bad = {
        {0xff, 0xff, 0xff, 0xff, 'A', 0},  // four billion units promised, one given
        {2, 0, 0, 0, 'A', 0},              // two promised, one given
        {1, 0, 0},                         // the count itself cut short
        {1, 0, 0, 0, 0x00, 0xd8},          // a lone surrogate is not UTF-16
    };
    for (const auto& bytes : bad) {
        Reader r(bytes);
        NetworkString s("kept");
        EXPECT_FALSE(Wire<NetworkString>::Read(r, s));
        EXPECT_EQ(s.value, "kept");
    }
}
