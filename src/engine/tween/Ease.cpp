/*
 * Turns linear progress into eased progress with pure functions that share no state. Evaluate
 * settles both ends first, so the formulas only have to hold strictly between 0 and 1. The power
 * and bounce curves come from small helpers, where one direction is the other mirrored in time and
 * value.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float Overshoot = 1.70158f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Power(float t, int exponent) {
    float result = 1;
    for (int i = 0; i < exponent; ++i) result *= t;
    return result;
}

float InPower(float t, int exponent) { return Power(t, exponent); }
float OutPower(float t, int exponent) { return 1 - Power(1 - t, exponent); }
float InOutPower(float t, int exponent) {
    if (t < 0.5f) return Power(2 * t, exponent) / 2;
    return 1 - Power(2 - 2 * t, exponent) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also NaN
    // Several formulas miss their ends, such as InExpo, which would give 2^-10 at 0, and the
    // circular ones would take the root of a negative number beyond 1.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine: return std::sin(t * Pi / 2);
        case Ease::InOutSine: return -(std::cos(Pi * t) - 1) / 2;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InExpo: return std::exp2(10 * t - 10);
        case Ease::OutExpo: return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
        case Ease::InBack: return (Overshoot + 1) * t * t * t - Overshoot * t * t;
        case Ease::OutBack: {
            // Runs from -1 to 0, which makes this InBack mirrored; at t = 0.5 the result is
            // already about 1.088.
            const float u = t - 1;
            return 1 + (Overshoot + 1) * u * u * u + Overshoot * u * u;
        }
        case Ease::InOutBack: {
            constexpr float s = Overshoot * 1.525f;
            if (t < 0.5f) return (2 * t) * (2 * t) * ((s + 1) * 2 * t - s) / 2;
            // Runs from -1 to 0 over the second half, where the result goes from 0.5, the end of
            // the first half, to 1.
            const float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * Pi / 3));
        case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * Pi / 3)) + 1;
        case Ease::InOutElastic: {
            const float wave = std::sin((20 * t - 11.125f) * (2 * Pi / 4.5f));
            return t < 0.5f ? -(std::exp2(20 * t - 10) * wave) / 2 : std::exp2(-20 * t + 10) * wave / 2 + 1;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}
