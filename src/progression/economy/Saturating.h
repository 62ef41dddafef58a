#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/// Arithmetic on stored and computed amounts that stops at the type's bounds instead of wrapping.
namespace Saturating {

template <class Int>
Int Add(Int a, Int b) {
    Int sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
    return sum;
}

template <class Int>
Int Multiply(Int a, Int b) {
    Int product;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
    return product;
}

/// The value truncated toward zero, held to the type's range; not-a-number gives 0.
template <class Int>
Int Truncate(double value) {
    if (std::isnan(value)) return 0;
    // The bounds as doubles: exact for 32 bits; for 64 the upper one rounds up to 2^63, already out of range.
    constexpr double upper = static_cast<double>(std::numeric_limits<Int>::max());
    constexpr double lower = static_cast<double>(std::numeric_limits<Int>::min());
    if (value >= upper) return std::numeric_limits<Int>::max();
    if (value <= lower) return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

}  // namespace Saturating
