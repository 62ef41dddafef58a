#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

/// Keeps every line of a device's log, and fails the running test on any error or warning it was not told to
/// expect.
class LogExpectations : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view message) override { lines_.push_back({level, std::string(message)}); }
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment, LogLevel level) const;
    void Clear() { lines_.clear(); }

    /// An error whose text contains `fragment` is expected once.
    void ExpectError(std::string fragment) { expectedErrors_.push_back(std::move(fragment)); }
    void ExpectWarning(std::string fragment) { expectedWarnings_.push_back(std::move(fragment)); }
    /// Warnings pass unremarked, for a test whose input is random; errors still fail it.
    void AllowWarnings() { warningsAllowed_ = true; }
    /// Reports, as test failures, unexpected errors and expectations that never came true.
    void Verify();

private:
    std::vector<Line> lines_;
    std::vector<std::string> expectedErrors_;
    std::vector<std::string> expectedWarnings_;
    std::size_t verified_ = 0;
    bool warningsAllowed_ = false;
};
