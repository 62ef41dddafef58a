/*
 * Pins down the exact text produced for truth values, numbers and times, and what the date parser
 * takes and refuses. Most tests are tables of inputs with their expected text, and the failing
 * input is printed with the failure. Times are built in UTC by one helper, while offsets are
 * passed in as minutes, so no result depends on the time zone of the machine. Writing and parsing
 * are also checked against each other by reading written times back.
 */
#include "engine/base/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// Builds a UTC time from calendar parts. The date becomes a count of days first, and the time of
// day is then added as durations, so the tests can reach any nanosecond of a day.
Clock::WallTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, std::int64_t ns = 0) {
    return Clock::WallTime(sys_days(year(y) / mo / d)) + hours(h) + minutes(mi) + seconds(s) + nanoseconds(ns);
}

TEST(Text, TruthAndWholeNumbers) {
    EXPECT_EQ(Text::Bool(true), "True");
    EXPECT_EQ(Text::Bool(false), "False");
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // Separators are counted from the right and the sign takes no place: 999 has none, -1234
    // becomes -1,234. The smallest 64-bit value has no positive counterpart in its type, so code
    // that simply negates it before writing the digits would overflow.
    for (auto c : std::vector<Case>{{0, "0"},
                                    {7, "7"},
                                    {999, "999"},
                                    {1000, "1,000"},
                                    {-1234, "-1,234"},
                                    {100000, "100,000"},
                                    {1234567, "1,234,567"},
                                    {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
                                    {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}}) {
        EXPECT_EQ(Text::Grouped(c.value), c.text);
    }
}

TEST(Text, FixedDecimalsRoundHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* fixed;
        const char* grouped;
    };
    // Halves are judged on the decimal digits, not on the stored binary value: 1.005 is held as
    // slightly less than 1.005 and must still give 1.01. A carry may lengthen the number, as 99.96
    // becomes 100.0. A negative value that rounds to zero loses its sign, so -0.001 gives 0.00,
    // and a negative count of decimals acts as 0.
    for (auto c : std::vector<Case>{{2.5, 0, "3", "3"},
                                    {-2.5, 0, "-3", "-3"},
                                    {3.5, 0, "4", "4"},
                                    {0.5, 0, "1", "1"},
                                    {0.49, 0, "0", "0"},
                                    {-0.4, 0, "0", "0"},
                                    {-0.001, 2, "0.00", "0.00"},
                                    {-0.0, 1, "0.0", "0.0"},
                                    {0, 2, "0.00", "0.00"},
                                    {1.005, 2, "1.01", "1.01"},
                                    {0.125, 2, "0.13", "0.13"},
                                    {9.995, 2, "10.00", "10.00"},
                                    {99.96, 1, "100.0", "100.0"},
                                    {0.05, 1, "0.1", "0.1"},
                                    {0.0004, 3, "0.000", "0.000"},
                                    {0.0005, 3, "0.001", "0.001"},
                                    {1234567.891, 2, "1234567.89", "1,234,567.89"},
                                    {-1234.5, 1, "-1234.5", "-1,234.5"},
                                    {999999.5, 0, "1000000", "1,000,000"},
                                    {1e20, 0, "100000000000000000000", "100,000,000,000,000,000,000"},
                                    {1.5e-7, 7, "0.0000002", "0.0000002"},
                                    {12, -3, "12", "12"}}) {
        EXPECT_EQ(Text::Fixed(c.value, c.decimals), c.fixed) << c.value << " F" << c.decimals;
        EXPECT_EQ(Text::Grouped(c.value, c.decimals), c.grouped) << c.value << " N" << c.decimals;
    }
    EXPECT_EQ(Text::Fixed(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(Text::Grouped(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
    // The largest double has 309 digits before the point; the point and one decimal make 311, so a
    // small fixed buffer would not do.
    EXPECT_EQ(Text::Fixed(std::numeric_limits<double>::max(), 1).size(), 311u);
}

TEST(Text, FloatsReadBackExactly) {
    // Each text must give back the same float bit for bit when read. The literal 16777217.0f is
    // already rounded to 16777216, since a float holds whole numbers without gaps only up to 2 to
    // the power 24.
    for (float f : {0.5f, 1.0f, 0.1f, 1e-5f, 123456.79f, -3.25f, 1e20f, 16777217.0f, 3.4028235e38f}) {
        std::string text = Text::Float(f);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
        // A mantissa that is whole must not carry a needless .0 before its exponent.
        EXPECT_EQ(text.find(".0e"), std::string::npos) << text;
    }
    EXPECT_EQ(Text::Float(0.5f), "0.5");
    EXPECT_EQ(Text::Float(1), "1");
    EXPECT_EQ(Text::Float(0.1f), "0.1");
    EXPECT_EQ(Text::Float(-20), "-20");
}

TEST(Text, RoundTripTimeIsLocalWithSevenDigitsAndTheOffset) {
    // The last two of the nine digits are cut, not rounded: 123456789 ns is written as .1234567.
    // The offset is added to the UTC time before writing, so 04:08 at +60 minutes reads 05:08.
    Clock::WallTime at = At(2026, 12, 30, 4, 8, 37, 123456789);
    EXPECT_EQ(Text::RoundTripTime(at, minutes(60)), "2026-12-30T05:08:37.1234567+01:00");
    EXPECT_EQ(Text::RoundTripTime(at, minutes(0)), "2026-12-30T04:08:37.1234567+00:00");
    EXPECT_EQ(Text::RoundTripTime(at, minutes(-300)), "2026-12-29T23:08:37.1234567-05:00");
    EXPECT_EQ(Text::RoundTripTime(At(2026, 12, 31, 20), minutes(5 * 60 + 30)), "2027-01-01T01:30:00.0000000+05:30");
    // This is one nanosecond before 1970, a negative count. It must be cut toward the past:
    // cutting toward zero would land on midnight of the next day. The offset also has to keep its
    // minus sign although its hours are 00.
    EXPECT_EQ(Text::RoundTripTime(At(1969, 12, 31, 23, 59, 59, 999999999), minutes(-30)),
              "1969-12-31T23:29:59.9999999-00:30");
    EXPECT_EQ(Text::LocalDateTime(at, minutes(60)), "2026-12-30 05:08:37");
    // Adding the minute crosses midnight into the leap day, and the .999 is dropped without
    // rounding the seconds up to 60.
    EXPECT_EQ(Text::LocalDateTime(At(2024, 2, 28, 23, 59, 59, 999000000), minutes(1)), "2024-02-29 00:00:59");
}

TEST(Text, RoundTripTimeReadsBackAtEveryOffset) {
    // Every moment is a whole multiple of 100 ns, because the text keeps seven digits; anything
    // finer would not compare equal after the trip.
    std::vector<Clock::WallTime> moments{At(2026, 12, 30, 4, 8, 37, 123456700), At(2024, 2, 29, 23, 59, 59),
                                         At(2000, 1, 1), At(1999, 12, 31, 23, 30, 0, 100)};
    // The extra 17 minutes keep the reader's offset different from the written one in every round,
    // even at offset 0, where negating alone would change nothing.
    for (int offset : {0, 60, -60, 330, -570, 765, -720, 840}) {
        for (Clock::WallTime at : moments) {
            std::string text = Text::RoundTripTime(at, minutes(offset));
            // The reader's own offset must not matter when the text carries one.
            auto back = Text::ParseDateTime(text, minutes(-offset + 17));
            ASSERT_TRUE(back) << text;
            EXPECT_EQ(*back, at) << text;
        }
    }
}

TEST(Text, ParseAcceptsTheUsualForms) {
    // The same instant is 05:08:37 at the local offset of 60 minutes, so texts without an offset
    // must be read as local time to match it.
    Clock::WallTime utc = At(2026, 12, 30, 4, 8, 37);
    minutes local(60);
    struct Case {
        const char* text;
        Clock::WallTime expected;
    };
    // An offset is subtracted to reach UTC: 06:38:37+0230 gives 04:08:37. Missing seconds count as
    // 0, and digits past the seventh are cut. A date alone means local midnight, so 2026-12-30 is
    // 23:00 UTC on the 29th.
    for (auto c : std::vector<Case>{{"2026-12-30T05:08:37.1234567+01:00", utc + nanoseconds(123456700)},
                                    {"2026-12-30T05:08:37.1+01:00", utc + milliseconds(100)},
                                    {"2026-12-30T05:08:37.123456789+01:00", utc + nanoseconds(123456700)},
                                    {"2026-12-30T05:08:37+01:00", utc},
                                    {"2026-12-30T04:08:37Z", utc},
                                    {"2026-12-30T04:08:37.5Z", utc + milliseconds(500)},
                                    {"2026-12-30T06:38:37+0230", utc},
                                    {"2026-12-30T02:08:37-02", utc},
                                    {"2026-12-30T00:38:37-03:30", utc},
                                    {"2026-12-30T05:08:37", utc},
                                    {"2026-12-30 05:08:37", utc},
                                    {"2026-12-30 05:08", utc - seconds(37)},
                                    {"  2026-12-30T05:08:37+01:00 \n", utc},
                                    {"2026-12-30 05:08:37 +01:00", utc},
                                    {"2026-12-30", At(2026, 12, 29, 23)},
                                    {"2026-1-2", At(2026, 1, 1, 23)},
                                    {"2024-02-29T00:00:00Z", At(2024, 2, 29)}}) {
        auto parsed = Text::ParseDateTime(c.text, local);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(Text, ParseRejectsAnythingElse) {
    // Among these, 1900 is no leap year, since it divides by 100 but not by 400. The years 1600
    // and 9999 are well-formed but lie outside what a signed 64-bit count of nanoseconds around
    // 1970 can hold, about 1677 to 2262.
    for (const char* text : {"",
                             "   ",
                             "garbage",
                             "2026",
                             "2026-12",
                             "2026-13-01",
                             "2026-00-10",
                             "2026-12-32",
                             "2026-12-00",
                             "2026-02-30",
                             "2025-02-29",
                             "1900-02-29",
                             "2026-12-30T24:00:00",
                             "2026-12-30T23:60:00",
                             "2026-12-30T23:59:60",
                             "2026-12-30T",
                             "2026-12-30T05",
                             "2026-12-30T05:08:37.",
                             "2026-12-30T05:08:37+1",
                             "2026-12-30T05:08:37+01:",
                             "2026-12-30T05:08:37+01:60",
                             "2026-12-30T05:08:37+24:00",
                             "2026-12-30T05:08:37Zjunk",
                             "2026-12-30T05:08:37+01:00+01:00",
                             "2026/12/30",
                             "26-12-30",
                             "0000-01-01",
                             "9999-12-31T23:59:59Z",
                             "1600-01-01T00:00:00Z",
                             "-2026-12-30",
                             "2026-12-30x"}) {
        EXPECT_FALSE(Text::ParseDateTime(text, minutes(0))) << text;
    }
    // The explicit length of 11 takes in the null character after the date. Built from the bare
    // literal, the view would end before it and the date would parse.
    EXPECT_FALSE(Text::ParseDateTime(std::string_view("2026-12-30\0", 11), minutes(0)));
    // That makes 20 + 50 = 70 characters. Surrounding blanks are otherwise ignored, so the refusal
    // comes from the length: 64 characters still pass, 70 do not.
    std::string padded = "2026-12-30T05:08:37Z" + std::string(50, ' ');
    EXPECT_FALSE(Text::ParseDateTime(padded, minutes(0)));
    EXPECT_TRUE(Text::ParseDateTime(padded.substr(0, 64), minutes(0)));
    // A truncated text is read only up to its end.
    std::string full = "2026-12-30T05:08:37.1234567+01:00";
    for (std::size_t n = 0; n < full.size(); ++n) Text::ParseDateTime(std::string_view(full).substr(0, n), minutes(0));
}

}  // namespace
