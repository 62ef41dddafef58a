#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

/// A captured log that fails the running test on any error or warning it was not told to expect.
class LogExpectations : public CapturedLog {
public:
    /// An error whose text contains `fragment` is expected once.
    void ExpectError(std::string fragment) { expectedErrors_.push_back(std::move(fragment)); }
    void ExpectWarning(std::string fragment) { expectedWarnings_.push_back(std::move(fragment)); }
    /// Warnings pass unremarked, for a test whose input is random; errors still fail it.
    void AllowWarnings() { warningsAllowed_ = true; }
    /// Reports, as test failures, unexpected errors and expectations that never came true.
    void Verify();

private:
    std::vector<std::string> expectedErrors_;
    std::vector<std::string> expectedWarnings_;
    std::size_t verified_ = 0;
    bool warningsAllowed_ = false;
};
