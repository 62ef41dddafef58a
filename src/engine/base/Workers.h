#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// A few threads that take the parts of one piece of work alongside the thread that hands it over, for work
/// that splits into parts that share nothing (the islands of a physics step, animators that move trees of their
/// own). A part may change only what no other part touches, and hands over no work of its own; `Run` returns
/// when all of them are done.
class Workers {
public:
    using Part = std::function<void(std::size_t part, std::size_t thread)>;

    /// The process's workers, started on first use: one thread fewer than the machine has, at most seven.
    static Workers& Shared();

    explicit Workers(std::size_t threads);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    /// Threads that take parts, the caller's included; a part is told which of them, 0 to Threads() - 1, it
    /// runs on, so that it can use what belongs to that thread.
    std::size_t Threads() const { return threads_.size() + 1; }

    /// While one lives, the workers watch for work without ever sleeping: for pieces of work handed over with
    /// short gaps between them (the phases of one physics step), which a sleeping thread would wake late for.
    class KeepAwake {
    public:
        explicit KeepAwake(Workers& workers) : workers_(workers) { ++workers_.kept_; }
        ~KeepAwake() { --workers_.kept_; }
        KeepAwake(const KeepAwake&) = delete;
        KeepAwake& operator=(const KeepAwake&) = delete;

    private:
        Workers& workers_;
    };

    /// Calls part(i, thread) for every i below `count`, on this thread and the workers, and returns when all
    /// have returned. The first exception a part throws is thrown here, once every part is done.
    void Run(std::size_t count, const Part& part);

private:
    void Loop(std::size_t thread);
    void Work(std::size_t thread);

    std::vector<std::thread> threads_;
    std::mutex handing_;  ///< one piece of work at a time
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    const Part* part_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> active_{0};  ///< threads inside the current piece of work; changed under `mutex_`
    std::uint64_t generation_ = 0;
    std::atomic<std::uint64_t> posted_{0};  ///< `generation_`, for the workers that watch without the lock
    std::atomic<int> kept_{0};              ///< `KeepAwake`s alive
    std::exception_ptr failure_;
    bool stopping_ = false;
};
