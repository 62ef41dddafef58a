/*
 * Feeds a mutex-guarded queue to a single thread, which takes jobs from the front and runs them
 * with the mutex released.
 */
#include "platform/Worker.h"

// The thread starts inside this initialiser and Loop uses the mutex, condition and queue at once,
// so thread_ must stay the last member declared.
Worker::Worker() : thread_([this] { Loop(); }) {}

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Worker::Run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void Worker::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job();
        } catch (...) {
            // A job reports its own failures through its callback; one that throws is dropped.
        }
    }
}
