#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Tracked.h"
#include "engine/physics/Physics.h"

class CharacterController;
class RigidBody;
class Joint;

/// One device's physics world: the colliders, bodies and joints as the simulation sees them, the layer
/// table and matrix, and the trigger pairs. It steps in the frame's fixed-step phase: bodies are
/// simulated, their poses written to their objects, then trigger notices are sent.
class PhysicsWorld : public Tracked {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The running device's world, made on first use.
    static PhysicsWorld& Current();

    // Settings.
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::array<std::string, LayerCount> layerNames{"Default"};
    std::array<LayerMask, LayerCount> ignoredLayers{};  ///< per layer, the layers it does not meet
    bool LayersMeet(int a, int b) const;

    // Queries; results in collider creation order.
    int Overlap(Collider::Shape shape, Vector3 center, Vector3 halfExtents, Quaternion rotation,
                std::span<Collider*> results, LayerMask mask, TriggerQuery triggers);
    std::vector<Collider*> Overlap(Collider::Shape shape, Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                   LayerMask mask, TriggerQuery triggers);
    bool Raycast(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance, LayerMask mask,
                 TriggerQuery triggers);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RayHit& hit, float maxDistance, LayerMask mask,
                    TriggerQuery triggers);

    /// Every enabled collider, in creation order (for the navigation bake and tests).
    std::vector<Collider*> Colliders() const;

    /// Runs one fixed step: bodies, then trigger notices.
    void Step(float seconds);

private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterController;
    friend class Joint;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    /// A joint on a simulated body switched on or off: it holds from the next step on, or no longer.
    void JointChanged(Joint& joint);
    Vector3 BodyVelocity(const RigidBody& body) const;
    void BodyImpulse(RigidBody& body, Vector3 impulse);
    bool BodySleeping(const RigidBody& body) const;
    std::uint8_t MoveController(CharacterController& controller, Vector3 motion, bool& grounded);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};
