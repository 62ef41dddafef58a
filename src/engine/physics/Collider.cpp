/*
 * Turns a collider's local shape and its object's transform into world-space dimensions, bounds
 * and nearest points, worked out afresh on each call. Subclasses supply LocalDimensions;
 * WorldDimensions scales the result, and WorldBounds and ClosestPoint then apply rotation and
 * centre. Enabling adds the collider to the physics world and disabling removes it. Shape setters
 * store their value first and then call ShapeChanged, which tells the world only while a proxy
 * exists.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/base/Device.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace {
std::uint64_t NextSerial() {
    struct Counter {
        std::uint64_t next = 1;
    };
    return Device::Current().Extension<Counter>().next++;
}

float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float l2 = Math::Dot(ab, ab);
    // A capsule as short as its diameter has a core of zero length; t = 0 then yields `a` instead
    // of dividing by zero.
    const float t = l2 > 0 ? Math::Clamp01(Math::Dot(p - a, ab) / l2) : 0.0f;
    return a + ab * t;
}
}  // namespace

Collider::Collider() : serial_(NextSerial()) {}

Collider::~Collider() {
    if (proxy_) PhysicsWorld::Current().RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Current().AddCollider(*this); }
void Collider::OnDisable() { PhysicsWorld::Current().RemoveCollider(*this); }

void Collider::ShapeChanged() {
    if (proxy_) PhysicsWorld::Current().ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

RigidBody* Collider::AttachedBody() const { return Object().GetComponent<RigidBody>(); }

Vector3 Collider::WorldCenter() const { return Object().TransformPoint(center_); }

Collider::Dimensions Collider::WorldDimensions() const {
    Dimensions d = LocalDimensions();
    const Vector3 s = Object().LossyScale();
    // Mirrored scale must not make extents negative, since ClosestPoint clamps between
    // -halfExtents and +halfExtents.
    d.halfExtents = glm::abs(d.halfExtents * s);
    // The largest scale factor wins, so the shape remains a sphere: radius 0.5 at scale (1, 3, 2)
    // becomes 1.5.
    if (d.kind == Shape::Sphere) d.radius *= std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    if (d.kind == Shape::Capsule) {
        const int a = d.axis;
        d.radius *= a == 0 ? MaxAbs(s.y, s.z) : a == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y);
        d.height *= std::abs(s[a]);
        // Keeps half the height minus the radius from going negative in the core calculations. An
        // upright capsule of radius 0.5 and height 2 at scale (3, 1, 1) gets radius 1.5, so its
        // height rises from 2 to 3.
        d.height = std::max(d.height, 2 * d.radius);
    }
    return d;
}

Bounds Collider::WorldBounds() const {
    const Dimensions d = WorldDimensions();
    // Upright shapes ignore only the rotation; scale and centre still follow the object.
    const Quaternion q = KeepsUpright() ? Math::Identity : Object().Rotation();
    const glm::mat3 r = glm::mat3_cast(q);
    Bounds b;
    b.center = WorldCenter();
    switch (d.kind) {
        case Shape::Box:
            // Sums what each rotated box axis adds to a world axis: half extents of 1 turned 45
            // degrees about y reach about 1.41 on x and z.
            for (int i = 0; i < 3; ++i)
                b.extents[i] = std::abs(r[0][i]) * d.halfExtents.x + std::abs(r[1][i]) * d.halfExtents.y +
                               std::abs(r[2][i]) * d.halfExtents.z;
            break;
        case Shape::Sphere: b.extents = Vector3(d.radius); break;
        case Shape::Capsule: {
            const Vector3 axis = r[d.axis] * (d.height * 0.5f - d.radius);
            b.extents = glm::abs(axis) + Vector3(d.radius);
            break;
        }
    }
    return b;
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
    const Dimensions d = WorldDimensions();
    const Quaternion q = KeepsUpright() ? Math::Identity : Object().Rotation();
    const Vector3 c = WorldCenter();
    switch (d.kind) {
        case Shape::Box: {
            // Clamping works per axis only in the box's unrotated frame, so the result is rotated
            // back afterwards.
            const Vector3 local = Math::Inverse(q) * (point - c);
            return c + q * glm::clamp(local, -d.halfExtents, d.halfExtents);
        }
        case Shape::Sphere: {
            const Vector3 offset = point - c;
            // Returning here also keeps a zero offset from being normalized.
            if (Math::Length(offset) <= d.radius) return point;
            return c + Math::Normalized(offset) * d.radius;
        }
        case Shape::Capsule: {
            // Half the core segment, which stops one radius short of each end.
            const Vector3 axis = glm::mat3_cast(q)[d.axis] * (d.height * 0.5f - d.radius);
            const Vector3 core = ClosestOnSegment(c - axis, c + axis, point);
            const Vector3 offset = point - core;
            if (Math::Length(offset) <= d.radius) return point;
            return core + Math::Normalized(offset) * d.radius;
        }
    }
    return point;
}

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}
Collider::Dimensions BoxCollider::LocalDimensions() const { return {Shape::Box, size_ * 0.5f, 0, 0, 1}; }

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
Collider::Dimensions SphereCollider::LocalDimensions() const { return {Shape::Sphere, {}, radius_, 0, 1}; }

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    // The axis indexes scale components and matrix columns, so it must stay within 0 to 2; 5
    // becomes 2.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}
Collider::Dimensions CapsuleCollider::LocalDimensions() const {
    return {Shape::Capsule, {}, radius_, height_, direction_};
}
