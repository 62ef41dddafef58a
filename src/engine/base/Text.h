#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Clock.h"

/// Numbers, truth values and times as the game shows and logs them.
namespace Text {

/// "True" or "False".
std::string Bool(bool value);
/// Digits in groups of three with commas: "-1,234,567".
std::string Grouped(std::int64_t value);
/// The value's shortest decimal text rounded half away from zero to `decimals` places (1.005 gives "1.01"); no "-0".
std::string Fixed(double value, int decimals);
/// Fixed, with the whole part in groups of three with commas: "1,234.50".
std::string Grouped(double value, int decimals);
/// The shortest text that reads back as the same float: "0.5", "1", "1e-05".
std::string Float(float value);

/// Local time at that offset in the round-trip form, 100 ns resolution: "2026-12-30T05:08:37.1234567+01:00".
std::string RoundTripTime(Clock::WallTime at, std::chrono::minutes utcOffset);
/// A date with an optional time and offset ('Z', +hh:mm, +hhmm, +hh; none means localOffset); nullopt if invalid.
std::optional<Clock::WallTime> ParseDateTime(std::string_view text, std::chrono::minutes localOffset);
/// Local date and time to the second, for descriptions: "2026-12-30 05:08:37".
std::string LocalDateTime(Clock::WallTime at, std::chrono::minutes utcOffset);

}  // namespace Text
