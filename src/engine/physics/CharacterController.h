#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

/// An upright capsule that moves only when told, by sweeping through the world and sliding along what
/// it meets: it climbs steps up to StepOffset, stops at walls however fast it goes, and is itself a
/// collider for queries, bodies and triggers.
class CharacterController : public Collider {
public:
    enum Flags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

    /// Moves by `motion` this frame; returns which sides touched something.
    std::uint8_t Move(Vector3 motion);
    /// The displacement of this frame's moves per second of frame time.
    Vector3 Velocity() const { return velocity_; }
    /// The last move ended standing on something.
    bool IsGrounded() const { return grounded_; }

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    float StepOffset() const { return stepOffset_; }
    /// The steepest ground, in degrees, that counts as standing.
    float SlopeLimit() const { return slopeLimit_; }

    Shape Kind() const override { return Shape::Capsule; }
    bool KeepsUpright() const override { return true; }

protected:
    Dimensions LocalDimensions() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45;
    Vector3 velocity_{0, 0, 0};
    Vector3 frameMotion_{0, 0, 0};
    std::int64_t frame_ = -1;
    bool grounded_ = false;
};
