#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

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

    /// Per-device state of an engine module (its tweens, its physics world, ...), made on first use and
    /// ended with the device, last made first ended.
    template <class T>
    T& Extension() {
        auto found = extensions_.find(typeid(T));
        if (found != extensions_.end()) return *static_cast<T*>(found->second);
        auto made = std::make_unique<Holder<T>>();
        T& value = made->value;
        extensions_.emplace(typeid(T), &value);
        extensionOrder_.push_back(std::move(made));
        return value;
    }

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

protected:
    /// Ends every extension, newest first; a device whose extensions refer to its other parts calls this
    /// before those parts go.
    void EndExtensions();

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        T value;
    };

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<LogSink> log_;
    RandomSource random_;
    FrameTime time_;
    std::unordered_map<std::type_index, void*> extensions_;
    std::vector<std::unique_ptr<HolderBase>> extensionOrder_;
};

/// The running device's frame time, in the words the game uses.
namespace Time {
inline float DeltaTime() {
    return Device::Current().GetTime().inFixedStep ? FrameTime::FixedStep * Device::Current().GetTime().timeScale
                                                   : Device::Current().GetTime().delta;
}
inline float UnscaledDeltaTime() { return Device::Current().GetTime().unscaledDelta; }
inline float FixedDeltaTime() { return FrameTime::FixedStep; }
inline double TimeSinceStart() { return Device::Current().GetTime().time; }
inline double RealTimeSinceStart() { return Device::Current().GetTime().realTime; }
inline float TimeScale() { return Device::Current().GetTime().timeScale; }
inline void SetTimeScale(float scale) { Device::Current().GetTime().timeScale = scale < 0 ? 0 : scale; }
inline std::int64_t FrameCount() { return Device::Current().GetTime().frameCount; }
}  // namespace Time
