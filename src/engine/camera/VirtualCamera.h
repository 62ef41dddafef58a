#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class SceneObject;

/// Where a camera stands and looks, and its lens.
struct CameraPose {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

/// A camera the brain may follow: the live one is the enabled camera of highest priority, the latest enabled
/// among equals.
class VirtualCameraBase : public Component {
public:
    int priority = 10;

    /// Moves the camera on by `deltaTime`; `cut` places it without damping (it has just become live).
    virtual void UpdateCamera(float deltaTime, bool cut) = 0;
    /// The pose it asks of the real camera, shake included.
    virtual CameraPose Pose() const = 0;
    std::uint64_t EnabledOrder() const { return enabledOrder_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t enabledOrder_ = 0;
};

/// The standard virtual camera. Its behaviours are components on its object: CameraFollow places it,
/// CameraHardLookAt turns it, CameraNoise shakes it. Without a follow behaviour it stays where its object is;
/// without a look-at behaviour it keeps its object's rotation. It writes its pose (less the shake) back to its
/// object, so that its forward and right are those of the view.
class VirtualCamera : public VirtualCameraBase {
public:
    Ref<SceneObject> follow;
    /// What the look-at behaviour turns toward; the follow target when empty.
    Ref<SceneObject> lookAt;
    float fieldOfView = 60;

    void UpdateCamera(float deltaTime, bool cut) override;
    CameraPose Pose() const override;

private:
    double noiseTime_ = 0;
};

/// Keeps a virtual camera at `followOffset` from its follow target, in world axes (the camera does not turn
/// with the target), each axis easing in over about its damping in seconds (0 follows at once).
class CameraFollow : public Component {
public:
    Vector3 followOffset{0, 12, -8};
    Vector3 damping{1, 1, 1};
};

/// Turns a virtual camera straight at its look-at target, or its follow target.
class CameraHardLookAt : public Component {};

/// Shakes a virtual camera with a hand-held wobble: amplitude gain 0 is still and 1 a firm shake; the frequency
/// gain scales its speed.
class CameraNoise : public Component {
public:
    float amplitudeGain = 0;
    float frequencyGain = 1;
};

/// Drives the real camera on its object from the live virtual camera after the late steps, blending over
/// `defaultBlend` seconds when the live camera changes.
class CameraBrain : public Component {
public:
    float defaultBlend = 0;

    /// The live camera; before the brain's first step, the one it is about to go live on.
    VirtualCameraBase* ActiveVirtualCamera() const;
    /// Runs the brain's step at once (the frame runs it after the late steps).
    void ManualUpdate();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The enabled camera of the highest priority, the latest enabled among equals.
    static VirtualCameraBase* Best();
    Ref<VirtualCameraBase> active_;
    CameraPose from_;
    float blendLeft_ = 0;
};
