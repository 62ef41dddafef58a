/*
 * Builds keyframed clips through chained calls. Make stores in the clip a shared pointer to
 * itself, which keeps it alive while the builder calls pass plain references along. Done moves
 * that pointer out, leaving the caller as owner, so a chain ends with exactly one Done.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

AnimationClip& AnimationClip::Make(std::string name, float length) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), length);
    clip->self_ = clip;
    return *clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromPose(std::string name, const Pose& pose) {
    // Each curve gets a single key at 0, so sampling it at any time gives the pose.
    AnimationClip& clip = Make(std::move(name), 0);
    for (const Pose::Bone& bone : pose.bones) {
        clip.Move(bone.path, {{0, bone.position}});
        clip.Turn(bone.path, {{0, bone.rotation}});
    }
    return clip.Done();
}

AnimationClip& AnimationClip::Looping(bool loop) {
    loop_ = loop;
    return *this;
}

AnimationClip& AnimationClip::RootMotion(bool root) {
    rootMotion_ = root;
    return *this;
}

AnimationClip& AnimationClip::Move(std::string path, std::vector<std::pair<float, Vector3>> keys) {
    positions_.push_back({std::move(path), {std::move(keys)}});
    return *this;
}

AnimationClip& AnimationClip::Turn(std::string path, std::vector<std::pair<float, Vector3>> keys) {
    RotationTrack track{std::move(path), {}};
    // Converted once here, so that sampling can slerp between quaternions.
    for (auto& [t, euler] : keys) track.curve.keys.emplace_back(t, Math::Euler(euler));
    rotations_.push_back(std::move(track));
    return *this;
}

AnimationClip& AnimationClip::Value(std::string path, std::string property, std::vector<std::pair<float, float>> keys,
                                    Setter set) {
    values_.push_back({std::move(path), std::move(property), {std::move(keys)}, std::move(set)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string name, Template objectParameter) {
    AnimationEvent event;
    event.time = time;
    event.name = std::move(name);
    event.objectParameter = std::move(objectParameter);
    return Event(std::move(event));
}

AnimationClip& AnimationClip::Event(AnimationEvent event) {
    events_.push_back(std::move(event));
    // The sort is stable, so events at the same time keep the order in which they were added, and
    // the animator raises them in that order.
    std::stable_sort(events_.begin(), events_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return *this;
}

std::shared_ptr<AnimationClip> AnimationClip::Done() {
    auto clip = std::move(self_);
    return clip;
}
