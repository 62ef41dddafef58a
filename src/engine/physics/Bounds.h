/*
 * Holds a box as centre and half size, deriving its corners whenever they are needed.
 */
#pragma once

#include "engine/base/Math.h"

/// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  ///< half the size

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    bool Contains(Vector3 p) const {
        const Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    void Encapsulate(const Bounds& other) {
        // Corners are read before center changes, since they derive from it. On one axis, -1 to 1
        // joined with 3 to 5 gives center 2, extents 3.
        const Vector3 lo = glm::min(Min(), other.Min()), hi = glm::max(Max(), other.Max());
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};
