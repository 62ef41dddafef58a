/*
 * Plays the states of an AnimatorController on an object's bones and values. In the animation
 * phase a shared system binds animators where needed, works out their poses on worker threads and
 * finishes them one by one on its own thread. Pose advances the layers and mixes their motions
 * into one result per binding. SetBones then writes positions and rotations, and Apply writes
 * values, raises events and applies root motion. The order matters: Pose needs the bindings, and
 * the flag posed_ tells the later two that there are results to use.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/Workers.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneObject.h"

namespace {

/// The running device's animators, stepped in the frame's animation phase in the order they were enabled.
struct AnimationSystem : Tracked {
    std::vector<Ref<Animator>> animators;
    AnimationSystem() {
        Application::Current().Phase(FramePhase::Animation).Add(this, [this] { Step(); });
    }
    // This frame's working copy, so that handlers which enable or disable animators can change the
    // list above while the loops run. Slots that are not to be stepped are null.
    std::vector<Ref<Animator>> stepping;
    std::vector<char> apart;            ///< by animator: whether it sets its bones on the workers
    std::vector<std::string> failures;  ///< of the poses worked out on other threads, by animator

    /// Each animator's pose is worked out apart from the others, a few animators to a part on the shared
    /// workers, reading its clips and its own bones only; an animator that stands apart sets its bones there
    /// too. Then, on this thread and in the order the animators were enabled, the others set their bones, and
    /// each sets its values, raises its events and moves by its root motion.
    void Step() {
        std::erase_if(animators, [](const Ref<Animator>& a) { return !a; });
        const float dt = Time::DeltaTime();
        stepping.assign(animators.begin(), animators.end());
        apart.assign(stepping.size(), 0);
        failures.assign(stepping.size(), {});
        for (std::size_t i = 0; i < stepping.size(); ++i) {
            Ref<Animator>& a = stepping[i];
            if (!a || !a->IsActiveAndEnabled()) {
                a = nullptr;
                continue;
            }
            // Binding finds bones in the scene and so stays on this thread.
            apart[i] = a->Prepare();
        }
        // The number of parts is rounded up: 17 animators make 3 parts, with the slots 0 to 7, 8
        // to 15 and 16.
        constexpr std::size_t PerPart = 8;
        Workers::Shared().Run((stepping.size() + PerPart - 1) / PerPart, [&](std::size_t part, std::size_t) {
            const std::size_t end = std::min(stepping.size(), (part + 1) * PerPart);
            for (std::size_t i = part * PerPart; i < end; ++i) {
                Animator* a = stepping[i].Get();
                if (!a) continue;
                try {
                    a->Pose(dt);
                    if (apart[i]) a->SetBones();
                } catch (const std::exception& e) {
                    // Parts write to separate slots, so no lock is needed, and the logging waits
                    // for the phase's own thread.
                    failures[i] = e.what();
                }
            }
        });
        for (std::size_t i = 0; i < stepping.size(); ++i) {
            Animator* a = stepping[i].Get();
            if (!a) continue;
            // A failed pose ends this animator's step for the frame; the others go on.
            if (!failures[i].empty()) {
                Log::Error("Exception in the animation of {}: {}", a->Object().Name(), failures[i]);
                continue;
            }
            // An earlier animator's event may have switched this one off.
            if (!a->IsActiveAndEnabled()) continue;
            try {
                if (!apart[i]) a->SetBones();
                a->Apply();
            } catch (const std::exception& e) {
                Log::Error("Exception in the animation of {}: {}", a->Object().Name(), e.what());
            }
        }
        stepping.clear();
    }
};

// Wraps negative times as well: 2.25 gives 0.25 and -0.25 gives 0.75.
float Fraction(float t) { return t - std::floor(t); }

/// The clip's own time at a normalised state time.
float ClipTime(const AnimationClip& clip, float normalised) {
    // At a normalised time of 1.25, a clip of 2 s is sampled at 0.5 s when it loops and held at 2
    // s when it does not.
    if (clip.IsLooping()) return Fraction(normalised) * clip.Length();
    return Math::Clamp01(normalised) * clip.Length();
}

}  // namespace

namespace {
/// A weighted mix of one animated value.
struct Mix {
    Vector3 vector{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float value = 0;
    // Sum of the weights mixed in so far; at 0 nothing has contributed and the other fields do not
    // count.
    float weight = 0;
};
}  // namespace

/// One animated value of one object, with this frame's mixes of the layer at hand and of all layers.
struct Animator::Binding {
    enum Channel { Position, Rotation, Value };
    std::string path;
    Channel channel;
    std::string property;
    // Null for positions and rotations, which SetBones writes directly.
    AnimationClip::Setter set;
    // Empty when the path led to no object; SetBones and Apply then look for it again.
    Ref<SceneObject> target;
    Mix layer;
    Mix result;
};

// Defaulted here and not in the class, since destroying the bindings needs the full type of
// Binding, defined above.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::OnEnable() {
    auto& system = Device::Current().Extension<AnimationSystem>();
    // A second entry would make the animator step twice a frame.
    if (std::find(system.animators.begin(), system.animators.end(), this) == system.animators.end())
        system.animators.emplace_back(this);
}

void Animator::OnDisable() {
    auto& system = Device::Current().Extension<AnimationSystem>();
    std::erase_if(system.animators, [this](const Ref<Animator>& a) { return a.Get() == this; });
}

// Starts afresh even when given the same controller: parameters return to their defaults and
// layers to their default states. The bindings are dropped and built again at the next Prepare.
// The raised generation tells an event loop under way that its controller has been replaced.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    ++generation_;
    values_.clear();
    layers_.clear();
    bindings_.clear();
    bound_ = false;
    if (!controller_) return;
    for (const auto& p : controller_->Parameters()) values_.push_back(p.defaultValue);
    for (const auto& l : controller_->Layers()) {
        LayerState layer;
        layer.weight = l.weight;
        if (!l.states.empty()) layer.current = {l.defaultState, 0, -1e-6f};
        layers_.push_back(layer);
    }
}

// Parameters.

float* Animator::Find(int hash) {
    if (!controller_) return nullptr;
    const auto& ps = controller_->Parameters();
    // values_ runs parallel to the controller's parameters, so an index found in one serves the
    // other. An unknown hash gives null, which makes the setters do nothing.
    for (std::size_t i = 0; i < ps.size(); ++i)
        if (ps[i].hash == hash) return &values_[i];
    return nullptr;
}

float Animator::ParameterValue(int hash) const {
    if (!controller_) return 0;
    const auto& ps = controller_->Parameters();
    for (std::size_t i = 0; i < ps.size(); ++i)
        if (ps[i].hash == hash) return values_[i];
    return 0;
}

// All kinds of parameter are stored as floats: bools and triggers as 0 or 1, integers converted
// and rounded when read back. Integers beyond 16777216 in size may therefore lose exactness.
void Animator::SetBool(int hash, bool value) {
    if (float* v = Find(hash)) *v = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int hash) const { return ParameterValue(hash) != 0; }
void Animator::SetInt(int hash, int value) {
    if (float* v = Find(hash)) *v = static_cast<float>(value);
}
int Animator::GetInt(int hash) const { return static_cast<int>(std::lround(ParameterValue(hash))); }
void Animator::SetFloat(int hash, float value) {
    if (float* v = Find(hash)) *v = value;
}
float Animator::GetFloat(int hash) const { return ParameterValue(hash); }
// Stays set until a transition that tests it is taken or ResetTrigger clears it.
void Animator::SetTrigger(int hash) {
    if (float* v = Find(hash)) *v = 1;
}
void Animator::ResetTrigger(int hash) {
    if (float* v = Find(hash)) *v = 0;
}

// Layers and states.

float Animator::LayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount()) return;
    layers_[static_cast<std::size_t>(layer)].weight = Math::Clamp01(weight);
}

// The indices are not checked. Callers must rule out a negative state first, as Info and Pose do.
const AnimatorController::State& Animator::StateOf(int layer, int state) const {
    return controller_->Layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

// Lists the clips a state plays at present, with weights that add up to 1, and for each the
// binding indices of its tracks. Before Bind has run these indices are null, which is enough for
// asking about lengths and looping.
Animator::MotionSet Animator::Motions(int layer, int state) const {
    MotionSet out;
    const auto& s = StateOf(layer, state);
    auto tracks = [&](std::size_t motion) {
        return bound_ ? motionTracks_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)][motion]
                      : nullptr;
    };
    if (s.motions.size() == 1) {
        if (s.motions[0].second) out.emplace_back(s.motions[0].second.get(), 1.0f, tracks(0));
        return out;
    }
    if (s.motions.empty()) return out;
    // A blend: the two motions whose thresholds bracket the parameter (kept in threshold order).
    const auto& motions = s.motions;
    const float v = ParameterValue(s.blendParameter);
    // At or beyond either end of the thresholds the end motion plays alone.
    if (v <= motions.front().first) {
        out.emplace_back(motions.front().second.get(), 1.0f, tracks(0));
        return out;
    }
    if (v >= motions.back().first) {
        out.emplace_back(motions.back().second.get(), 1.0f, tracks(motions.size() - 1));
        return out;
    }
    for (std::size_t i = 1; i < motions.size(); ++i) {
        if (v > motions[i].first) continue;
        // With thresholds 0, 2 and 6 and a parameter of 3, the second motion gets 0.75 and the
        // third 0.25.
        const float f = Math::InverseLerp(motions[i - 1].first, motions[i].first, v);
        out.emplace_back(motions[i - 1].second.get(), 1 - f, tracks(i - 1));
        out.emplace_back(motions[i].second.get(), f, tracks(i));
        break;
    }
    return out;
}

float Animator::StateLength(int layer, int state) const {
    float length = 0;
    // A weighted mean: clips of 1 s and 0.6 s at half weight each give 0.8 s. The blended clips
    // share one normalised time, so they stay in step although their lengths differ. A state
    // without clips has length 0.
    for (auto& [clip, w, tracks] : Motions(layer, state)) length += clip->Length() * w;
    return length;
}

AnimationStateInfo Animator::Info(int layer, const Playing& playing) const {
    AnimationStateInfo info;
    if (!controller_ || playing.state < 0) return info;
    const auto& s = StateOf(layer, playing.state);
    info.name = s.name;
    info.nameHash = s.hash;
    info.length = StateLength(layer, playing.state);
    info.normalizedTime = playing.time;
    info.speed = StateSpeed(layer, playing.state);
    info.loop = StateLoops(layer, playing.state);
    return info;
}

float Animator::StateSpeed(int layer, int state) const {
    const auto& s = StateOf(layer, state);
    // A hash of 0 means that the state has no speed parameter; otherwise the parameter multiplies
    // the state's own speed.
    return s.speed * (s.speedParameter ? ParameterValue(s.speedParameter) : 1.0f);
}

bool Animator::StateLoops(int layer, int state) const {
    const auto motions = Motions(layer, state);
    // The first motion currently playing decides for the whole state.
    return !motions.empty() && motions.items[0].first->IsLooping();
}

AnimationStateInfo Animator::CurrentState(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    return Info(layer, layers_[static_cast<std::size_t>(layer)].current);
}

AnimationStateInfo Animator::NextState(int layer) const {
    if (layer < 0 || layer >= LayerCount() || !layers_[static_cast<std::size_t>(layer)].inTransition) return {};
    return Info(layer, layers_[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[static_cast<std::size_t>(layer)].inTransition;
}

// Cuts to the state without a fade and drops a transition under way. The generation stays the
// same, as the bindings still fit.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!controller_ || layer < 0 || layer >= LayerCount()) return;
    const int index = controller_->Layers()[static_cast<std::size_t>(layer)].IndexOf(state);
    LayerState& l = layers_[static_cast<std::size_t>(layer)];
    l.current = {index, normalizedTime, normalizedTime - 1e-6f};
    l.inTransition = false;
}

// The step.

void Animator::Bind() {
    bindings_.clear();
    // Makes one binding for each distinct path, channel and property, however many clips animate
    // it. For a value, the setter of the first clip that names it is kept.
    auto add = [&](const std::string& path, Binding::Channel channel, const std::string& property,
                   const AnimationClip::Setter& set) {
        for (auto& b : bindings_)
            if (b.path == path && b.channel == channel && b.property == property) return;
        Binding b;
        b.path = path;
        b.channel = channel;
        b.property = property;
        b.set = set;
        b.target = path.empty() ? &Object() : Object().Find(path);
        bindings_.push_back(std::move(b));
    };
    for (const auto& layer : controller_->Layers())
        for (const auto& state : layer.states)
            for (const auto& [threshold, clip] : state.motions) {
                if (!clip) continue;
                for (const auto& t : clip->Positions()) add(t.path, Binding::Position, {}, nullptr);
                for (const auto& t : clip->Rotations()) add(t.path, Binding::Rotation, {}, nullptr);
                for (const auto& t : clip->Values()) add(t.path, Binding::Value, t.property, t.set);
            }
    tracks_.clear();
    // Linear search is enough here, as it runs only while binding. The tracks looked up were all
    // added above, so the end value is not met.
    auto indexOf = [&](const std::string& path, Binding::Channel channel, const std::string& property) {
        for (std::size_t b = 0; b < bindings_.size(); ++b)
            if (bindings_[b].channel == channel && bindings_[b].path == path && bindings_[b].property == property)
                return b;
        return bindings_.size();
    };
    for (const auto& layer : controller_->Layers())
        for (const auto& state : layer.states)
            for (const auto& [threshold, clip] : state.motions) {
                if (!clip || tracks_.count(clip.get())) continue;
                // Lists the clip's positions, then rotations, then values. Pose walks the tracks
                // with a single counter and relies on this order. A clip shared by several states
                // is listed once.
                auto& indices = tracks_[clip.get()];
                for (const auto& t : clip->Positions()) indices.push_back(indexOf(t.path, Binding::Position, {}));
                for (const auto& t : clip->Rotations()) indices.push_back(indexOf(t.path, Binding::Rotation, {}));
                for (const auto& t : clip->Values()) indices.push_back(indexOf(t.path, Binding::Value, t.property));
            }
    // Mirrors the controller by layer, state and motion, so that Motions needs no lookup by clip.
    // The pointers lead into tracks_, so the two must be rebuilt together.
    motionTracks_.clear();
    for (const auto& layer : controller_->Layers()) {
        auto& states = motionTracks_.emplace_back();
        for (const auto& state : layer.states) {
            auto& motions = states.emplace_back();
            for (const auto& [threshold, clip] : state.motions)
                motions.push_back(clip ? &tracks_.at(clip.get()) : nullptr);
        }
    }
    // Which bindings each layer may move: those of the bones under its mask's roots, or all without a mask.
    inMask_.clear();
    for (const auto& layer : controller_->Layers()) {
        std::vector<char>& inside = inMask_.emplace_back(bindings_.size(), 1);
        if (layer.mask.empty()) continue;
        for (std::size_t b = 0; b < bindings_.size(); ++b) {
            const std::string& path = bindings_[b].path;
            // The slash keeps whole names apart: a root "Arm" takes in "Arm" and "Arm/Hand" but
            // not "Armor".
            inside[b] = std::any_of(layer.mask.begin(), layer.mask.end(), [&](const std::string& root) {
                return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                                        path[root.size()] == '/');
            });
        }
    }
    bound_ = true;
}

// Takes at most one transition, and none while another is running, so a fade is not interrupted by
// a new condition.
void Animator::StartTransitions(int layer) {
    LayerState& l = layers_[static_cast<std::size_t>(layer)];
    if (l.inTransition || l.current.state < 0) return;
    const auto& definition = controller_->Layers()[static_cast<std::size_t>(layer)];
    auto passes = [&](const AnimatorController::Transition& t) {
        // A from of -1 stands for any state; such a transition does not start the state it leads
        // to over again.
        if (t.from == -1 && t.to == l.current.state) return false;
        if (t.from != -1 && t.from != l.current.state) return false;
        if (t.exitTime >= 0) {
            // A looping state below an exit time of 1 may leave in that part of every pass.
            const bool loops = StateLoops(layer, l.current.state);
            // With an exit time of 0.75, a looping state at 2.8 may leave, being 0.8 into its
            // pass, while at 3.1 it must wait. A state that does not loop may leave at 3.1, as its
            // time is compared whole.
            const float at = loops && t.exitTime < 1 ? Fraction(l.current.time) : l.current.time;
            if (at < t.exitTime) return false;
        }
        // With neither a condition nor an exit time there is nothing to set it off, so it is not
        // taken.
        if (t.conditions.empty() && t.exitTime < 0) return false;
        for (const auto& c : t.conditions) {
            const float v = ParameterValue(c.parameter);
            using Test = AnimatorController::Condition::Test;
            bool ok = false;
            switch (c.test) {
                case Test::True: ok = v != 0; break;
                case Test::False: ok = v == 0; break;
                // Both sides are rounded, so that integers kept as floats compare as whole
                // numbers.
                case Test::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
            }
            if (!ok) return false;
        }
        return true;
    };
    auto take = [&](const AnimatorController::Transition& t) {
        // Fired triggers that the transition used are spent.
        for (const auto& c : t.conditions)
            for (std::size_t i = 0; i < controller_->Parameters().size(); ++i)
                if (controller_->Parameters()[i].hash == c.parameter &&
                    controller_->Parameters()[i].type == AnimatorController::ParameterType::Trigger)
                    values_[i] = 0;
        l.next = {t.to, 0, -1e-6f};
        l.elapsed = 0;
        l.duration = t.duration;
        l.inTransition = true;
        // Without a duration there is no fade: the new state becomes current at once and is
        // advanced in this same frame.
        if (t.duration <= 0) {
            l.current = l.next;
            l.inTransition = false;
        }
    };
    // Transitions from any state are tried first, then those of the current state; within each
    // group the first that passes wins.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& t : definition.transitions)
            if ((pass == 0) == (t.from == -1) && passes(t)) return take(t);
}

void Animator::AdvanceState(int layer, Playing& playing, float seconds) {
    playing.previous = playing.time;
    // Time counts in passes, not seconds: 0.1 s at speed 2 in a state of 0.5 s adds 0.4. A state
    // without length, such as a pose, is at its end at once, so exit times up to 1 are met.
    const float length = StateLength(layer, playing.state);
    if (length > 0)
        playing.time += seconds * StateSpeed(layer, playing.state) / length;
    else
        playing.time = 1;
}

// Takes the playing state by value, since a handler may call Play and change the layer during the
// loop.
void Animator::FireEvents(int layer, Playing playing) {
    const auto keep = controller_;  // its clips stay while handlers run
    const int generation = generation_;
    const auto motions = Motions(layer, playing.state);
    if (motions.empty()) return;
    // Events come from the heaviest motion of a blend, so that a blend of two walks steps once.
    const AnimationClip* clip =
        std::max_element(motions.begin(), motions.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    // Time that stands still or runs backwards raises nothing.
    if (clip->Events().empty() || clip->Length() <= 0 || playing.time <= playing.previous) return;
    const float from = playing.previous, to = playing.time;
    // A clip that does not loop has pass 0 only, so its events are not raised again however far
    // its time runs past 1.
    const int firstPass = clip->IsLooping() ? static_cast<int>(std::floor(from)) : 0;
    const int lastPass = clip->IsLooping() ? static_cast<int>(std::floor(to)) : 0;
    for (int pass = firstPass; pass <= lastPass; ++pass)
        for (const AnimationEvent& e : clip->Events()) {
            // In a looping clip of 2 s, an event at 0.5 s falls at 0.25 of each pass. A step from
            // 0.9 to 1.3 covers passes 0 and 1: 0.25 lies before it and 1.25 within it, so the
            // event is raised once.
            const float at = static_cast<float>(pass) + e.time / clip->Length();
            // The old time is excluded and the new one included, so an event exactly on the border
            // of two frames is not raised twice.
            if (at > from && at <= to) OnEvent.Raise(e);
            // A handler set another controller, so the remaining events no longer belong to what
            // is playing.
            if (generation_ != generation) return;
        }
}

void Animator::Pose(float seconds) {
    // Cleared first, so that an animator without controller, layers or bindings leaves SetBones
    // and Apply nothing to do.
    posed_ = false;
    if (!controller_ || layers_.empty() || !bound_) return;
    posed_ = true;
    const float dt = seconds * speed_;

    for (int i = 0; i < LayerCount(); ++i) {
        // Transitions are tried before time moves on, so one that starts now also advances now.
        // Layers of weight 0 are advanced as well and are at the right time when their weight
        // rises.
        StartTransitions(i);
        LayerState& l = layers_[static_cast<std::size_t>(i)];
        if (l.current.state < 0) continue;
        AdvanceState(i, l.current, dt);
        if (l.inTransition) {
            AdvanceState(i, l.next, dt);
            l.elapsed += dt;
        }
    }

    // Pose: each layer mixes its states; later layers override the bones of their mask by their weight.
    for (Binding& b : bindings_) b.result = Mix{};
    Vector3& rootMove = rootMove_;
    Quaternion& rootTurn = rootTurn_;
    // Root motion is only gathered here; Apply moves the object later, on the phase's own thread.
    rootMove = Math::Zero;
    rootTurn = Math::Identity;
    for (int i = 0; i < LayerCount(); ++i) {
        LayerState& l = layers_[static_cast<std::size_t>(i)];
        if (l.current.state < 0) continue;
        // The bottom layer counts in full, whatever weight is stored for it.
        const float layerWeight = i == 0 ? 1.0f : l.weight;
        if (layerWeight <= 0) continue;
        for (Binding& b : bindings_) b.layer = Mix{};
        // After 0.1 s of a transition of 0.4 s, the next state weighs 0.25 and the current one
        // 0.75.
        const float fade = l.inTransition && l.duration > 0 ? Math::Clamp01(l.elapsed / l.duration) : 0.0f;
        std::pair<const Playing*, float> playing[2] = {{&l.current, 1 - fade}, {&l.next, fade}};
        for (auto [state, stateWeight] : playing) {
            if (stateWeight <= 0 || state->state < 0) continue;
            if (state == &l.next && !l.inTransition) continue;
            for (auto [clip, motionWeight, tracks] : Motions(i, state->state)) {
                const float w = stateWeight * motionWeight;
                if (w <= 0) continue;
                const float t = ClipTime(*clip, state->time);
                const std::vector<std::size_t>& indices = *tracks;
                // Must advance for every track, including the root tracks skipped below, or later
                // tracks would write to the wrong bindings.
                std::size_t track = 0;
                const bool root = clip->HasRootMotion();
                for (const auto& positions : clip->Positions()) {
                    const std::size_t binding = indices[track++];
                    if (root && positions.path.empty()) {
                        // Root tracks count only on the bottom layer and with applyRootMotion on.
                        // Otherwise they are left out, not set as a pose.
                        if (i != 0 || !applyRootMotion) continue;
                        // The change over this frame, passes of a loop included.
                        const float before = ClipTime(*clip, state->previous);
                        Vector3 d = positions.curve.Sample(t) - positions.curve.Sample(before);
                        if (clip->IsLooping()) {
                            // For a track that runs evenly from 0 to 1.4, a step from 0.9 to 1.1
                            // samples 0.14 - 1.26 = -1.12. The one pass completed adds 1.4, which
                            // leaves the true advance of 0.28.
                            const float passes = std::floor(state->time) - std::floor(std::max(state->previous, 0.0f));
                            d += (positions.curve.Sample(clip->Length()) - positions.curve.Sample(0)) * passes;
                        }
                        rootMove += d * w;
                        continue;
                    }
                    Mix& m = bindings_[binding].layer;
                    // A weighted sum for now; it is divided by the total weight once all states
                    // have been added.
                    m.vector += positions.curve.Sample(t) * w;
                    m.weight += w;
                }
                for (const auto& rotations : clip->Rotations()) {
                    const std::size_t binding = indices[track++];
                    if (root && rotations.path.empty()) {
                        if (i != 0 || !applyRootMotion) continue;
                        const float before = ClipTime(*clip, state->previous);
                        const Curve<Quaternion>& c = rotations.curve;
                        Quaternion d = Math::Inverse(c.Sample(before)) * c.Sample(t);
                        // Across a wrap the turn runs to the end of the clip and then on from its
                        // start. For an even turn from 0 to 90 degrees, a step from 0.9 to 1.1
                        // gives 9 + 9 = 18 degrees, where the plain difference would give -72.
                        if (clip->IsLooping() && std::floor(state->time) > std::floor(std::max(state->previous, 0.0f)))
                            d = Math::Inverse(c.Sample(before)) * c.Sample(clip->Length()) *
                                Math::Inverse(c.Sample(0)) * c.Sample(t);
                        // The weight decides how much of this clip's turn is added to the turn
                        // gathered so far.
                        rootTurn = Math::Slerp(rootTurn, rootTurn * d, w);
                        continue;
                    }
                    Mix& m = bindings_[binding].layer;
                    const Quaternion q = rotations.curve.Sample(t);
                    // Rotations are folded in one at a time by their share of the weight so far.
                    // Three of equal weight enter at 1, 1/2 and 1/3, so each ends up with about a
                    // third.
                    m.rotation = m.weight <= 0 ? q : Math::Slerp(m.rotation, q, w / (m.weight + w));
                    m.weight += w;
                }
                for (const auto& values : clip->Values()) {
                    Mix& m = bindings_[indices[track++]].layer;
                    m.value += values.curve.Sample(t) * w;
                    m.weight += w;
                }
            }
        }
        const std::vector<char>& inMask = inMask_[static_cast<std::size_t>(i)];
        for (std::size_t b = 0; b < bindings_.size(); ++b) {
            Mix& m = bindings_[b].layer;
            if (m.weight <= 0) continue;
            if (!inMask[b]) continue;
            // A value that only some of the layer's playing states animate (a fade from a state that leaves
            // it alone) comes in by their share, over what lies below.
            const float weight = layerWeight * std::min(m.weight, 1.0f);
            // Turns the sums into means. A value animated only by a state faded in to 0.25 is
            // divided by 0.25 here, which restores its full size; the 0.25 then counts in the
            // layer's weight instead.
            m.vector /= m.weight;
            m.value /= m.weight;
            Mix& r = bindings_[b].result;
            // The lowest layer that animates this binding has nothing to mix with, so it is taken
            // as it is.
            if (r.weight <= 0) {
                r = m;
                r.weight = 1;
                if (weight >= 1) continue;
                // A partly weighted layer over nothing mixes with the bone as it stands.
                const Binding& binding = bindings_[b];
                if (SceneObject* target = binding.target.Get()) {
                    // Positions and rotations can be read from the bone. A value has only a
                    // setter, so it is taken in full here.
                    if (binding.channel == Binding::Position)
                        r.vector = Math::Lerp(target->LocalPosition(), m.vector, weight);
                    if (binding.channel == Binding::Rotation)
                        r.rotation = Math::Slerp(target->LocalRotation(), m.rotation, weight);
                }
                continue;
            }
            // The fields are mixed without asking for the channel; SetBones and Apply read the one
            // that belongs to it.
            r.vector = Math::Lerp(r.vector, m.vector, weight);
            r.rotation = Math::Slerp(r.rotation, m.rotation, weight);
            r.value = Math::Lerp(r.value, m.value, weight);
        }
    }
}

// Tells whether no object above carries an Animator. The bones of a nested animator lie inside the
// other's tree, so they are left to the phase's own thread once the workers are done.
bool Animator::Prepare() {
    if (controller_ && !layers_.empty() && !bound_) Bind();
    for (const SceneObject* above = Object().Parent(); above; above = above->Parent())
        if (above->GetComponent<Animator>()) return false;
    return true;
}

void Animator::SetBones() {
    // The flag stays set here, since Apply still needs it and clears it.
    if (!posed_) return;
    for (Binding& binding : bindings_) {
        // Values wait for Apply, because their setters are arbitrary functions and this method may
        // run on a worker.
        if (binding.channel == Binding::Value || binding.result.weight <= 0) continue;
        // Finding a bone again reads only this animator's own tree, which nothing reshapes during the phase.
        if (!binding.target) binding.target = binding.path.empty() ? &Object() : Object().Find(binding.path);
        SceneObject* target = binding.target.Get();
        if (!target) continue;
        if (binding.channel == Binding::Position)
            target->SetLocalPosition(binding.result.vector);
        else
            target->SetLocalRotation(binding.result.rotation);
    }
}

void Animator::Apply() {
    if (!posed_) return;
    // Cleared before the handlers run, so that one pose is applied once.
    posed_ = false;
    for (Binding& binding : bindings_) {
        if (binding.channel != Binding::Value || binding.result.weight <= 0 || !binding.set) continue;
        if (!binding.target) binding.target = binding.path.empty() ? &Object() : Object().Find(binding.path);
        if (SceneObject* target = binding.target.Get()) binding.set(*target, binding.result.value);
    }

    // Handlers may change the controller or switch the animator off; either ends this step.
    const int generation = generation_;
    auto changed = [&] { return generation_ != generation || !IsActiveAndEnabled(); };
    for (int i = 0; i < LayerCount(); ++i) {
        if (layers_[static_cast<std::size_t>(i)].current.state < 0) continue;
        FireEvents(i, layers_[static_cast<std::size_t>(i)].current);
        if (changed()) return;
        // Looked up after the handlers have run: one may have called Play, which ends the
        // transition.
        LayerState& l = layers_[static_cast<std::size_t>(i)];
        if (l.inTransition) {
            FireEvents(i, l.next);
            if (changed()) return;
            // The fade ends after both states have raised their events. Pose has already given the
            // next state full weight, so the change does not show.
            if (l.elapsed >= l.duration) {
                l.current = l.next;
                l.inTransition = false;
            }
        }
    }

    if (applyRootMotion && (rootMove_ != Math::Zero || rootTurn_ != Math::Identity)) {
        SceneObject& o = Object();
        // The move was gathered in the object's own space: scale and then rotation take it into
        // the world's. A step of 1.4 on an object scaled by 2 covers 2.8.
        const Vector3 worldMove = o.Rotation() * (rootMove_ * o.LossyScale());
        // The receiver found last is used again while its component exists and is enabled. The
        // component reference is what can be checked; the receiver pointer beside it is valid only
        // as long as that check holds.
        if (Component* held = rootComponent_.Get(); !held || !held->IsActiveAndEnabled()) {
            rootComponent_ = nullptr;
            rootReceiver_ = nullptr;
            for (auto& c : o.Components())
                if (auto* receiver = dynamic_cast<RootMotionReceiver*>(c.get()); receiver && c->IsActiveAndEnabled()) {
                    // The first enabled receiver in component order wins.
                    rootComponent_ = c.get();
                    rootReceiver_ = receiver;
                    break;
                }
        }
        if (rootReceiver_) {
            // A receiver takes charge of the motion, so the object is not moved here as well.
            rootReceiver_->OnRootMotion(worldMove, rootTurn_);
            return;
        }
        // Multiplied on the right, the turn is about the object's own axes.
        o.SetPositionAndRotation(o.Position() + worldMove, o.Rotation() * rootTurn_);
    }
}
