#include "engine/base/Workers.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

/// Waits a moment for `ready` without sleeping, and on for as long as `stay` holds: waking a sleeping thread
/// takes longer than most parts do.
template <class Ready, class Stay>
void Watch(Ready&& ready, Stay&& stay) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
    while (!ready() && (stay() || std::chrono::steady_clock::now() < until)) std::this_thread::yield();
}

}  // namespace

Workers& Workers::Shared() {
    // Never destroyed: a process that forks or ends while they wait leaves them to the system.
    static Workers* shared = new Workers(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8) - 1);
    return *shared;
}

Workers::Workers(std::size_t threads) {
    for (std::size_t t = 0; t < threads; ++t) threads_.emplace_back([this, t] { Loop(t + 1); });
}

Workers::~Workers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Workers::Run(std::size_t count, const Part& part) {
    if (count == 0) return;
    if (threads_.empty() || count == 1) {
        for (std::size_t i = 0; i < count; ++i) part(i, 0);
        return;
    }
    std::lock_guard handing(handing_);
    {
        std::unique_lock lock(mutex_);
        // A worker that woke too late for the last piece may still be on its way out of it.
        idle_.wait(lock, [this] { return active_ == 0; });
        part_ = &part;
        count_ = count;
        next_.store(0);
        failure_ = nullptr;
        ++generation_;
        posted_.store(generation_, std::memory_order_release);
        ++active_;
    }
    wake_.notify_all();
    Work(0);
    Watch([this] { return active_.load() == 0; }, [] { return false; });
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return active_ == 0; });
    part_ = nullptr;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void Workers::Work(std::size_t thread) {
    for (std::size_t i; (i = next_.fetch_add(1)) < count_;) {
        try {
            (*part_)(i, thread);
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
        }
    }
    std::lock_guard lock(mutex_);
    if (--active_ == 0) idle_.notify_all();
}

void Workers::Loop(std::size_t thread) {
    std::uint64_t seen = 0;
    for (;;) {
        // Work handed over in quick succession (the phases of one physics step) is taken without sleeping.
        Watch([&] { return posted_.load(std::memory_order_acquire) != seen; },
              [&] { return kept_.load(std::memory_order_relaxed) > 0; });
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            ++active_;
        }
        Work(thread);
    }
}
