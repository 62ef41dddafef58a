/*
 * Hands jobs to a background worker one at a time and checks what Wait, a throwing job and the
 * destructor promise.
 */
#include "engine/base/Background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

TEST(Background, EachJobRunsOnItsOwnThreadAndIsDoneWhenWaitReturns) {
    Background background;
    background.Wait();  // nothing handed over yet
    std::atomic<int> go{0};
    // Neither this nor the id is atomic: the job's writes may be read here only because Wait has
    // returned.
    int total = 0;
    std::thread::id ran;
    for (int job = 1; job <= 50; ++job) {
        background.Start([&, job] {
            while (job == 1 && !go.load()) std::this_thread::yield();  // the first waits to be let go
            total += job;
            ran = std::this_thread::get_id();
        });
        // Later jobs may already have finished by now, so Busy has to stay true until Wait has
        // been called, not merely until the job ends.
        EXPECT_TRUE(background.Busy());
        if (job == 1) go = 1;  // it is running beside this thread, or about to
        background.Wait();
        EXPECT_FALSE(background.Busy());
        EXPECT_EQ(total, job * (job + 1) / 2);
        EXPECT_NE(ran, std::this_thread::get_id());
    }
}

TEST(Background, AFailureComesBackAtTheWaitAndTheNextJobStillRuns) {
    Background background;
    background.Start([] { throw std::runtime_error("lost"); });
    EXPECT_THROW(background.Wait(), std::runtime_error);
    bool ran = false;
    background.Start([&] { ran = true; });
    background.Wait();
    EXPECT_TRUE(ran);
}

TEST(Background, EndingWaitsForTheJobInHand) {
    // Declared outside the block so that it outlives the worker, whose destructor has to let the
    // job finish.
    std::atomic<bool> done{false};
    {
        Background background;
        background.Start([&] {
            std::this_thread::yield();
            done = true;
        });
    }
    EXPECT_TRUE(done);
}

}  // namespace
