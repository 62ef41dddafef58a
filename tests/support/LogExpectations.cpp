/*
 * Compares a device's log with what its test announced. Verify walks the lines it has not yet
 * seen, and Take crosses off one expectation for each error or warning that matches; unmatched
 * lines and leftover expectations both become test failures.
 */
#include "support/LogExpectations.h"

#include <gtest/gtest.h>

namespace {
bool Take(std::vector<std::string>& expected, const std::string& text) {
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (text.find(*it) != std::string::npos) {
            // One expectation covers one line, so an error logged twice must be announced twice.
            expected.erase(it);
            return true;
        }
    }
    return false;
}
}  // namespace

bool LogExpectations::Contains(std::string_view fragment, LogLevel level) const {
    for (const auto& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

void LogExpectations::Verify() {
    const auto& lines = Lines();
    for (; verified_ < lines.size(); ++verified_) {
        const auto& line = lines[verified_];
        if (line.level == LogLevel::Error && !Take(expectedErrors_, line.text))
            ADD_FAILURE() << "unexpected error logged: " << line.text;
        // Take runs before the allowance is looked at, so an expected warning is crossed off even
        // when warnings are allowed.
        if (line.level == LogLevel::Warning && !Take(expectedWarnings_, line.text) && !warningsAllowed_)
            ADD_FAILURE() << "unexpected warning logged: " << line.text;
    }
    for (const auto& e : expectedErrors_) ADD_FAILURE() << "expected error never logged: " << e;
    for (const auto& w : expectedWarnings_) ADD_FAILURE() << "expected warning never logged: " << w;
    expectedErrors_.clear();
    expectedWarnings_.clear();
}
