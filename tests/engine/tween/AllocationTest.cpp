// Counts heap allocations, to hold the runner to its promise of none per step once it is warm.
#include <cstdlib>
#include <new>

#include "engine/tween/TweenFixture.h"

namespace {
bool counting = false;
int allocations = 0;

void* TryAllocate(std::size_t size) noexcept {
    if (counting) ++allocations;
    return std::malloc(size ? size : 1);
}

void* Allocate(std::size_t size) {
    if (void* p = TryAllocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Every form that the standard library may pair with plain free, so that the sanitizers see matching calls.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return TryAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using TweenAllocation = TweenTest;

TEST_F(TweenAllocation, AWarmRunnerStepsWithoutAllocating) {
    Vector3 scale{1, 1, 1};
    float gain = 0;
    for (int i = 0; i < 50; ++i) {
        Move(scale, Vector3{2, 2, 2}, 10.0f + static_cast<float>(i));
        Tween::Sequence(&owner).Append(Move(gain, 5.0f, 5.0f)).Append(Move(gain, 0.0f, 5.0f));
        Tween::DelayedCall(&owner, 30, [] {});
    }
    Step(0.02f);
    counting = true;
    Step(0.02f, 100);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(runner.Count(), 150);
}

}  // namespace
