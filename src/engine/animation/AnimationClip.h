#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Scene.h"

/// A named moment of a clip, raised on its animator each time a pass of the clip crosses it.
struct AnimationEvent {
    float time = 0;  ///< seconds into the clip
    std::string name;
    Template objectParameter;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

/// Keys of one value, played linearly between them and held beyond the ends.
template <class T>
struct Curve {
    std::vector<std::pair<float, T>> keys;  ///< (seconds, value), in time order
    T Sample(float t) const;
};

/// The local pose of some bones, by their path below the animated object ("" is the object itself).
struct Pose {
    struct Bone {
        std::string path;
        Vector3 position{0, 0, 0};
        Vector3 rotation{0, 0, 0};  ///< Euler degrees
    };
    std::vector<Bone> bones;
};

/// Keyframed motion of bones and values, with events. Written by hand in compact form:
///   AnimationClip::Make("Walk", 1.0f).Looping().RootMotion()
///       .Move("", {{0, {0, 0, 0}}, {1, {0, 0, 1.4f}}})
///       .Turn("Hips/Thigh.L", {{0, {30, 0, 0}}, {0.5f, {-30, 0, 0}}, {1, {30, 0, 0}}})
///       .Event(0.5f, "Step");
class AnimationClip {
public:
    using Setter = std::function<void(SceneObject&, float)>;
    struct PositionTrack {
        std::string path;
        Curve<Vector3> curve;
    };
    struct RotationTrack {
        std::string path;
        Curve<Quaternion> curve;
    };
    struct ValueTrack {
        std::string path;
        std::string property;  ///< names the value, so that layers and blends can mix it
        Curve<float> curve;
        Setter set;
    };

    /// A clip under construction; the builder calls below return it again.
    static AnimationClip& Make(std::string name, float length);
    /// A one-frame clip holding the pose.
    static std::shared_ptr<AnimationClip> FromPose(std::string name, const Pose& pose);

    AnimationClip(std::string name, float length) : name_(std::move(name)), length_(length) {}

    AnimationClip& Looping(bool loop = true);
    /// The object's own position and rotation keys move it by their change instead of being set.
    AnimationClip& RootMotion(bool root = true);
    AnimationClip& Move(std::string path, std::vector<std::pair<float, Vector3>> keys);
    /// Rotation keys as Euler degrees.
    AnimationClip& Turn(std::string path, std::vector<std::pair<float, Vector3>> keys);
    AnimationClip& Value(std::string path, std::string property, std::vector<std::pair<float, float>> keys, Setter set);
    AnimationClip& Event(float time, std::string name, Template objectParameter = {});
    AnimationClip& Event(AnimationEvent event);
    /// The finished clip, shared.
    std::shared_ptr<AnimationClip> Done();

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool IsLooping() const { return loop_; }
    bool HasRootMotion() const { return rootMotion_; }
    const std::vector<PositionTrack>& Positions() const { return positions_; }
    const std::vector<RotationTrack>& Rotations() const { return rotations_; }
    const std::vector<ValueTrack>& Values() const { return values_; }
    const std::vector<AnimationEvent>& Events() const { return events_; }

private:
    std::string name_;
    float length_;
    bool loop_ = false;
    bool rootMotion_ = false;
    std::vector<PositionTrack> positions_;
    std::vector<RotationTrack> rotations_;
    std::vector<ValueTrack> values_;
    std::vector<AnimationEvent> events_;
    std::shared_ptr<AnimationClip> self_;  ///< held while under construction
};

template <class T>
T Curve<T>::Sample(float t) const {
    if (keys.empty()) return T{};
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].first) continue;
        const auto& [t0, a] = keys[i - 1];
        const auto& [t1, b] = keys[i];
        const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
        if constexpr (std::is_same_v<T, Quaternion>)
            return Math::Slerp(a, b, f);
        else
            return a + (b - a) * f;
    }
    return keys.back().second;
}
