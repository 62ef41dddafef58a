// Holds the runner to its promise of no allocation per step once it is warm.
#include "allocations/Allocations.h"
#include "engine/tween/TweenFixture.h"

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
    const AllocationCount count;
    Step(0.02f, 100);
    EXPECT_EQ(count.Made(), 0);
    EXPECT_EQ(runner.Count(), 150);
}

}  // namespace
