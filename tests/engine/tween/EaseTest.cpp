/*
 * Checks the easing curves against a table of known values. One test walks the rows through
 * Evaluate, which has to match each row inside the curve, return exact values at both ends and
 * clamp times outside 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

// `quarter` and `half` are the expected results at times 0.25 and 0.5.
struct EaseCase {
    Ease ease;
    float quarter;
    float half;
};

// Reference values of the usual curves (back overshoot 1.70158, elastic periods 0.3 and 0.45).
const EaseCase Cases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.07612047f, 0.2928932f},
    {Ease::OutSine, 0.3826834f, 0.7071068f},
    {Ease::InOutSine, 0.1464466f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.6835938f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InQuint, 0.0009765625f, 0.03125f},
    {Ease::OutQuint, 0.7626953f, 0.96875f},
    {Ease::InOutQuint, 0.015625f, 0.5f},
    {Ease::InExpo, 0.005524272f, 0.03125f},
    {Ease::OutExpo, 0.8232233f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InCirc, 0.03175416f, 0.1339746f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f},
    {Ease::InOutCirc, 0.0669873f, 0.5f},
    {Ease::InBack, -0.06413656f, -0.0876975f},
    {Ease::OutBack, 0.8174097f, 1.087697f},
    {Ease::InOutBack, -0.09968184f, 0.5f},
    {Ease::InElastic, -0.005524272f, -0.015625f},
    {Ease::OutElastic, 0.9116117f, 1.015625f},
    {Ease::InOutElastic, 0.01196944f, 0.5f},
    {Ease::InBounce, 0.02734375f, 0.234375f},
    {Ease::OutBounce, 0.4726562f, 0.765625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndPassesItsReferencePoints) {
    // This equals the number of curves only while InOutBounce is the last enumerator and the
    // values count up from 0.
    ASSERT_EQ(std::size(Cases), static_cast<std::size_t>(Ease::InOutBounce) + 1);
    for (const auto& c : Cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The ends are compared exactly, so a formula that merely rounds close to 0 or 1 does not
        // pass.
        EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
        // Inner points get a small tolerance for rounding. InQuad, for example, gives 0.25 * 0.25
        // = 0.0625.
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 2e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 2e-6f);
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);  // clamped
        EXPECT_EQ(Evaluate(c.ease, 3), 1.0f);
    }
}

}  // namespace
