/*
 * Picks the live one among the enabled virtual cameras and moves the real camera to its pose.
 * Enabling and disabling maintain a list held by the device; in the Rigs phase
 * CameraBrain::ManualUpdate takes the Best of it, calls UpdateCamera and then Pose, and writes the
 * result, blended while blendLeft_ lasts, to its own object. UpdateCamera must come first: it
 * stores the pose without shake in the virtual camera's object, and Pose adds the shake to what it
 * finds there.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Application.h"

namespace {
/// The device's enabled virtual cameras, and how many enables there have been.
struct LiveCameras {
    std::uint64_t enables = 0;
    std::vector<VirtualCameraBase*> enabled;
};
LiveCameras& Live() { return Device::Current().Extension<LiveCameras>(); }

// The part of `amount` to cover in this step. The decay is exponential, so a still target is
// approached equally fast at any frame rate. After `damping` seconds about 1% is left, as
// exp(-4.6) is 0.01; with amount 10, damping 1 and a step of 0.1 it returns about 3.7.
float Damped(float amount, float damping, float deltaTime) {
    if (damping <= 0 || deltaTime <= 0) return deltaTime <= 0 && damping > 0 ? 0 : amount;
    return amount * (1 - std::exp(-4.6f * deltaTime / damping));
}

/// A few incommensurate waves per axis: a hand-held wobble.
float Wave(double t, float a, float b, float c) {
    // The weights add up to 1, so the result stays within -1 and 1.
    return static_cast<float>(0.6 * std::sin(t * a) + 0.3 * std::sin(t * b + 1.3) + 0.1 * std::sin(t * c + 2.1));
}
}  // namespace

void VirtualCameraBase::OnEnable() {
    LiveCameras& live = Live();
    // The count never goes back, so a camera that is enabled again becomes the latest among its
    // equals.
    enabledOrder_ = ++live.enables;
    live.enabled.push_back(this);
}

void VirtualCameraBase::OnDisable() { std::erase(Live().enabled, this); }

void VirtualCamera::UpdateCamera(float deltaTime, bool cut) {
    Vector3 position = Object().Position();
    Quaternion rotation = Object().Rotation();
    auto* body = GetComponent<CameraFollow>();
    if (body && body->IsActiveAndEnabled() && follow) {
        const Vector3 target = follow->Position() + body->followOffset;
        if (cut) {
            position = target;
        } else {
            const Vector3 delta = target - position;
            const Vector3 d = glm::max(body->damping, Vector3{0, 0, 0});
            position += Vector3{Damped(delta.x, d.x, deltaTime), Damped(delta.y, d.y, deltaTime),
                                Damped(delta.z, d.z, deltaTime)};
        }
    }
    auto* aim = GetComponent<CameraHardLookAt>();
    SceneObject* target = lookAt ? lookAt.Get() : follow.Get();
    if (aim && aim->IsActiveAndEnabled() && target) {
        const Vector3 direction = target->Position() - position;
        // With the target practically at the camera there is no direction to look in, so the
        // rotation stays.
        if (Math::SqrLength(direction) > 1e-10f) rotation = Math::LookRotation(direction);
    }
    // Adding up scaled steps lets frequencyGain change without a jump in the wobble, which
    // multiplying the total time by it would cause.
    if (auto* noise = GetComponent<CameraNoise>()) noiseTime_ += static_cast<double>(deltaTime) * noise->frequencyGain;
    Object().SetPositionAndRotation(position, rotation);
}

CameraPose VirtualCamera::Pose() const {
    const SceneObject& o = Object();
    CameraPose pose{o.Position(), o.Rotation(), fieldOfView};
    auto* noise = GetComponent<CameraNoise>();
    if (noise && noise->IsActiveAndEnabled() && noise->amplitudeGain != 0) {
        const double t = noiseTime_ * 6.2831853;
        const float gain = noise->amplitudeGain;
        const Vector3 angles =
            Vector3{Wave(t, 2.1f, 5.3f, 11.7f), Wave(t, 1.7f, 4.1f, 13.1f), Wave(t, 1.3f, 3.7f, 9.9f)} * (gain * 1.5f);
        const Vector3 offset = Vector3{Wave(t, 3.1f, 7.3f, 12.9f), Wave(t, 2.9f, 6.1f, 14.3f), 0} * (gain * 0.08f);
        // Multiplied on the right, the shake turns about the camera's own axes. The offset below
        // uses the object's rotation, before this shake.
        pose.rotation = pose.rotation * Math::Euler(angles);
        pose.position += Math::Rotate(o.Rotation(), offset);
    }
    return pose;
}

void CameraBrain::OnEnable() { Application::Current().Phase(FramePhase::Rigs).Add(this, &CameraBrain::ManualUpdate); }

void CameraBrain::OnDisable() {
    Application::Current().Phase(FramePhase::Rigs).Remove(this, &CameraBrain::ManualUpdate);
}

VirtualCameraBase* CameraBrain::Best() {
    VirtualCameraBase* best = nullptr;
    for (VirtualCameraBase* v : Live().enabled) {
        if (!v->IsActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->EnabledOrder() > best->EnabledOrder()))
            best = v;
    }
    return best;
}

VirtualCameraBase* CameraBrain::ActiveVirtualCamera() const { return active_ ? active_.Get() : Best(); }

void CameraBrain::ManualUpdate() {
    VirtualCameraBase* best = Best();
    const float dt = Time::DeltaTime();
    if (!best) {
        // The real camera stays where it is, and the next virtual camera found is cut to, since a
        // blend needs a previous one.
        active_.Reset();
        return;
    }
    const bool changed = active_.Get() != best;
    if (changed) {
        if (active_ && defaultBlend > 0) {
            // Starts from where the real camera is now, not from the old virtual camera's pose, so
            // a change in the middle of a blend does not jump.
            from_ = {Object().Position(), Object().Rotation(), 60};
            if (auto* camera = GetComponent<Camera>()) from_.fieldOfView = camera->fieldOfView;
            blendLeft_ = defaultBlend;
        } else {
            blendLeft_ = 0;
        }
        active_ = best;
    }
    best->UpdateCamera(dt, changed);
    CameraPose pose = best->Pose();
    if (blendLeft_ > 0) {
        blendLeft_ = std::max(0.0f, blendLeft_ - dt);
        // The blend runs toward the new camera's current pose, which may itself be moving. With
        // defaultBlend 2 and 1.5 seconds left, t is 0.25 and eased about 0.16; both reach 1 as the
        // time runs out.
        const float t = 1 - blendLeft_ / defaultBlend;
        const float eased = t * t * (3 - 2 * t);
        pose.position = Math::Lerp(from_.position, pose.position, eased);
        pose.rotation = Math::Slerp(from_.rotation, pose.rotation, eased);
        pose.fieldOfView = from_.fieldOfView + (pose.fieldOfView - from_.fieldOfView) * eased;
    }
    Object().SetPositionAndRotation(pose.position, pose.rotation);
    if (auto* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}
