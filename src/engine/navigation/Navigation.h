#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Component.h"

/// Bakes the walkable mesh of the running device from the scene's static colliders (enabled, solid,
/// without a body and not a character controller) on its layers, at its first frame or when told.
class NavigationSurface : public Component {
public:
    LayerMask layers = AllLayers;
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float maxClimb = 0.4f;
    float maxSlope = 45;  ///< degrees
    float cellSize = 0.2f;

    /// Replaces the device's mesh; returns whether a mesh came out.
    bool Bake();

protected:
    void OnFirstFrame() override;
};

/// A walker on the mesh. Enabling it puts its object on the ground at the nearest point of the mesh; it then plans a
/// path to its destination and keeps apart from the other agents. With a speed it walks the path itself
/// and brakes at the end (its object is where the frame's walk took it by the rigs' phase); with speed 0 it
/// only plans, and root motion from the animator on its object moves it along the mesh.
class NavigationAgent : public Component, public RootMotionReceiver {
public:
    NavigationAgent();
    ~NavigationAgent() override;

    /// Plans toward the point on the mesh nearest to `target`; cheap to call every frame.
    bool SetDestination(Vector3 target);
    Vector3 Destination() const { return destination_; }
    /// A path to the destination is known.
    bool HasPath() const;
    /// The agent's position, then the corners of the path ahead, the last being the destination's end.
    std::vector<Vector3> PathCorners() const;
    /// The same into `corners`, which it empties first: a caller that asks every frame keeps one list.
    void PathCorners(std::vector<Vector3>& corners) const;

    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    float Acceleration() const { return acceleration_; }
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height) { height_ = height; }
    /// Degrees a second at which it turns its object toward where it walks.
    float angularSpeed = 360;
    /// The agent turns its object; switched off, the object keeps the rotation others give it.
    bool updateRotation = true;

    Vector3 Velocity() const;
    /// Moves by `offset` along the mesh at once, stopped by its edges.
    void Move(Vector3 offset);
    /// Puts the agent at the mesh point nearest to `position`.
    bool Warp(Vector3 position);
    bool IsOnNavMesh() const;

    void OnRootMotion(Vector3 deltaPosition, Quaternion deltaRotation) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    void PushParameters();

    float speed_ = 3.5f;
    float acceleration_ = 8;
    float radius_ = 0.5f;
    float height_ = 2;
    Vector3 destination_{0, 0, 0};
    Vector3 planned_{0, 0, 0};  ///< the destination the present path was planned to
    bool hasDestination_ = false;
    int slot_ = -1;            ///< its place in the device's crowd, or -1
    Vector3 placed_{0, 0, 0};  ///< where the agent last put its object
};

/// The running device's mesh queries.
namespace Navigation {
/// The mesh point nearest to `point` within `maxDistance`, if any.
bool SamplePosition(Vector3 point, Vector3& onMesh, float maxDistance);
bool HasMesh();
}  // namespace Navigation
