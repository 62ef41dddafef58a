#include "engine/base/Workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

namespace {

TEST(Workers, EveryPartRunsOnceOnTheThreadItIsToldAndAFailureComesBackToTheCaller) {
    Workers workers(3);
    ASSERT_EQ(workers.Threads(), 4u);
    for (std::size_t count : {1u, 2u, 7u, 500u}) {
        std::vector<int> runs(count, 0);
        std::vector<std::thread::id> ids(count);
        std::vector<std::size_t> slots(count);
        workers.Run(count, [&](std::size_t part, std::size_t thread) {
            ++runs[part];
            ids[part] = std::this_thread::get_id();
            slots[part] = thread;
        });
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(runs[i], 1) << count << " parts, part " << i;
            EXPECT_LT(slots[i], workers.Threads());
            // A thread's number is its own: parts told the same number ran on the same thread.
            for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(slots[j] != slots[i] || ids[j] == ids[i]);
            if (slots[i] == 0) {
                EXPECT_EQ(ids[i], std::this_thread::get_id());
            }
        }
    }

    int done = 0;
    std::mutex counting;
    EXPECT_THROW(workers.Run(40,
                             [&](std::size_t part, std::size_t) {
                                 if (part == 13) throw std::runtime_error("part 13");
                                 std::lock_guard lock(counting);
                                 ++done;
                             }),
                 std::runtime_error);
    EXPECT_EQ(done, 39) << "the other parts all ran";
    // And the workers take the next piece of work as before.
    std::vector<int> runs(100, 0);
    workers.Run(100, [&](std::size_t part, std::size_t) { ++runs[part]; });
    EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), 100);
}

TEST(Workers, PiecesHandedOverInQuickSuccessionRunEachPartOnce) {
    // Workers late for one piece meet the next being set up: none may take a part of either twice, or miss one.
    Workers workers(5);
    const Workers::KeepAwake awake(workers);
    std::vector<std::atomic<int>> runs(8);
    for (int piece = 0; piece < 20000; ++piece) {
        const std::size_t count = 2 + static_cast<std::size_t>(piece % 7);
        for (auto& r : runs) r.store(0);
        workers.Run(count, [&](std::size_t part, std::size_t) { runs[part].fetch_add(1); });
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "piece " << piece << ", part " << i;
    }
}

}  // namespace
