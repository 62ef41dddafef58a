#pragma once

#include <chrono>

/// The device's view of time: a monotonic clock for frames, and the wall clock with its UTC offset.
class Clock {
public:
    using WallTime = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    /// Seconds on a monotonic clock.
    virtual double Now() const = 0;
    virtual WallTime WallNow() const = 0;
    /// The local offset from UTC at that moment.
    virtual std::chrono::minutes UtcOffset(WallTime at) const = 0;
};

/// The machine's clocks.
class SystemClock : public Clock {
public:
    double Now() const override;
    WallTime WallNow() const override;
    std::chrono::minutes UtcOffset(WallTime at) const override;
};

/// A clock that moves only when told: frames in tests take no real time.
class FakeClock : public Clock {
public:
    double Now() const override { return now_; }
    WallTime WallNow() const override {
        return wall_ + std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(now_));
    }
    std::chrono::minutes UtcOffset(WallTime) const override { return offset_; }

    void Advance(double seconds) { now_ += seconds; }
    void SetWallStart(WallTime start) { wall_ = start; }
    void SetUtcOffset(std::chrono::minutes offset) { offset_ = offset; }

private:
    double now_ = 0;
    WallTime wall_{std::chrono::sys_days{std::chrono::year{2026} / 6 / 1}};
    std::chrono::minutes offset_{0};
};
