#include "engine/net/TransformSync.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/base/Device.h"
#include "engine/net/NetworkController.h"
#include "engine/scene/SceneObject.h"

namespace {

constexpr std::size_t MaxPoses = 32;
constexpr double Resync = 0.5;
/// Longer than this without a pose, the next one starts the clock afresh (stamps wrap after 65.5 s).
constexpr double Silence = 20;
constexpr double StillInterval = 0.25;
constexpr float RotationScale = 511.0f / 0.70710678f;

std::int64_t Quantise(float v) {
    const double steps = std::round(static_cast<double>(v) / TransformSync::PositionStep);
    return static_cast<std::int64_t>(std::clamp(steps, -2147483647.0, 2147483647.0));
}

/// The rotation in four bytes: which component was left out (its sign made positive) in the top two bits,
/// then the other three in ten bits each.
void WriteRotation(Writer& out, Quaternion q) {
    const float c[4] = {q.x, q.y, q.z, q.w};
    int largest = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
    const float sign = c[largest] < 0 ? -1.0f : 1.0f;
    std::uint32_t bits = static_cast<std::uint32_t>(largest);
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const auto v = static_cast<std::int32_t>(std::lround(std::clamp(c[i] * sign * RotationScale, -511.0f, 511.0f)));
        bits = (bits << 10) | (static_cast<std::uint32_t>(v + 512) & 0x3ff);
    }
    out.U32(bits);
}

bool ReadRotation(Reader& in, Quaternion& q) {
    std::uint32_t bits = 0;
    if (!in.U32(bits)) return false;
    const auto largest = static_cast<int>(bits >> 30);
    float c[4];
    float sum = 0;
    for (int i = 3; i >= 0; --i) {
        if (i == largest) continue;
        c[i] = static_cast<float>(static_cast<std::int32_t>(bits & 0x3ff) - 512) / RotationScale;
        bits >>= 10;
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
    lastPose_.clear();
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
    const Vector3 p = Object().Position();
    Writer out;
    out.U16(static_cast<std::uint16_t>(std::llround(now * 1000) & 0xffff));
    out.PackedSigned(Quantise(p.x));
    out.PackedSigned(Quantise(p.y));
    out.PackedSigned(Quantise(p.z));
    WriteRotation(out, Object().Rotation());
    const auto pose = std::span<const std::uint8_t>(out.Data()).subspan(sizeof(std::uint16_t));
    // A pose that stands still is sent again only now and then, in case the last one was lost.
    if (std::ranges::equal(pose, lastPose_) && now - lastSent_ < StillInterval) return;
    lastSent_ = now;
    lastPose_.assign(pose.begin(), pose.end());
    SendUnreliable(out);
}

bool TransformSync::OnUnreliable(Reader& in, ClientId) {
    std::uint16_t stamp = 0;
    std::int64_t x = 0, y = 0, z = 0;
    Quaternion rotation;
    if (!in.U16(stamp) || !in.PackedSigned(x) || !in.PackedSigned(y) || !in.PackedSigned(z) ||
        !ReadRotation(in, rotation) || !in.AtEnd())
        return false;
    for (std::int64_t v : {x, y, z})
        if (v < -2147483647 || v > 2147483647) return false;
    if (IsAuthority()) return false;  // poses come from the authority, never to it
    if (!Enabled()) return true;
    // The stamp counts milliseconds and wraps: it is read as the nearest time to the last pose's.
    const double now = Time::RealTimeSinceStart();
    if (poses_.empty() || now - lastHeard_ > Silence) {
        poses_.clear();
        playback_ = -1;
        stamp_ = stamp;
    } else {
        const auto step = static_cast<std::int16_t>(static_cast<std::uint16_t>(stamp - stamp_));
        if (step <= 0) return true;  // late
        stamp_ += step;
    }
    lastHeard_ = now;
    const Vector3 position(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    poses_.push_back({static_cast<double>(stamp_) / 1000, position * PositionStep, rotation});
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
