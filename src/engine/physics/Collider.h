#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/scene/Component.h"

class RigidBody;
struct ColliderProxy;

/// The solid shape of an object for queries, bodies and triggers. It takes its layer and tag from its
/// object and its pose from the object's transform as it is at each query. A disabled collider is out of
/// the world and costs nothing.
class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule };

    ~Collider() override;

    /// A trigger is passed through by bodies and controllers and reports what overlaps it.
    bool IsTrigger() const { return trigger_; }
    void SetIsTrigger(bool trigger);
    /// The shape's centre in the object's own space.
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);

    virtual Shape Kind() const = 0;
    /// The world box around the shape as the transform is now.
    Bounds WorldBounds() const;
    /// The point of the shape nearest to `point`; the point itself when it lies inside.
    Vector3 ClosestPoint(Vector3 point) const;
    /// The body this collider belongs to: one on its own object, or nullptr.
    RigidBody* AttachedBody() const;
    /// The shape's centre in world space.
    Vector3 WorldCenter() const;

    /// Creation order in the device; queries report colliders in this order.
    std::uint64_t Serial() const { return serial_; }

    // What the physics world reads of the shape, in world units for the current scale.
    struct Dimensions {
        Shape kind;
        Vector3 halfExtents;  ///< box
        float radius;         ///< sphere and capsule
        float height;         ///< capsule, end to end
        int axis;             ///< capsule: 0 x, 1 y, 2 z of the object
    };
    Dimensions WorldDimensions() const;
    /// The shape stays upright whatever the object's rotation.
    virtual bool KeepsUpright() const { return false; }

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    bool InWorld() const { return proxy_ != nullptr; }
    /// Tells the world that the shape's size changed.
    void ShapeChanged();
    virtual Dimensions LocalDimensions() const = 0;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    Vector3 center_{0, 0, 0};
    bool trigger_ = false;
    std::uint64_t serial_;
    ColliderProxy* proxy_ = nullptr;  ///< owned by the world while enabled
};

class BoxCollider : public Collider {
public:
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);
    Shape Kind() const override { return Shape::Box; }

protected:
    Dimensions LocalDimensions() const override;

private:
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Shape Kind() const override { return Shape::Sphere; }

protected:
    Dimensions LocalDimensions() const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    /// End to end, the two half spheres included.
    float Height() const { return height_; }
    void SetHeight(float height);
    /// The axis of the object along which it lies: 0 x, 1 y, 2 z.
    void SetDirection(int axis);
    Shape Kind() const override { return Shape::Capsule; }

protected:
    Dimensions LocalDimensions() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

/// Mixed into a component that wants to hear of colliders entering, staying in and leaving a trigger
/// that it or its object's collider takes part in. Notices come after each fixed step's physics.
class TriggerReceiver {
public:
    virtual ~TriggerReceiver() = default;
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
};
