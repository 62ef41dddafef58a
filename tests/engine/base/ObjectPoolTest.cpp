/*
 * Exercises an object pool through the create, get, release and destroy callbacks it is given.
 * Each callback appends to one shared log, so the tests check the order of calls as well as the
 * pool's counts. The items belong to the fixture and the pool only hands out pointers to them.
 */
#include "engine/base/ObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Item {
    int id;
};

/// A pool of items that logs every callback it runs.
struct LoggedPool {
    std::vector<std::unique_ptr<Item>> made;
    std::vector<std::string> calls;
    // The callbacks capture this and write to made and calls. Both are declared before the pool,
    // so they are built before it and destroyed after it.
    ObjectPool<Item*> pool{[this] {
                               // The id is the size before the push, so ids run 0, 1, 2 in order
                               // of creation.
                               made.push_back(std::make_unique<Item>(Item{static_cast<int>(made.size())}));
                               calls.push_back("create " + std::to_string(made.back()->id));
                               return made.back().get();
                           },
                           [this](Item* item) { calls.push_back("get " + std::to_string(item->id)); },
                           [this](Item* item) { calls.push_back("release " + std::to_string(item->id)); },
                           [this](Item* item) { calls.push_back("destroy " + std::to_string(item->id)); },
                           1,
                           2};
};

TEST(ObjectPool, ReusesReleasedItemsAndKeepsNoMoreThanItsMaximum) {
    LoggedPool logged;
    auto& pool = logged.pool;
    Item* a = pool.Get();
    Item* b = pool.Get();
    Item* c = pool.Get();
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(pool.CountActive(), 3);
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);  // the pool is full: destroyed
    EXPECT_EQ(pool.CountInactive(), 2);
    // Three were made and one was destroyed on release, so 3 - 1 = 2 remain counted.
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.CountActive(), 0);
    EXPECT_EQ(pool.Get(), b);  // the last one kept comes first
    EXPECT_EQ(logged.calls, (std::vector<std::string>{"create 0", "get 0", "create 1", "get 1", "create 2", "get 2",
                                                      "release 0", "release 1", "release 2", "destroy 2", "get 1"}));

    logged.calls.clear();
    pool.Clear();
    EXPECT_EQ(logged.calls, (std::vector<std::string>{"destroy 0"}));
    EXPECT_EQ(pool.CountInactive(), 0);
    EXPECT_EQ(pool.CountActive(), 1);  // b is still out
    pool.Release(b);
    EXPECT_EQ(pool.CountInactive(), 1);
}

TEST(ObjectPool, ReleasingAnItemThePoolKeepsIsRefused) {
    LoggedPool logged;
    Item* a = logged.pool.Get();
    logged.pool.Release(a);
    logged.calls.clear();
    // The refusal comes before the release callback runs: the log stays empty and the item is kept
    // once, not twice.
    EXPECT_THROW(logged.pool.Release(a), std::logic_error);
    EXPECT_TRUE(logged.calls.empty());
    EXPECT_EQ(logged.pool.CountInactive(), 1);

    ObjectPool<int> plain([] { return 7; }, {}, {}, {});  // the optional callbacks left out
    EXPECT_EQ(plain.Get(), 7);
    EXPECT_THROW(ObjectPool<int>([] { return 0; }, {}, {}, {}, 10, 0), std::invalid_argument);
}

}  // namespace
