#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

/// A thread of its own that runs one job at a time while the thread that started it goes on, for work whose
/// result is wanted later in the frame (the navigation crowd's step). The job may touch only what the starter
/// leaves alone until `Wait` returns. The thread starts with the first job.
class Background {
public:
    Background() = default;
    /// Waits for the job in hand, if any.
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    /// Hands over a job; one handed over before must have been waited for.
    void Start(std::function<void()> job);
    /// Returns once the job handed over last is done (at once when there is none); what it threw is thrown
    /// here.
    void Wait();
    /// A job was handed over and not yet waited for.
    bool Busy() const { return busy_; }

private:
    void Loop();

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::function<void()> job_;
    bool busy_ = false;     ///< a job was handed over and not waited for; the starter's own
    bool pending_ = false;  ///< a job waits for the thread or runs on it
    bool stopping_ = false;
    std::exception_ptr failure_;
};
