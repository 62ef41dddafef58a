/*
 * Keeps a body registered with the physics world only while it is enabled and not kinematic, with
 * a set proxy_ marking that it is simulated. Velocity, impulses and sleep are handed to the world,
 * and joints report to it when they switch on or off beside a simulated body.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

RigidBody::~RigidBody() {
    // Without a proxy the world is not touched, so destroying a kinematic body does not bring one
    // into being through Current().
    if (proxy_) PhysicsWorld::Current().RemoveBody(*this);
}

void RigidBody::OnEnable() {
    if (!kinematic_ && !proxy_) PhysicsWorld::Current().AddBody(*this);
}

void RigidBody::OnDisable() {
    if (proxy_) PhysicsWorld::Current().RemoveBody(*this);
}

void RigidBody::SetIsKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // While off, only the flag changes; OnEnable reads it later and joins the world if needed.
    if (!IsActiveAndEnabled()) return;
    if (kinematic)
        PhysicsWorld::Current().RemoveBody(*this);
    else
        PhysicsWorld::Current().AddBody(*this);
}

void RigidBody::SetUseGravity(bool use) { useGravity_ = use; }

void RigidBody::SetMass(float mass) {
    mass_ = mass;
    Refresh();
}

void RigidBody::SetDamping(float damping) {
    damping_ = damping;
    Refresh();
}

Vector3 RigidBody::Velocity() const { return PhysicsWorld::Current().BodyVelocity(*this); }
void RigidBody::AddImpulse(Vector3 impulse) { PhysicsWorld::Current().BodyImpulse(*this, impulse); }
bool RigidBody::IsSleeping() const { return PhysicsWorld::Current().BodySleeping(*this); }

// A joint is linked only while its own body is simulated, and linked when that body starts to be.
void Joint::OnEnable() {
    if (RigidBody* body = GetComponent<RigidBody>(); body && body->IsSimulated())
        PhysicsWorld::Current().JointChanged(*this);
}
void Joint::OnDisable() {
    if (RigidBody* body = GetComponent<RigidBody>(); body && body->IsSimulated())
        PhysicsWorld::Current().JointChanged(*this);
}
