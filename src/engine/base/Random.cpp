/*
 * Produces repeatable random numbers by advancing two seeded 64-bit words; the free functions
 * share the running device's source, so an extra draw shifts the later results.
 */
#include "engine/base/Random.h"

#include <cmath>

#include "engine/base/Device.h"

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
}  // namespace

// SplitMix advances its argument and maps distinct inputs to distinct outputs, so the two words
// can't both be zero, a state Next would never leave.
void RandomSource::Seed(std::uint64_t seed) {
    state_[0] = SplitMix(seed);
    state_[1] = SplitMix(seed);
}

// xorshift128+: small, fast and repeatable on every platform.
std::uint32_t RandomSource::Next() {
    std::uint64_t s1 = state_[0];
    const std::uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<std::uint32_t>((state_[1] + s0) >> 32);
}

// 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the largest draw give 1.
float RandomSource::Value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, since the span can exceed int. Range(-2, 3) has span 5, so a draw of 13 gives
    // -2 + 3 = 1.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
}

Vector3 RandomSource::OnUnitSphere() {
    // Equal steps in z cut equal areas of the sphere, so points don't crowd at the poles.
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// The cube root spreads points evenly by volume: a Value of 0.125 gives radius 0.5, enclosing an
// eighth of the ball.
Vector3 RandomSource::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

Vector2 RandomSource::InsideUnitCircle() {
    const float angle = Range(0.0f, 6.2831853f);
    // Evens out the area likewise: a Value of 0.25 gives radius 0.5, enclosing a quarter of the
    // disc.
    const float r = std::sqrt(Value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

namespace Random {
float Value() { return Device::Current().GetRandom().Value(); }
float Range(float min, float max) { return Device::Current().GetRandom().Range(min, max); }
int Range(int min, int maxExclusive) { return Device::Current().GetRandom().Range(min, maxExclusive); }
Vector3 InsideUnitSphere() { return Device::Current().GetRandom().InsideUnitSphere(); }
Vector3 OnUnitSphere() { return Device::Current().GetRandom().OnUnitSphere(); }
Vector2 InsideUnitCircle() { return Device::Current().GetRandom().InsideUnitCircle(); }
}  // namespace Random
