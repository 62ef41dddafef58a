/*
 * Writes numbers and times as text and reads date texts back into wall-clock times. The formatters
 * for doubles share one path: FixedDigits rounds on decimal digits and yields the parts, and Join
 * puts them together, with GroupDigits run over the whole part in between for the grouped form.
 * Both time formatters take their fields from Split, which adds the offset to the instant first.
 * ParseDateTime goes the other way, moving a Reader through the text and subtracting the offset at
 * the end.
 */
#include "engine/base/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Text {

namespace {

using namespace std::chrono;

/// The round-trip form's unit: 100 ns.
using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
using LocalTicks = time_point<system_clock, Ticks>;

/// Commas between groups of three in a run of digits.
std::string GroupDigits(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is still to come: in "1234567"
        // before i = 1 (six left) and i = 4 (three left). Without i > 0, "123456" would start with
        // one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

/// A number as sign, whole part and fraction digits; or a word for NaN and the infinities.
struct FixedParts {
    std::string word;
    bool negative = false;
    std::string whole;
    std::string fraction;
};

// Rounds the shortest decimal text, not the binary value: 1.005 is stored slightly below 1.005,
// yet to two places its digits 1005 keep "100", drop a 5 and become "101", so whole "1" and
// fraction "01".
FixedParts FixedDigits(double value, int decimals) {
    FixedParts parts;
    if (std::isnan(value)) {
        parts.word = "NaN";
        return parts;
    }
    if (std::isinf(value)) {
        parts.word = value < 0 ? "-Infinity" : "Infinity";
        return parts;
    }
    // A negative count would become huge in the casts to size_t below.
    decimals = std::clamp(decimals, 0, 99);
    parts.negative = std::signbit(value);

    // The shortest decimal that reads back as value, as digits d1 d2 ... and a power of ten: 0.d1d2... * 10^point.
    char buffer[32];
    // With fabs there is no sign to skip. The longest result has 17 digits, a point and an
    // exponent like e-308, 23 characters, so the buffer holds any value.
    auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars takes a minus sign but refuses a plus, so the plus of "e+02" is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    // Scientific form has one digit before its point and 0.d1d2... has none, hence the one more:
    // 123.4 is 1.234e+02, so the digits are 1234 and point is 3.
    long point = exponent + 1;

    // Keep the digits down to the last decimal, then round half away from zero on the first digit dropped.
    long keep = point + decimals;
    std::string kept;
    // Zero still has to go in: 0.5 to no places keeps no digit, but its first dropped digit is 5
    // and rounds up to "1". Below zero, as for 0.001 to one place, even the first dropped place is
    // a 0, so nothing can round up.
    if (keep >= 0) {
        for (long i = 0; i < keep; ++i)
            kept += i < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
        char next = keep < static_cast<long>(digits.size()) ? digits[static_cast<std::size_t>(keep)] : '0';
        if (next >= '5') {
            // The carry runs left through the nines. 9.99 to one place keeps "99", which turns to
            // "00" and gets a 1 in front: "100", read below as 10.0.
            long i = static_cast<long>(kept.size()) - 1;
            while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0)
                ++kept[static_cast<std::size_t>(i)];
            else
                kept.insert(kept.begin(), '1');
        }
    }
    // Leaves at least one digit for the whole part: 0.05 to two places has kept only "5", padded
    // here to "005" and split into "0" and "05".
    if (kept.size() < static_cast<std::size_t>(decimals) + 1)
        kept.insert(0, static_cast<std::size_t>(decimals) + 1 - kept.size(), '0');
    // This has to wait for the rounding: -0.004 becomes zero only once it is cut to two places.
    if (kept.find_first_not_of('0') == std::string::npos) parts.negative = false;  // no "-0"
    parts.whole = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
    parts.fraction = kept.substr(parts.whole.size());
    return parts;
}

// The whole part comes separately so that a grouped copy can stand in for parts.whole. A word
// replaces everything, and with no decimals the point is left out too.
std::string Join(const FixedParts& parts, std::string_view whole) {
    if (!parts.word.empty()) return parts.word;
    std::string out = parts.negative ? "-" : "";
    out += whole;
    if (!parts.fraction.empty()) out += '.' + parts.fraction;
    return out;
}

struct LocalParts {
    int year;
    unsigned month, day;
    std::int64_t hours, minutes, seconds, ticks;
};

LocalParts Split(Clock::WallTime at, minutes utcOffset) {
    // Floor, unlike a cast, also rounds down before 1970, which keeps the time of day from going
    // negative: one tick before the epoch falls on 1969-12-31 with t = 863,999,999,999, which is
    // 23:59:59.9999999.
    LocalTicks local = floor<Ticks>(at) + duration_cast<Ticks>(utcOffset);
    auto day = floor<days>(local);
    year_month_day date{day};
    std::int64_t t = (local - day).count();
    constexpr std::int64_t perSecond = Ticks::period::den;
    return {static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()),
            t / (3600 * perSecond),
            t / (60 * perSecond) % 60,
            t / perSecond % 60,
            t % perSecond};
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Reads a text from left to right, never past its end.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    // The '\0' at the end is no digit and no sign, so callers can test the result without asking
    // AtEnd first.
    char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
    bool Eat(char c) {
        if (AtEnd() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool EatSpaces() {
        std::size_t start = at_;
        while (!AtEnd() && IsSpace(text_[at_])) ++at_;
        return at_ > start;
    }
    /// Between min and max digits; false when there are fewer than min.
    bool Number(int minDigits, int maxDigits, int& value) {
        // Digits past maxDigits stay unread for the next step to accept or refuse. After a failure
        // the position has still moved, so the callers give up rather than try another form.
        value = 0;
        int count = 0;
        while (count < maxDigits && !AtEnd() && IsDigit(text_[at_])) {
            value = value * 10 + (text_[at_++] - '0');
            ++count;
        }
        return count >= minDigits;
    }
    /// Digits after a decimal point, as 100 ns units; digits past the seventh are dropped.
    bool Fraction(std::int64_t& ticks) {
        ticks = 0;
        int count = 0;
        while (!AtEnd() && IsDigit(text_[at_])) {
            if (count < 7) ticks = ticks * 10 + (text_[at_] - '0');
            ++count;
            ++at_;
        }
        // Scales a short fraction up to seven places: "5" is read as 5 and multiplied by ten six
        // times, giving 5,000,000 ticks or half a second.
        for (int i = count; i < 7; ++i) ticks *= 10;
        return count > 0;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

/// +hh:mm, +hhmm or +hh, with either sign.
bool ReadOffset(Reader& in, minutes& offset) {
    int sign = in.Eat('+') ? 1 : in.Eat('-') ? -1 : 0;
    if (sign == 0) return false;
    int h = 0, m = 0;
    if (!in.Number(2, 2, h)) return false;
    // Minutes must follow a colon; without one they may be absent, but not half there: "+0130" is
    // 90 minutes, "+01" is 60 and "+013" is refused.
    if (in.Eat(':')) {
        if (!in.Number(2, 2, m)) return false;
    } else if (IsDigit(in.Peek()) && !in.Number(2, 2, m)) {
        return false;
    }
    if (h > 23 || m > 59) return false;
    // The sign covers the whole sum, so -05:30 is -330 minutes, not -270.
    offset = minutes(sign * (h * 60 + m));
    return true;
}

}  // namespace

std::string Bool(bool value) { return value ? "True" : "False"; }

std::string Grouped(std::int64_t value) {
    // The magnitude as unsigned, so that the most negative value has one too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return (value < 0 ? "-" : "") + GroupDigits(std::to_string(magnitude));
}

std::string Fixed(double value, int decimals) {
    FixedParts parts = FixedDigits(value, decimals);
    return Join(parts, parts.whole);
}

std::string Grouped(double value, int decimals) {
    FixedParts parts = FixedDigits(value, decimals);
    return Join(parts, GroupDigits(parts.whole));
}

std::string Float(float value) {
    // fmt has its own spellings for these values, so they are caught first to match the words of
    // FixedDigits.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return fmt::format("{}", value);
}

std::string RoundTripTime(Clock::WallTime at, minutes utcOffset) {
    LocalParts p = Split(at, utcOffset);
    // The sign is written apart from the hours and minutes, since an offset of -30 minutes has 0
    // hours, which would lose it.
    std::int64_t offset = utcOffset.count();
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}{:02}:{:02}", p.year, p.month, p.day, p.hours,
                       p.minutes, p.seconds, p.ticks, offset < 0 ? '-' : '+', std::abs(offset) / 60,
                       std::abs(offset) % 60);
}

std::string LocalDateTime(Clock::WallTime at, minutes utcOffset) {
    LocalParts p = Split(at, utcOffset);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", p.year, p.month, p.day, p.hours, p.minutes, p.seconds);
}

std::optional<Clock::WallTime> ParseDateTime(std::string_view text, minutes localOffset) {
    if (text.size() > 64) return std::nullopt;
    Reader in(text);
    in.EatSpaces();

    int y = 0, mo = 0, d = 0;
    if (!in.Number(4, 4, y) || !in.Eat('-') || !in.Number(1, 2, mo) || !in.Eat('-') || !in.Number(1, 2, d))
        return std::nullopt;
    year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() refuses days such as 2023-02-29 but accepts year 0, hence the separate test.
    if (y < 1 || !date.ok()) return std::nullopt;

    int h = 0, mi = 0, s = 0;
    std::int64_t fraction = 0;
    minutes offset = localOffset;
    // After a 'T' a time is required. Spaces announce one only when something follows them, so a
    // date with trailing spaces still means midnight at localOffset.
    bool timeFollows = in.Eat('T') || (in.EatSpaces() && !in.AtEnd());
    if (timeFollows) {
        if (!in.Number(1, 2, h) || !in.Eat(':') || !in.Number(1, 2, mi)) return std::nullopt;
        if (in.Eat(':')) {
            if (!in.Number(1, 2, s)) return std::nullopt;
            if (in.Eat('.') && !in.Fraction(fraction)) return std::nullopt;
        }
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
        in.EatSpaces();
        if (in.Eat('Z') || in.Eat('z'))
            offset = minutes(0);
        else if ((in.Peek() == '+' || in.Peek() == '-') && !ReadOffset(in, offset))
            return std::nullopt;
        in.EatSpaces();
    }
    if (!in.AtEnd()) return std::nullopt;

    LocalTicks local = sys_days(date) + duration_cast<Ticks>(hours(h) + minutes(mi) + seconds(s)) + Ticks(fraction);
    // Local time is UTC plus the offset, so 05:08:37+01:00 becomes 04:08:37. Four-digit years stay
    // within about 2.6e18 ticks, so 64 bits hold them.
    LocalTicks utc = local - duration_cast<Ticks>(offset);
    // The wall clock counts finer units than the text, so it spans fewer years.
    if (utc < ceil<Ticks>(Clock::WallTime::min()) || utc > floor<Ticks>(Clock::WallTime::max())) return std::nullopt;
    // The range test has to come before this conversion, which multiplies the count and could
    // overflow for a far-off year.
    return time_point_cast<Clock::WallTime::duration>(utc);
}

}  // namespace Text
