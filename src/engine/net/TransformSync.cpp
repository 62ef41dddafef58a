#include "engine/net/TransformSync.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/base/Device.h"
#include "engine/net/NetworkController.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr std::size_t MaxPoses = 32;
constexpr double Resync = 0.5;
constexpr float RotationScale = 32767.0f / 0.70710678f;

std::int32_t Quantise(float v) {
    const double steps = std::round(static_cast<double>(v) / TransformSync::PositionStep);
    return static_cast<std::int32_t>(std::clamp(steps, -2147483647.0, 2147483647.0));
}

/// The rotation as its three smallest components and which one was left out (its sign made positive).
void WriteRotation(Writer& out, Quaternion q) {
    const float c[4] = {q.x, q.y, q.z, q.w};
    int largest = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
    const float sign = c[largest] < 0 ? -1.0f : 1.0f;
    out.U8(static_cast<std::uint8_t>(largest));
    for (int i = 0; i < 4; ++i)
        if (i != largest)
            out.U16(static_cast<std::uint16_t>(
                static_cast<std::int16_t>(std::clamp(c[i] * sign * RotationScale, -32767.0f, 32767.0f))));
}

bool ReadRotation(Reader& in, Quaternion& q) {
    std::uint8_t largest = 0;
    if (!in.U8(largest) || largest > 3) return in.Fail();
    float c[4];
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        std::uint16_t u = 0;
        if (!in.U16(u)) return false;
        c[i] = static_cast<float>(static_cast<std::int16_t>(u)) / RotationScale;
        sum += c[i] * c[i];
    }
    c[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
    q = glm::normalize(Quaternion(c[3], c[0], c[1], c[2]));
    return true;
}

}  // namespace

bool TransformSync::IsAuthority() const { return ownerAuthority ? IsOwner() : IsServer(); }

void TransformSync::OnSpawned() {
    poses_.clear();
    playback_ = -1;
    lastSent_ = -1;
    // Root motion moves only the authority's copy; the others take their poses from it.
    if (!IsAuthority())
        if (auto* animator = GetComponent<Animator>()) animator->applyRootMotion = false;
}

void TransformSync::OnLateFrame() {
    if (!IsSpawned()) return;
    if (IsAuthority())
        Send();
    else
        Follow();
}

void TransformSync::Send() {
    const double now = Time::RealTimeSinceStart();
    if (lastSent_ >= 0 && now - lastSent_ < 1.0 / NetworkController::UnreliableRate - 1e-6) return;
    lastSent_ = now;
    const Vector3 p = Object().Position();
    Writer out;
    out.F32(static_cast<float>(now));
    out.I32(Quantise(p.x));
    out.I32(Quantise(p.y));
    out.I32(Quantise(p.z));
    WriteRotation(out, Object().Rotation());
    SendUnreliable(out);
}

bool TransformSync::OnUnreliable(Reader& in, ClientId) {
    float time = 0;
    std::int32_t x = 0, y = 0, z = 0;
    Quaternion rotation;
    if (!in.F32(time) || !in.I32(x) || !in.I32(y) || !in.I32(z) || !ReadRotation(in, rotation) || !in.AtEnd())
        return false;
    if (IsAuthority()) return false;  // poses come from the authority, never to it
    if (!Enabled() || (!poses_.empty() && time <= poses_.back().time)) return true;  // not followed, or late
    poses_.push_back({time, Vector3(x, y, z) * PositionStep, rotation});
    while (poses_.size() > MaxPoses) poses_.pop_front();
    return true;
}

void TransformSync::Follow() {
    if (poses_.empty()) return;
    const double target = poses_.back().time - interpolationDelay;
    if (playback_ < 0 || std::fabs(playback_ - target) > Resync)
        playback_ = target;
    else
        playback_ += Time::UnscaledDeltaTime();
    while (poses_.size() > 2 && poses_[1].time <= playback_) poses_.pop_front();
    const Pose& a = poses_.front();
    if (poses_.size() == 1 || playback_ <= a.time) {
        Object().SetPositionAndRotation(a.position, a.rotation);
        return;
    }
    const Pose& b = poses_[1];
    const float t = static_cast<float>(std::clamp((playback_ - a.time) / (b.time - a.time), 0.0, 1.0));
    Object().SetPositionAndRotation(Math::Lerp(a.position, b.position, t), Math::Slerp(a.rotation, b.rotation, t));
}
