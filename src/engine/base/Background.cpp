/*
 * Hands jobs to one thread through flags kept under a mutex: Start marks a job pending, the loop
 * runs it unlocked and clears the mark, and Wait sleeps until then and rethrows a failure.
 */
#include "engine/base/Background.h"

#include <utility>

Background::~Background() {
    if (!thread_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        // A job in hand is finished first; its failure is dropped if Wait was not called.
        done_.wait(lock, [this] { return !pending_; });
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Background::Start(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        pending_ = true;
        failure_ = nullptr;
    }
    busy_ = true;
    if (!thread_.joinable())
        thread_ = std::thread([this] { Loop(); });
    else
        wake_.notify_one();
}

void Background::Wait() {
    if (!busy_) return;
    busy_ = false;
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_; });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void Background::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        if (!pending_) return;
        std::function<void()> job = std::move(job_);
        lock.unlock();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        pending_ = false;
        // The job is destroyed with the lock held, so before Wait can return.
        done_.notify_all();
    }
}
