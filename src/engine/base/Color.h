/*
 * Holds a colour as four floats, with constexpr helpers to build, scale and mix it.
 */
#pragma once

#include <cstdint>

/// A linear RGBA colour, each channel 0 to 1 (emission colours may go above 1).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    static constexpr Color Rgb(std::uint32_t hex, float alpha = 1) {
        // 0xff8000 gives r 255 / 255 = 1, g 128 / 255 = 0.502 and b 0.
        return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
                static_cast<float>(hex & 0xff) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Scales alpha too and does not clamp.
    constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
};

inline constexpr Color Lerp(const Color& a, const Color& b, float t) {
    // Held to 0 to 1, so the mix stays between its ends: a t of 1.5 gives b.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
