#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

class Component;

/// Runs one device's routines: resumes each when its wait is over, stops those of ended owners.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle& handle);
    void StopAll(const Component& owner);

    /// Resumes the routines that wait on frames, seconds or a test.
    void ResumeFrame(double time, double realTime, long long frame);
    /// Resumes the routines that wait on the end of the frame.
    void ResumeEndOfFrame(long long frame);

    int Count() const;

private:
    using StatePtr = std::shared_ptr<RoutineHandle::State>;

    /// Runs a routine until it waits or ends; then files its wait.
    void Run(const StatePtr& state);
    void Finish(const StatePtr& state);
    bool Due(const RoutineHandle::State& state, double time, double realTime, long long frame) const;
    void Sweep();

    std::vector<StatePtr> routines_;
    double time_ = 0, realTime_ = 0;
    long long frame_ = 0;
    int depth_ = 0;
};
