#pragma once

#include <cstdint>

#include "engine/base/Math.h"

/// A seeded source of random numbers; each device has its own.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t Next();
    /// Uniform in [0, 1].
    float Value();
    /// Uniform in [min, max], both included.
    float Range(float min, float max);
    /// Uniform in [min, max): the upper bound is excluded, as for counts and indices.
    int Range(int min, int maxExclusive);
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Vector2 InsideUnitCircle();

private:
    std::uint64_t state_[2];
};

/// The running device's random numbers.
namespace Random {
float Value();
float Range(float min, float max);
int Range(int min, int maxExclusive);
Vector3 InsideUnitSphere();
Vector3 OnUnitSphere();
Vector2 InsideUnitCircle();
}  // namespace Random
