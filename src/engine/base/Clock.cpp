/*
 * Reads frame time from the steady clock, and the date and local offset from the system's clock
 * and time zone.
 */
#include "engine/base/Clock.h"

#include <ctime>

double SystemClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Clock::WallTime SystemClock::WallNow() const { return std::chrono::system_clock::now(); }

std::chrono::minutes SystemClock::UtcOffset(WallTime at) const {
    std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The field holds seconds east of UTC: 7200 gives 120 minutes.
    return std::chrono::minutes(local.tm_gmtoff / 60);
}
