/*
 * Builds an animator controller through chained calls: parameters and layers go on the controller,
 * and states and transitions go on a layer. Names of parameters become hashes when a condition,
 * speed or blend is declared, while transitions hold the indices of their states. A layer's states
 * must therefore be added before the transitions or default that name them.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <stdexcept>

int StringToHash(const std::string& name) {
    // FNV-1a, folded to a signed 32-bit number; 0 is kept for "none".
    std::uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps those above 127 from being sign-extended, which would change
    // the hash of non-ASCII names.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // A name that really hashes to 0 shares 1 with any name that hashes there.
    if (h == 0) h = 1;
    return static_cast<int>(h);
}

using Controller = AnimatorController;

Controller::Transition& Controller::Transition::When(const std::string& p) {
    // Only the hash is stored and nothing checks here that the parameter exists, so a misspelt
    // name raises no error at this point.
    conditions.push_back({StringToHash(p), Condition::Test::True, 0});
    return *this;
}
Controller::Transition& Controller::Transition::WhenNot(const std::string& p) {
    conditions.push_back({StringToHash(p), Condition::Test::False, 0});
    return *this;
}
Controller::Transition& Controller::Transition::WhenEquals(const std::string& p, int value) {
    conditions.push_back({StringToHash(p), Condition::Test::Equals, static_cast<float>(value)});
    return *this;
}
Controller::Transition& Controller::Transition::AfterExitTime(float normalisedTime) {
    exitTime = normalisedTime;
    return *this;
}

Controller::State& Controller::State::Speed(float s) {
    speed = s;
    return *this;
}
Controller::State& Controller::State::SpeedParameter(const std::string& p) {
    speedParameter = StringToHash(p);
    return *this;
}
Controller::State& Controller::State::Blend(const std::string& p, float threshold,
                                            std::shared_ptr<const AnimationClip> clip) {
    blendParameter = StringToHash(p);
    // Keeps motions sorted by threshold whatever the order of calls: adding 1 and then 0.5 to a
    // state with a clip at 0 gives 0, 0.5, 1. An equal threshold goes after those already there.
    auto at = std::upper_bound(motions.begin(), motions.end(), threshold,
                               [](float t, const auto& motion) { return t < motion.first; });
    motions.emplace(at, threshold, std::move(clip));
    return *this;
}

Controller::State& Controller::LayerDefinition::AddState(const std::string& stateName,
                                                         std::shared_ptr<const AnimationClip> clip) {
    states.push_back({stateName, StringToHash(stateName), {}, 0, 1, 0});
    // The state's own clip sits at threshold 0, where later Blend calls sort around it; with a
    // null clip the state starts with no motions.
    if (clip) states.back().motions.emplace_back(0.0f, std::move(clip));
    return states.back();
}

int Controller::LayerDefinition::IndexOf(const std::string& state) const {
    // With duplicate names the first state added wins.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    throw std::invalid_argument("no animator state named " + state);
}

Controller::Transition& Controller::LayerDefinition::AddTransition(const std::string& from, const std::string& to,
                                                                   float duration) {
    // An unknown name throws before anything is appended, so the list stays as it was.
    transitions.push_back({IndexOf(from), IndexOf(to), duration, -1, {}});
    return transitions.back();
}

Controller::Transition& Controller::LayerDefinition::AddTransitionFromAny(const std::string& to, float duration) {
    // A source of -1 stands for any state, as no index is negative.
    transitions.push_back({-1, IndexOf(to), duration, -1, {}});
    return transitions.back();
}

Controller::LayerDefinition& Controller::LayerDefinition::Mask(std::vector<std::string> paths) {
    mask = std::move(paths);
    return *this;
}
Controller::LayerDefinition& Controller::LayerDefinition::Weight(float w) {
    weight = w;
    return *this;
}
Controller::LayerDefinition& Controller::LayerDefinition::Default(const std::string& state) {
    defaultState = IndexOf(state);
    return *this;
}

Controller& Controller::Add(const std::string& name, ParameterType type, float value) {
    // Every type is kept as a float, so an int beyond 2^24 may be rounded: 16777217 becomes
    // 16777216.
    parameters_.push_back({name, StringToHash(name), type, value});
    return *this;
}
Controller& Controller::Bool(const std::string& name, bool value) {
    return Add(name, ParameterType::Bool, value ? 1.0f : 0.0f);
}
Controller& Controller::Int(const std::string& name, int value) {
    return Add(name, ParameterType::Int, static_cast<float>(value));
}
Controller& Controller::Float(const std::string& name, float value) { return Add(name, ParameterType::Float, value); }
Controller& Controller::Trigger(const std::string& name) { return Add(name, ParameterType::Trigger, 0); }

Controller::LayerDefinition& Controller::Layer(const std::string& name) {
    layers_.push_back({});
    layers_.back().name = name;
    // Layers after the first start at weight 0 until Weight sets another.
    if (layers_.size() > 1) layers_.back().weight = 0;
    return layers_.back();
}
