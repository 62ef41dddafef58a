/*
 * Writes packed numbers and reads them back, and expects a run of eleven 0xff bytes to be refused.
 */
#include "engine/net/Wire.h"

#include <gtest/gtest.h>

TEST(Wire, PackedNumbersRoundTripAndRejectOverlongForms) {
    for (std::uint64_t v : {0ull, 1ull, 127ull, 128ull, 300ull, 0xffffffffull, ~0ull}) {
        Writer w;
        w.Packed(v);
        Reader r(w.Data());
        // Starts nonzero, so a read that leaves it untouched fails for 0.
        std::uint64_t back = 1;
        ASSERT_TRUE(r.Packed(back));
        EXPECT_EQ(back, v);
        EXPECT_TRUE(r.AtEnd());
    }
    const std::vector<std::uint8_t> tooLong(11, 0xff);
    Reader r(tooLong);
    std::uint64_t v = 0;
    EXPECT_FALSE(r.Packed(v));
}
