#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

struct BodyProxy;

/// Makes its object a solid body made of the colliders on that object. A kinematic body follows its
/// transform and is only its colliders; a simulated one falls, collides and moves its transform after
/// each fixed step. Switching to kinematic takes the body out of the simulation, so a ragdoll at rest in
/// its kinematic form costs nothing.
class RigidBody : public Component {
public:
    ~RigidBody() override;

    bool IsKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    float Mass() const { return mass_; }
    void SetMass(float mass);
    /// Slows linear and angular motion, per second, 0 to 1.
    float Damping() const { return damping_; }
    void SetDamping(float damping);

    Vector3 Velocity() const;
    /// Changes the velocity at once by impulse / mass; only a simulated body moves.
    void AddImpulse(Vector3 impulse);
    /// Simulated and taking part in the world at present.
    bool IsSimulated() const { return proxy_ != nullptr; }
    /// The simulation considers it at rest.
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Refresh();

    bool kinematic_ = true;
    bool useGravity_ = true;
    float mass_ = 1;
    float damping_ = 0.05f;
    BodyProxy* proxy_ = nullptr;
};

/// Holds its object's simulated body to another at an anchor, letting it swing within a cone about an
/// axis and twist about it, as a limb hangs from its parent bone. Takes effect while it is on and both
/// bodies are simulated; with no connected body it holds to the world.
class Joint : public Component {
public:
    Ref<RigidBody> connectedBody;
    /// In the object's own space.
    Vector3 anchor{0, 0, 0};
    /// The twist axis, in the object's own space.
    Vector3 axis{0, 1, 0};
    float swingLimit = 45;  ///< degrees
    float twistLimit = 30;  ///< degrees

protected:
    void OnEnable() override;
    void OnDisable() override;
};
