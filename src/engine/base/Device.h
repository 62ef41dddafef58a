#pragma once

#include <memory>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

/// Frame timing of one device: scaled game time and real time.
struct FrameTime {
    static constexpr float FixedStep = 0.02f;
    static constexpr float MaxFrame = 0.1f;

    float delta = 0;          ///< scaled frame time
    float unscaledDelta = 0;  ///< real frame time, capped like the scaled one
    double time = 0;          ///< scaled seconds since start
    double realTime = 0;      ///< real seconds since start
    float timeScale = 1;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

/// What the base layer knows of one device: its clock, log, random numbers and frame time. The running
/// device is the only mutable global; several devices can live in one process and take turns.
class Device {
public:
    Device(std::shared_ptr<Clock> clock, std::shared_ptr<LogSink> log, std::uint64_t seed);
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// The running device; throws when none is.
    static Device& Current();
    static Device* CurrentOrNull();

    Clock& GetClock() { return *clock_; }
    LogSink& GetLog() { return *log_; }
    RandomSource& GetRandom() { return random_; }
    FrameTime& GetTime() { return time_; }

    /// Makes this device the running one until the scope ends.
    class Scope {
    public:
        explicit Scope(Device& device);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Device* previous_;
    };

private:
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<LogSink> log_;
    RandomSource random_;
    FrameTime time_;
};

/// The running device's frame time, in the words the game uses.
namespace Time {
inline float DeltaTime() { return Device::Current().GetTime().inFixedStep ? FrameTime::FixedStep * Device::Current().GetTime().timeScale : Device::Current().GetTime().delta; }
inline float UnscaledDeltaTime() { return Device::Current().GetTime().unscaledDelta; }
inline float FixedDeltaTime() { return FrameTime::FixedStep; }
inline double TimeSinceStart() { return Device::Current().GetTime().time; }
inline double RealTimeSinceStart() { return Device::Current().GetTime().realTime; }
inline float TimeScale() { return Device::Current().GetTime().timeScale; }
inline void SetTimeScale(float scale) { Device::Current().GetTime().timeScale = scale < 0 ? 0 : scale; }
inline std::int64_t FrameCount() { return Device::Current().GetTime().frameCount; }
}  // namespace Time
