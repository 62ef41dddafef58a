#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "support/TestApp.h"

/// Runs frames until `done` holds, for tests whose services work on real threads and files; false after
/// twenty seconds of real time (a loaded machine can take seconds to sync a file).
inline bool FramesUntil(TestApp& t, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        t.Frame();
    }
    return true;
}
