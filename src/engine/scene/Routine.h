#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

/// A routine: a coroutine that a component starts and that waits on frames, the end of a frame or
/// seconds of game or real time. Write it as a member function returning `Routine`; it runs at once up
/// to its first wait and stops when its owner's object is deactivated or destroyed.
///
///     Routine Blink() {
///         co_await Wait::Seconds(0.5f);
///         ...
///     }
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, Child };
    Kind kind = Kind::None;
    double seconds = 0;
    std::function<bool()> until;
    Routine child;
};

struct Routine::promise_type {
    RoutineWait wait;
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    struct Suspend {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    Suspend await_transform(RoutineWait next) {
        wait = std::move(next);
        return {};
    }
    /// Waiting on another routine starts it and resumes when it has run to its end.
    Suspend await_transform(Routine child) {
        wait = RoutineWait{};
        wait.kind = RoutineWait::Kind::Child;
        wait.child = std::move(child);
        return {};
    }
};

namespace Wait {
inline RoutineWait Of(RoutineWait::Kind kind, double seconds = 0) {
    RoutineWait wait;
    wait.kind = kind;
    wait.seconds = seconds;
    return wait;
}
/// Resumes in the next frame.
inline RoutineWait NextFrame() { return Of(RoutineWait::Kind::NextFrame); }
/// Resumes after this frame has been drawn.
inline RoutineWait EndOfFrame() { return Of(RoutineWait::Kind::EndOfFrame); }
/// Resumes after that many seconds of scaled game time.
inline RoutineWait Seconds(double seconds) { return Of(RoutineWait::Kind::Seconds, seconds); }
/// Resumes after that many seconds of real time, whatever the time scale.
inline RoutineWait RealSeconds(double seconds) { return Of(RoutineWait::Kind::RealSeconds, seconds); }
/// Resumes at the first frame at which the test holds (tested once a frame).
inline RoutineWait Until(std::function<bool()> test) {
    RoutineWait wait = Of(RoutineWait::Kind::Until);
    wait.until = std::move(test);
    return wait;
}
}  // namespace Wait

class Component;

/// Names one started routine so that it can be stopped; harmless once the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineRunner;
    struct State;
    explicit RoutineHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};
