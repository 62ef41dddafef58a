#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"

/// What an animator tells of a layer's state.
struct AnimationStateInfo {
    std::string name;
    int nameHash = 0;
    float length = 0;          ///< seconds of one pass
    float normalizedTime = 0;  ///< passes played, growing past 1 as a clip loops or holds its end
    float speed = 1;           ///< the state's speed with its multiplier
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

/// Takes the root motion of the animator on its object instead of the transform (a navigation agent
/// holds it to the mesh).
class RootMotionReceiver {
public:
    virtual ~RootMotionReceiver() = default;
    virtual void OnRootMotion(Vector3 deltaPosition, Quaternion deltaRotation) = 0;
};

/// Plays a controller on its object's bones (its descendants, by path) and on values of their
/// components. Steps in the frame's animation phase: transitions, time, events, pose, then root motion.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    /// Root motion moves the object; otherwise its clips play in place.
    bool applyRootMotion = true;
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    void SetBool(int hash, bool value);
    void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int hash) const;
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    void SetInt(int hash, int value);
    void SetInt(const std::string& name, int value) { SetInt(StringToHash(name), value); }
    int GetInt(int hash) const;
    int GetInt(const std::string& name) const { return GetInt(StringToHash(name)); }
    void SetFloat(int hash, float value);
    void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int hash) const;
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    void SetTrigger(int hash);
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    float LayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimationStateInfo CurrentState(int layer) const;
    /// The state a layer is fading into; empty outside a transition.
    AnimationStateInfo NextState(int layer) const;
    bool IsInTransition(int layer) const;
    /// Starts the named state at once, without a fade.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);

    /// Raised for each event of a clip as a pass of it crosses the event's time.
    Event<const AnimationEvent&> OnEvent;

    /// The engine's animation phase plays each frame in four steps. Binds the clips to the bones, once, and
    /// says whether the animator stands apart: no animator above it moves the objects it moves.
    bool Prepare();
    /// Takes transitions, moves time on and works out the pose and root motion, changing nothing outside the
    /// animator, so that animators can work out their poses side by side.
    void Pose(float seconds);
    /// Sets the bones (the positions and turns of its descendants) to the pose. Animators that stand apart move
    /// trees of their own, and so set their bones side by side.
    void SetBones();
    /// Sets the animated values of components, raises the events that the frame crossed and moves by the root
    /// motion.
    void Apply();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;      ///< normalised
        float previous = 0;  ///< normalised, before this frame's advance
    };
    struct LayerState {
        Playing current;
        Playing next;
        bool inTransition = false;
        float elapsed = 0;
        float duration = 0;
        float weight = 1;
    };
    struct Binding;

    const AnimatorController::State& StateOf(int layer, int state) const;
    float ParameterValue(int hash) const;
    float* Find(int hash);
    AnimationStateInfo Info(int layer, const Playing& playing) const;
    void Bind();
    void StartTransitions(int layer);
    void AdvanceState(int layer, Playing& playing, float seconds);
    void FireEvents(int layer, Playing playing);
    float StateLength(int layer, int state) const;
    float StateSpeed(int layer, int state) const;  ///< with its multiplier
    bool StateLoops(int layer, int state) const;
    /// The one or two motions of a state that play now, with their blend weights.
    struct Motion {
        const AnimationClip* first;
        float second;
        const std::vector<std::size_t>* tracks;  ///< the binding of each of the clip's tracks, once bound
    };
    struct MotionSet {
        Motion items[2];
        int count = 0;
        const Motion* begin() const { return items; }
        const Motion* end() const { return items + count; }
        bool empty() const { return count == 0; }
        void emplace_back(const AnimationClip* clip, float weight, const std::vector<std::size_t>* tracks) {
            items[count++] = {clip, weight, tracks};
        }
    };
    MotionSet Motions(int layer, int state) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<float> values_;  ///< parameter values, in the controller's order
    std::vector<LayerState> layers_;
    std::vector<Binding> bindings_;
    /// For each clip, the binding of each of its tracks: positions, then rotations, then values.
    std::unordered_map<const AnimationClip*, std::vector<std::size_t>> tracks_;
    /// Those of each motion of each state of each layer, so that a frame looks nothing up.
    std::vector<std::vector<std::vector<const std::vector<std::size_t>*>>> motionTracks_;
    /// The component that takes this animator's root motion, once found, and it as a receiver.
    Ref<Component> rootComponent_;
    RootMotionReceiver* rootReceiver_ = nullptr;
    /// For each layer, whether its mask lets it move each binding.
    std::vector<std::vector<char>> inMask_;
    bool bound_ = false;
    bool posed_ = false;  ///< a pose waits to be applied
    Vector3 rootMove_{0, 0, 0};
    Quaternion rootTurn_{1, 0, 0, 0};
    int generation_ = 0;  ///< counts controller changes, which an event handler may make
    float speed_ = 1;
};
