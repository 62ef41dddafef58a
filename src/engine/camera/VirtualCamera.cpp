#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Application.h"

namespace {
std::uint64_t& EnableCounter() {
    struct Counter {
        std::uint64_t value = 0;
    };
    return Device::Current().Extension<Counter>().value;
}

float Damped(float amount, float damping, float deltaTime) {
    if (damping <= 0 || deltaTime <= 0) return deltaTime <= 0 && damping > 0 ? 0 : amount;
    return amount * (1 - std::exp(-4.6f * deltaTime / damping));
}

/// A few incommensurate waves per axis: a hand-held wobble.
float Wave(double t, float a, float b, float c) {
    return static_cast<float>(0.6 * std::sin(t * a) + 0.3 * std::sin(t * b + 1.3) + 0.1 * std::sin(t * c + 2.1));
}
}  // namespace

void VirtualCameraBase::OnEnable() { enabledOrder_ = ++EnableCounter(); }

void VirtualCamera::UpdateCamera(float deltaTime, bool cut) {
    noiseTime_ += static_cast<double>(deltaTime) * frequencyGain;
    Vector3 target = Object().Position();
    if (follow) target = follow->Position() + followOffset;
    if (cut) {
        position_ = target;
    } else {
        const Vector3 delta = target - position_;
        position_ += Vector3{Damped(delta.x, damping.x, deltaTime), Damped(delta.y, damping.y, deltaTime),
                             Damped(delta.z, damping.z, deltaTime)};
    }
    rotation_ = Object().Rotation();
    if (lookAt) {
        const Vector3 direction = lookAt->Position() - position_;
        if (Math::SqrLength(direction) > 1e-10f) rotation_ = Math::LookRotation(direction);
    }
    Object().SetPositionAndRotation(position_, rotation_);
}

CameraPose VirtualCamera::Pose() const {
    CameraPose pose{position_, rotation_, fieldOfView};
    if (amplitudeGain != 0) {
        const double t = noiseTime_ * 6.2831853;
        const Vector3 angles =
            Vector3{Wave(t, 2.1f, 5.3f, 11.7f), Wave(t, 1.7f, 4.1f, 13.1f), Wave(t, 1.3f, 3.7f, 9.9f)} *
            (amplitudeGain * 1.5f);
        const Vector3 offset =
            Vector3{Wave(t, 3.1f, 7.3f, 12.9f), Wave(t, 2.9f, 6.1f, 14.3f), 0} * (amplitudeGain * 0.08f);
        pose.rotation = rotation_ * Math::Euler(angles);
        pose.position = position_ + Math::Rotate(rotation_, offset);
    }
    return pose;
}

void CameraBrain::OnEnable() { Application::Current().Phase(FramePhase::Rigs).Add(this, &CameraBrain::ManualUpdate); }

void CameraBrain::OnDisable() {
    Application::Current().Phase(FramePhase::Rigs).Remove(this, &CameraBrain::ManualUpdate);
}

void CameraBrain::ManualUpdate() {
    VirtualCameraBase* best = nullptr;
    for (VirtualCameraBase* v : FindObjectsOfType<VirtualCameraBase>()) {
        if (!v->IsActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->EnabledOrder() > best->EnabledOrder()))
            best = v;
    }
    const float dt = Time::DeltaTime();
    if (!best) {
        active_.Reset();
        return;
    }
    const bool changed = active_.Get() != best;
    if (changed) {
        if (active_ && defaultBlend > 0) {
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
        const float t = 1 - blendLeft_ / defaultBlend;
        const float eased = t * t * (3 - 2 * t);
        pose.position = Math::Lerp(from_.position, pose.position, eased);
        pose.rotation = Math::Slerp(from_.rotation, pose.rotation, eased);
        pose.fieldOfView = from_.fieldOfView + (pose.fieldOfView - from_.fieldOfView) * eased;
    }
    Object().SetPositionAndRotation(pose.position, pose.rotation);
    if (auto* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}
