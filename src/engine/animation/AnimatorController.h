#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

/// The state machines an animator plays: parameters, layers, their states and the transitions between
/// them. A layer takes the first transition whose conditions hold, those from any state first; a fade in
/// progress runs to its end before another is taken. Written by hand in compact form:
///   auto c = AnimatorController::Make();
///   c->Bool("Walk").Float("Multiplier", 1);
///   auto& base = c->Layer("Base");
///   base.AddState("Idle", idle);
///   base.AddState("Walking", walk).SpeedParameter("Multiplier");
///   base.AddTransition("Idle", "Walking", 0.25f).When("Walk");
///   base.AddTransition("Walking", "Idle", 0.25f).WhenNot("Walk");
class AnimatorController {
public:
    enum class ParameterType { Bool, Int, Float, Trigger };
    struct Parameter {
        std::string name;
        int hash;
        ParameterType type;
        float defaultValue;
    };

    struct Condition {
        enum class Test { True, False, Equals };
        int parameter;  ///< its hash
        Test test;
        float threshold;
    };

    struct Transition {
        int from = -1;  ///< state index; -1 from any state
        int to = 0;
        float duration = 0.25f;  ///< seconds of cross-fade
        /// Normalised time the source must reach first (for a loop below 1, in each pass); negative: none.
        float exitTime = -1;
        std::vector<Condition> conditions;

        Transition& When(const std::string& parameter);  ///< a bool set, or a trigger fired
        Transition& WhenNot(const std::string& parameter);
        Transition& WhenEquals(const std::string& parameter, int value);
        Transition& AfterExitTime(float normalisedTime);
    };

    struct State {
        std::string name;
        int hash;
        /// One clip, or several blended by a float parameter at their thresholds.
        std::vector<std::pair<float, std::shared_ptr<const AnimationClip>>> motions;
        int blendParameter = 0;
        float speed = 1;
        int speedParameter = 0;  ///< a float that multiplies the speed; 0 for none

        State& Speed(float s);
        State& SpeedParameter(const std::string& parameter);
        /// Adds a motion to a blend over the parameter.
        State& Blend(const std::string& parameter, float threshold, std::shared_ptr<const AnimationClip> clip);
    };

    struct LayerDefinition {
        std::string name;
        float weight = 1;
        /// Bone paths this layer plays, each with what lies below it; empty plays every bone.
        std::vector<std::string> mask;
        int defaultState = 0;
        std::deque<State> states;
        std::deque<Transition> transitions;

        State& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip = nullptr);
        Transition& AddTransition(const std::string& from, const std::string& to, float duration = 0.25f);
        Transition& AddTransitionFromAny(const std::string& to, float duration = 0.25f);
        LayerDefinition& Mask(std::vector<std::string> paths);
        LayerDefinition& Weight(float w);
        LayerDefinition& Default(const std::string& state);
        int IndexOf(const std::string& state) const;
    };

    static std::shared_ptr<AnimatorController> Make() { return std::make_shared<AnimatorController>(); }

    AnimatorController& Bool(const std::string& name, bool value = false);
    AnimatorController& Int(const std::string& name, int value = 0);
    AnimatorController& Float(const std::string& name, float value = 0);
    AnimatorController& Trigger(const std::string& name);
    LayerDefinition& Layer(const std::string& name);

    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::deque<LayerDefinition>& Layers() const { return layers_; }

private:
    AnimatorController& Add(const std::string& name, ParameterType type, float value);

    std::vector<Parameter> parameters_;
    std::deque<LayerDefinition> layers_;
};

/// The number an animator knows a parameter or state name by.
int StringToHash(const std::string& name);
