/*
 * Checks the math functions against results worked out by hand, with the weight on edge cases:
 * zero vectors, opposite directions, steps of no length and factors outside 0 to 1. Two helpers
 * compare vectors and rotations within a tolerance and print both values on a mismatch. The cases
 * also pin down the conventions the rest relies on: z is forward, y is up, angles are in degrees
 * unless a step is given in radians, and Euler turns go z, x, y.
 */
#include "engine/base/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float Tolerance = 1e-5f;

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = Tolerance) {
    // Each component is held to the tolerance on its own, not the distance as a whole.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(tolerance)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

/// Same rotation: q and -q are one.
::testing::AssertionResult Same(Quaternion actual, Quaternion expected, float tolerance = 1e-4f) {
    // For unit quaternions the dot product is 1 or -1 when they turn alike. The length is checked
    // as well, since a result that is not of unit length could reach 1 by chance.
    float d = std::fabs(glm::dot(actual, expected));
    if (std::fabs(d - 1) <= tolerance && std::fabs(glm::length(actual) - 1) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.w << "; " << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not (" << expected.w << "; " << expected.x << ", " << expected.y
                                         << ", " << expected.z << ")";
}

TEST(Math, Numbers) {
    EXPECT_EQ(Math::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Math::Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Math::Clamp01(0.25f), 0.25f);
    EXPECT_EQ(Math::Lerp(2, 4, 0.5f), 3);
    // Factors outside 0 to 1 are held at the ends.
    EXPECT_EQ(Math::Lerp(2, 4, 1.5f), 4);
    EXPECT_EQ(Math::Lerp(2, 4, -1), 2);
    EXPECT_EQ(Math::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Math::InverseLerp(2, 4, 9), 1);
    // A falling range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(Math::InverseLerp(4, 2, 3.5f), 0.25f);
    // A range without width would divide by zero; the answer is 0.
    EXPECT_EQ(Math::InverseLerp(2, 2, 2), 0);
    EXPECT_EQ(Math::MoveTowards(0, 1, 0.25f), 0.25f);
    EXPECT_EQ(Math::MoveTowards(0, -1, 0.25f), -0.25f);
    EXPECT_EQ(Math::MoveTowards(0.9f, 1, 0.25f), 1);
}

TEST(Math, SmoothDampArrivesWithoutOvershootAndHonoursMaxSpeed) {
    float value = 0, velocity = 0;
    float previous = value;
    // Four seconds in steps of 0.02. Each value has to lie between the last one and the goal,
    // which rules out both overshoot and swinging back.
    for (int i = 0; i < 200; ++i) {
        value = Math::SmoothDamp(value, 10, velocity, 0.3f, Math::Infinity, 0.02f);
        ASSERT_LE(value, 10);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10, 1e-3f);

    value = 0;
    velocity = 0;
    for (int i = 0; i < 50; ++i) {
        float before = value;
        value = Math::SmoothDamp(value, 100, velocity, 0.1f, 5, 0.02f);
        // At a top speed of 5 a step of 0.02 may cover 0.1; the rest is room for rounding.
        ASSERT_LE(value - before, 5 * 0.02f + 1e-4f);
    }

    // A paused frame changes nothing and leaves a usable velocity.
    velocity = 0;
    // With no time passed, a velocity computed as distance over time would be 0 / 0, and that NaN
    // would spoil later frames.
    EXPECT_EQ(Math::SmoothDamp(3, 3, velocity, 0.3f, Math::Infinity, 0), 3);
    EXPECT_FALSE(std::isnan(velocity));

    Vector3 position = Math::Zero, speed = Math::Zero;
    Vector3 goal{3, -4, 12};
    for (int i = 0; i < 300; ++i) {
        position = Math::SmoothDamp(position, goal, speed, 0.2f, 20, 0.02f);
        // The start is the origin and the goal is 13 away, so a greater length would mean that the
        // vector went past it.
        ASSERT_LE(Math::Length(position), Math::Length(goal) + 1e-4f);
    }
    EXPECT_TRUE(Near(position, goal, 1e-3f));
    EXPECT_TRUE(Near(Math::SmoothDamp(goal, goal, speed, 0.2f, 20, 0), goal));
    EXPECT_FALSE(std::isnan(speed.x));
}

TEST(Math, NormalizingStopsAtTheLimit) {
    EXPECT_TRUE(Near(Math::Normalized(Vector3(3, 0, 4)), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(Near(Math::Normalized(Vector3(0, 2e-5f, 0)), Math::Up));
    // The limit itself still counts as zero: 1e-5 gives the zero vector, while 2e-5 above is
    // scaled to full length.
    EXPECT_EQ(Math::Normalized(Vector3(0, 1e-5f, 0)), Math::Zero);
    EXPECT_EQ(Math::Normalized(Vector3(0, 9e-6f, 0)), Math::Zero);
    EXPECT_EQ(Math::Normalized(Math::Zero), Math::Zero);
    EXPECT_EQ(Math::Normalized(Vector2(0, 1e-5f)), Vector2(0, 0));
    EXPECT_NEAR(Math::Normalized(Vector2(-3, 4)).x, -0.6f, Tolerance);
    EXPECT_FLOAT_EQ(Math::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5);
    EXPECT_FLOAT_EQ(Math::Distance(Vector2(1, 1), Vector2(4, 5)), 5);
}

TEST(Math, LengthClampsAndCross) {
    EXPECT_TRUE(Near(Math::ClampLength({0, 0, 10}, 2), {0, 0, 2}));
    EXPECT_TRUE(Near(Math::ClampLength({0, 0, 1}, 2), {0, 0, 1}));
    EXPECT_NEAR(Math::Length(Math::ClampLength(Vector2(3, 4), 1)), 1, Tolerance);
    EXPECT_TRUE(Near(Math::Cross(Math::Up, Math::Forward), Math::Right));
}

TEST(Math, AnglesBetweenVectors) {
    struct Case {
        Vector3 from, to;
        float angle, signedAboutUp;
    };
    // The signed angle takes its sign from the side of the axis the turn lies on. An about-turn,
    // or a turn toward the axis itself, has no side and counts as positive. Vectors of almost no
    // length give 0, even at right angles to each other.
    for (auto c : std::vector<Case>{{Math::Forward, Math::Right, 90, 90},
                                    {Math::Forward, Math::Left, 90, -90},
                                    {Math::Forward, {1, 0, 1}, 45, 45},
                                    {{0, 0, 5}, {0, 0, 0.1f}, 0, 0},
                                    {Math::Forward, Math::Back, 180, 180},
                                    {Math::Forward, Math::Up, 90, 90},
                                    {Math::Zero, Math::Right, 0, 0},
                                    {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0, 0}}) {
        EXPECT_NEAR(Math::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Math::SignedAngle(c.from, c.to, Math::Up), c.signedAboutUp, 1e-3f);
    }
    EXPECT_EQ(Math::SignedAngle(Math::Forward, Math::Right, Math::Up), 90);
}

TEST(Math, VectorSlerpTurnsAndScales) {
    Vector3 half = Math::Slerp({0, 0, 1}, {3, 0, 0}, 0.5f);
    EXPECT_NEAR(Math::Angle(half, Math::Forward), 45, 1e-3f);
    EXPECT_NEAR(Math::Angle(half, Math::Right), 45, 1e-3f);
    // Direction and length are blended apart: halfway between lengths 1 and 3 is 2, where a
    // straight line between the points would cut the corner and come out shorter.
    EXPECT_NEAR(Math::Length(half), 2, Tolerance);
    EXPECT_TRUE(Near(Math::Slerp(Math::Forward, Math::Right, 2), Math::Right));
    EXPECT_TRUE(Near(Math::Slerp(Math::Forward, Math::Right, -1), Math::Forward));
    EXPECT_TRUE(Near(Math::Slerp(Math::Forward, Math::Forward * 3.0f, 0.5f), {0, 0, 2}));
    // The zero vector has no direction to turn from, so only the length grows along the target.
    EXPECT_TRUE(Near(Math::Slerp(Math::Zero, Math::Right, 0.5f), {0.5f, 0, 0}));

    // An about-turn of a level direction stays level.
    Vector3 turning = Math::Slerp(Math::Forward, Math::Back, 0.5f);
    // Opposite vectors can be joined by a turn in countless planes; this one has to go about the
    // up axis and not over the top.
    EXPECT_NEAR(turning.y, 0, Tolerance);
    EXPECT_NEAR(Math::Length(turning), 1, Tolerance);
    EXPECT_TRUE(Near(Math::Slerp(Math::Forward, Math::Back, 1), Math::Back));
}

TEST(Math, VectorStepsTowardATarget) {
    EXPECT_TRUE(Near(Math::Lerp(Vector3(0, 0, 0), Vector3(2, 4, 6), 0.5f), {1, 2, 3}));
    EXPECT_TRUE(Near(Math::Lerp(Vector3(0, 0, 0), Vector3(2, 4, 6), 3), {2, 4, 6}));
    EXPECT_TRUE(Near(Math::MoveTowards(Math::Zero, {0, 0, 10}, 3), {0, 0, 3}));
    EXPECT_TRUE(Near(Math::MoveTowards({0, 0, 9}, {0, 0, 10}, 3), {0, 0, 10}));

    // Two limits at once: at most 30 degrees, given in radians, and at most 1 of length. The
    // length goes from 1 toward 4 and stops at 2.
    Vector3 step = Math::RotateTowards(Math::Forward, Math::Right * 4.0f, 30 * Math::Deg2Rad, 1);
    EXPECT_NEAR(Math::Angle(step, Math::Forward), 30, 1e-3f);
    EXPECT_NEAR(Math::SignedAngle(Math::Forward, step, Math::Up), 30, 1e-3f);
    EXPECT_NEAR(Math::Length(step), 2, Tolerance);
    // Here both limits exceed what is left, 2 radians against a quarter turn and 10 against 3, so
    // the step ends on the target.
    EXPECT_TRUE(Near(Math::RotateTowards(Math::Forward, Math::Right * 4.0f, 2, 10), {4, 0, 0}));
    EXPECT_TRUE(Near(Math::RotateTowards(Math::Zero, Math::Right * 4.0f, 2, 1), {1, 0, 0}));
}

TEST(Math, SanityOfTheAxes) {
    EXPECT_TRUE(Near(Math::Rotate(Math::Euler(0, 90, 0), Math::Forward), Math::Right));
    // A positive turn about x looks down, which sets the sign of pitch.
    EXPECT_TRUE(Near(Math::Rotate(Math::Euler(90, 0, 0), Math::Forward), Math::Down));
    EXPECT_TRUE(Near(Math::Rotate(Math::Euler(0, 0, 90), Math::Right), Math::Up));
    EXPECT_TRUE(Near(Math::Rotate(Math::LookRotation(Math::Right), Math::Forward), Math::Right));
    // z first, then x, then y, all about the world's axes.
    EXPECT_TRUE(Near(Math::Rotate(Math::Euler(90, 90, 0), Math::Up), Math::Right));
    // The z turn takes right to up, and the y turn leaves up alone. Turning about y first would
    // end at back instead.
    EXPECT_TRUE(Near(Math::Rotate(Math::Euler(0, 90, 90), Math::Right), Math::Up));
    // Right goes to up by the z turn, then to forward by the x turn.
    EXPECT_TRUE(Near(Math::Rotate(Math::Euler(90, 0, 90), Math::Right), Math::Forward));
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    for (Vector3 e : std::vector<Vector3>{{0, 0, 0},
                                          {10, 20, 30},
                                          {350, 200, 5},
                                          {0, 270, 0},
                                          {89, 45, 10},
                                          {271, 0, 359},
                                          {0, 0, 180},
                                          {45, 180, 90}}) {
        Vector3 back = Math::EulerAngles(Math::Euler(e));
        // Compared as rotations, because different triples of angles can describe the same one.
        EXPECT_TRUE(Same(Math::Euler(back), Math::Euler(e))) << e.x << " " << e.y << " " << e.z;
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0);
            EXPECT_LT(a, 360);
        }
    }
    EXPECT_TRUE(Near(Math::EulerAngles(Math::Euler(10, 20, 30)), {10, 20, 30}, 1e-3f));
    // Negative angles come back from the top of the range: -10 reads as 350.
    EXPECT_TRUE(Near(Math::EulerAngles(Math::Euler(-10, -20, -30)), {350, 340, 330}, 1e-3f));
    EXPECT_TRUE(Near(Math::EulerAngles(Math::Identity), Math::Zero));
    // Straight down and straight up: only the sum of y and z is defined, and it survives.
    for (float pitch : {90.0f, -90.0f}) {
        Quaternion q = Math::Euler(pitch, 30, 20);
        EXPECT_TRUE(Same(Math::Euler(Math::EulerAngles(q)), q)) << pitch;
    }
}

TEST(Math, LookRotationAimsZAndKeepsYUp) {
    // Lengths differ on purpose, as only the direction may matter; the last one points almost
    // straight down, close to where up stops being a guide.
    for (Vector3 forward : std::vector<Vector3>{{1, 0, 0}, {0, 0, -2}, {1, 1, 1}, {-3, 0.5f, 2}, {0, -1, 0.01f}}) {
        Quaternion q = Math::LookRotation(forward);
        Vector3 y = Math::Rotate(q, Math::Up);
        EXPECT_TRUE(Near(Math::Rotate(q, Math::Forward), Math::Normalized(forward)));
        EXPECT_NEAR(Math::Dot(Math::Rotate(q, Math::Right), Math::Up), 0, Tolerance);  // no roll
        EXPECT_GT(y.y, 0);
    }
    // This up vector is at right angles to forward, so the result can match it exactly, roll
    // included.
    Quaternion tilted = Math::LookRotation(Math::Forward, {1, 1, 0});
    EXPECT_TRUE(Near(Math::Rotate(tilted, Math::Up), Math::Normalized(Vector3(1, 1, 0))));

    EXPECT_TRUE(Same(Math::LookRotation(Math::Zero), Math::Identity));
    // Looking along the up axis leaves the roll undefined. What still has to hold is a unit
    // quaternion that aims the right way.
    for (Vector3 forward : {Math::Up, Math::Down * 2.0f}) {
        Quaternion q = Math::LookRotation(forward);
        EXPECT_NEAR(glm::length(q), 1, Tolerance);
        EXPECT_TRUE(Near(Math::Rotate(q, Math::Forward), Math::Normalized(forward)));
    }
}

TEST(Math, FromToAndAngleAxis) {
    for (auto [from, to] : std::vector<std::pair<Vector3, Vector3>>{{Math::Forward, Math::Right},
                                                                    {{1, 2, 3}, {-2, 0.5f, 1}},
                                                                    {Math::Forward, Math::Back},
                                                                    {Math::Up, Math::Down * 3.0f},
                                                                    {Math::Right, Math::Right * 2.0f}}) {
        Quaternion q = Math::FromToRotation(from, to);
        // For opposite vectors many axes would do, so the test looks at where the vector ends and
        // how far it turned, not at the quaternion.
        EXPECT_TRUE(Near(Math::Rotate(q, Math::Normalized(from)), Math::Normalized(to)));
        EXPECT_NEAR(Math::Angle(Math::Identity, q), Math::Angle(from, to), 1e-2f);
    }
    EXPECT_TRUE(Same(Math::FromToRotation(Math::Zero, Math::Up), Math::Identity));
    // The axis need not have unit length; one of zero length gives no turn.
    EXPECT_TRUE(Same(Math::AngleAxis(90, {0, 5, 0}), Math::Euler(0, 90, 0)));
    EXPECT_TRUE(Same(Math::AngleAxis(90, Math::Zero), Math::Identity));
}

TEST(Math, QuaternionAnglesAndSteps) {
    Quaternion a = Math::Euler(0, 10, 0);
    Quaternion b = Math::Euler(0, 100, 0);
    EXPECT_NEAR(Math::Angle(a, b), 90, 1e-3f);
    EXPECT_NEAR(Math::Angle(a, -a), 0, 1e-3f);
    EXPECT_NEAR(Math::Angle(a, a), 0, 1e-3f);
    // The cosine of half this angle differs from 1 by only about 1e-7, close to the last step of a
    // float. An arc cosine of it would be too coarse for this tolerance.
    EXPECT_NEAR(Math::Angle(Math::Identity, Math::Euler(0, 0.05f, 0)), 0.05f, 1e-3f);
    // The angle is that of the shorter way, so 270 reads as 90.
    EXPECT_NEAR(Math::Angle(Math::Identity, Math::Euler(0, 270, 0)), 90, 1e-3f);

    EXPECT_TRUE(Same(Math::RotateTowards(a, b, 30), Math::Euler(0, 40, 0)));
    // The step of 120 covers the 90 that are left, and the target itself comes back, equal to the
    // last bit.
    EXPECT_EQ(Math::RotateTowards(a, b, 120), b);

    EXPECT_TRUE(Same(Math::Slerp(a, b, 0.5f), Math::Euler(0, 55, 0)));
    EXPECT_TRUE(Same(Math::Slerp(a, b, 7), b));
    EXPECT_TRUE(Same(Math::Lerp(a, b, 0.5f), Math::Euler(0, 55, 0)));
    // The shorter way round, whichever sign the target has.
    Quaternion from = Math::Euler(0, 350, 0), to = Math::Euler(0, 20, 0);
    for (Quaternion target : {to, -to}) {
        // From 350 to 20 is 30 degrees by way of 0, so halfway lies at 5; the long way would give
        // 185.
        EXPECT_TRUE(Same(Math::Slerp(from, target, 0.5f), Math::Euler(0, 5, 0)));
        EXPECT_TRUE(Same(Math::Lerp(from, target, 0.5f), Math::Euler(0, 5, 0)));
    }

    Quaternion q = Math::Euler(30, 60, 90);
    EXPECT_TRUE(Same(Math::Inverse(q) * q, Math::Identity));
    // Turning forth and back has to return the same vector, which the product above shows only for
    // the quaternion.
    EXPECT_TRUE(Near(Math::Rotate(Math::Inverse(q), Math::Rotate(q, {1, 2, 3})), {1, 2, 3}));
}

TEST(Math, SlerpKeepsAnEvenPaceAtEveryAngle) {
    const Vector3 axis = Math::Normalized(Vector3{1, 2, 0.5f});
    const Quaternion from = Math::Euler(10, 20, 30);
    for (float degrees : {0.5f, 5.0f, 30.0f, 90.0f, 150.0f, 179.0f})
        for (float t : {0.1f, 0.25f, 0.5f, 0.7f, 0.95f}) {
            const Quaternion to = Math::AngleAxis(degrees, axis) * from;
            // The exact answer is the same turn by a share of the angle. Blending the components
            // and scaling to unit length would not keep to it: for 150 degrees at 0.25 it gives
            // about 33 instead of 37.5. The angles stop at 179, as at 180 neither way round is
            // shorter.
            const Quaternion exact = Math::AngleAxis(degrees * t, axis) * from;
            EXPECT_LT(Math::Angle(Math::Slerp(from, to, t), exact), 0.06f) << degrees << " degrees at " << t;
        }
}

TEST(Math, MatricesScaleThenRotateThenMove) {
    Matrix4 m = Math::TRS({10, 0, 0}, Math::Euler(0, 90, 0), {2, 2, 2});
    // Forward is scaled to 2, turned to point along x and then moved by 10, which makes 12.
    EXPECT_TRUE(Near(Math::TransformPoint(m, Math::Forward), {12, 0, 0}));
    EXPECT_TRUE(Near(Math::TransformPoint(m, Math::Zero), {10, 0, 0}));
    // Uneven scale shows the order: up grows to 3 along its own axis, then turns to -x. Turned
    // first, it would meet the x scale of 1 and end at -1.
    Matrix4 squash = Math::TRS(Math::Zero, Math::Euler(0, 0, 90), {1, 3, 1});
    EXPECT_TRUE(Near(Math::TransformPoint(squash, Math::Up), {-3, 0, 0}));
}

}  // namespace
