/*
 * Runs the engine's frame and the lives of its scenes, objects and components. Step loads a
 * pending scene, reads the clock, then runs callbacks, fixed steps, frame steps, routines, tweens
 * and late steps in a set order, and ends what was destroyed after drawing. New trees pass through
 * Make, CreateAndEnable and then RunFirstFrameSteps. Destroy only marks and queues; RunDestruction
 * does the work. live_, awaitingStart_ and stepping_ hold raw pointers, so ForgetEnded must run
 * between EndLife and the freeing of a component. Component life and step callbacks go through
 * Guard, so one that throws is logged and the frame goes on.
 */
#include "engine/scene/Application.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/scene/EditorAids.h"
#include "engine/tween/TweenRunner.h"

namespace {
// Limits catching up, so that a slow frame cannot cause ever more fixed steps and slow the next
// ones further.
constexpr int MaxFixedStepsPerFrame = 5;
/// How far ahead of the component it steps a frame loop fetches.
constexpr std::size_t LookAhead = 4;
}  // namespace

Application::Application(ApplicationSetup setup)
    : Device(std::move(setup.clock), std::move(setup.log), setup.seed), buildList_(std::move(setup.scenes)) {
    kept_ = std::make_unique<Scene>(*this, "Kept", -1);
    // Only notes the first scene; it is built at the start of the first Step, inside the device
    // scope.
    if (!buildList_.empty()) pendingLoad_ = 0;
}

// The scope makes this the current device while callbacks run; a renderer's OnDisable, for one,
// looks up its list through Device::Current().
Application::~Application() {
    Device::Scope scope(*this);
    std::vector<SceneObject*> all;
    for (Scene* scene : {active_.get(), kept_.get()})
        if (scene)
            for (SceneObject* root : scene->Roots()) all.push_back(root);
    // Must come before the extensions end, because OnDisable reaches into them to take components
    // off their lists.
    DestroyNow(all);
    EndExtensions();
}

Application& Application::Current() {
    auto* app = dynamic_cast<Application*>(Device::CurrentOrNull());
    if (!app) throw std::logic_error("no application is running");
    return *app;
}

// The frame.

void Application::Step() {
    Device::Scope scope(*this);
    // LoadScene only stores an index, so scenes are swapped here, while no component loop is
    // running. The time a load takes falls into this frame's delta, up to the limit below.
    if (pendingLoad_) RunLoad();

    FrameTime& time = GetTime();
    const double now = GetClock().Now();
    // The first frame has no earlier reading to compare with, so it counts as zero seconds long.
    double elapsed = firstFrame_ ? 0.0 : now - lastNow_;
    firstFrame_ = false;
    lastNow_ = now;
    // A clock that steps back gives zero, and a long stall counts as MaxFrame. realTime adds up
    // this limited value too, so it falls behind the clock after a stall.
    elapsed = std::clamp(elapsed, 0.0, static_cast<double>(FrameTime::MaxFrame));
    time.unscaledDelta = static_cast<float>(elapsed);
    time.delta = static_cast<float>(elapsed * time.timeScale);
    time.time += time.delta;
    time.realTime += elapsed;
    ++time.frameCount;

    auto raise = [this](FramePhase phase) {
        Phase(phase).RaiseEach(
            [](const std::exception& e) { Log::Error("Exception in the engine's frame: {}", e.what()); });
    };

    raise(FramePhase::Input);
    raise(FramePhase::Network);
    RunPosted();
    if (quitRequested_ && !quitRaised_) {
        // Set before the event is raised, so handlers are called in one frame only, even if one
        // throws.
        quitRaised_ = true;
        try {
            OnQuit.Raise();
        } catch (const std::exception& e) {
            Log::Error("Exception in a quit handler: {}", e.what());
        }
    }
    // ForEachLive passes over components that have not started, so this must come first for new
    // ones to step in this frame.
    RunFirstFrameSteps();

    fixedBacklog_ += time.delta;
    // A backlog of 2.5 steps runs two and carries half a step over; one of 7 runs five, leaving
    // two. The 1e-7 keeps rounding in the added deltas from putting off a step that is due.
    for (int steps = 0; fixedBacklog_ >= FrameTime::FixedStep - 1e-7 && steps < MaxFixedStepsPerFrame; ++steps) {
        time.inFixedStep = true;
        ForEachLive(Component::NoFixedFrame, [](Component& c) { c.OnFixedFrame(); });
        raise(FramePhase::FixedStep);
        time.inFixedStep = false;
        fixedBacklog_ -= FrameTime::FixedStep;
    }
    // Drops time that the step limit left over: of two steps left, one is kept for the next frame.
    fixedBacklog_ = std::min(fixedBacklog_, static_cast<double>(FrameTime::FixedStep));

    ForEachLive(Component::NoFrame, [](Component& c) { c.OnFrame(); });
    routines_.ResumeFrame(time.time, time.realTime, time.frameCount);
    Extension<TweenRunner>().Step(time.delta, time.unscaledDelta);
    raise(FramePhase::Animation);
    raise(FramePhase::Crowds);
    // Comes after frame steps, routines, tweens and animation, so a late step sees what they moved
    // in this frame.
    ForEachLive(Component::NoLateFrame, [](Component& c) { c.OnLateFrame(); });
    raise(FramePhase::Rigs);
    raise(FramePhase::Draw);
    routines_.ResumeEndOfFrame(time.frameCount);
    // Waits until drawing and the end-of-frame routines are over, so objects destroyed during the
    // frame keep their memory until then.
    RunDestruction();
    raise(FramePhase::NetworkSend);
}

template <class F>
void Application::Guard(Component& component, const char* step, F&& call) {
    // The second handler catches what does not derive from std::exception, which would otherwise
    // leave the frame half done.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("Exception in {} of {}: {}", step, component.Object().Name(), e.what());
    } catch (...) {
        Log::Error("Unknown exception in {} of {}", step, component.Object().Name());
    }
}

template <class F>
void Application::ForEachLive(std::uint8_t empty, F&& step) {
    // `empty` picks the list and is also the bit that marks a component as having nothing to do in
    // that step.
    const std::size_t which = empty == Component::NoFixedFrame ? 0 : empty == Component::NoFrame ? 1 : 2;
    std::vector<Component*>& list = stepping_[which];
    // Those created during the loop wait for the next frame, behind those kept.
    const std::size_t count = list.size();
    // Entries to keep are moved to the front during the walk. With five entries, two of them
    // dropped and one added meanwhile, kept ends at 3, slots 3 and 4 are erased and the new one
    // moves to slot 3. Indexes are used because an addition may reallocate the list.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The components lie all over the heap and each step is a call the processor cannot see past: the
        // one a few places on is fetched while this one steps.
        if (i + LookAhead < count) __builtin_prefetch(list[i + LookAhead]);
        Component* c = list[i];
        // Drops the component from this list for good, as CreateAndEnable adds each one only once.
        // The disabled ones skipped below keep their place, so they step again when enabled.
        if (c->emptySteps_ & empty) continue;
        list[kept++] = c;
        // A component ends its life only after it stopped being live (and leaves the lists before it is freed).
        if (!c->live_ || !c->started_ || c->destroying_ || c->object_->destroying_) continue;
        Guard(*c, "a frame step", [&] { step(*c); });
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(count));
}

// Call after EndLife and before the memory is freed, because the test reads each component. It
// walks whole lists, so callers end a batch first and then call it once.
void Application::ForgetEnded() {
    auto ended = [](Component* c) { return !c->IsAlive(); };
    std::erase_if(live_, ended);
    std::erase_if(awaitingStart_, ended);
    for (auto& list : stepping_) std::erase_if(list, ended);
}

void Application::RunFirstFrameSteps() {
    // OnFirstFrame may create or enable more components; the loop goes on until they have started
    // as well. Each batch is swapped out because the queue can grow while it is walked.
    while (!awaitingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(awaitingStart_);
        for (Component* c : batch) {
            // A component disabled and enabled again before its start is queued twice; started_
            // makes the second entry do nothing.
            if (!c->IsAlive() || c->started_) continue;
            if (!c->live_ || c->destroying_ || c->object_->destroying_) continue;  // queued again when enabled
            c->started_ = true;
            Guard(*c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
        }
    }
}

void Application::RunPosted() {
    std::vector<Posted> batch;
    {
        // The lock covers only the swap, so a callback can itself call Post without deadlock; what
        // it posts runs in the next frame.
        std::lock_guard lock(postedMutex_);
        batch.swap(posted_);
    }
    for (auto& posted : batch) {
        // A callback is dropped, not kept for later, when it has no owner or its owner has ended.
        if (!posted.owner || !posted.owner->target) continue;
        try {
            posted.callback();
        } catch (const std::exception& e) {
            Log::Error("Exception in a service callback: {}", e.what());
        }
    }
}

void Application::HoldQuit(const Tracked& owner, std::function<bool()> busy) {
    // Clears out holds whose owners have ended, so that the list does not grow with them.
    std::erase_if(quitHolds_, [](const QuitHold& hold) { return !hold.owner->target; });
    quitHolds_.push_back({owner.Anchor(), std::move(busy)});
}

// Stays false until the quit event has been raised. A hold counts only while its owner lives, and
// busy is not called after that.
bool Application::ReadyToEnd() const {
    if (!quitRaised_) return false;
    for (const QuitHold& hold : quitHolds_)
        if (hold.owner->target && hold.busy()) return false;
    return true;
}

void Application::Post(std::shared_ptr<LifeAnchor> owner, std::function<void()> callback) {
    // Callbacks can be handed over from other threads; they run later, on the thread that calls
    // Step.
    std::lock_guard lock(postedMutex_);
    posted_.push_back({std::move(owner), std::move(callback)});
}

// Creation, enabling and disabling.

void Application::CreateAndEnable(const std::vector<SceneObject*>& roots) {
    std::vector<Component*> touched;
    std::vector<SceneObject*> stack;
    // Pushing in reverse makes the stack yield parents before children and siblings in list order:
    // for A with children B and C, the order is A, B, C. An inactive object hides its whole
    // subtree, which is then not created here.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf_ || o->destroying_) continue;
        for (auto& c : o->components_) touched.push_back(c.get());
        for (auto it = o->childList_.rbegin(); it != o->childList_.rend(); ++it) stack.push_back(*it);
    }
    // References, not raw pointers, because callbacks run between the loops and a component may
    // have ended by the time its turn comes.
    std::vector<Ref<Component>> refs(touched.begin(), touched.end());
    // The whole tree counts as created before the first creation step runs, so that a search made in one
    // finds every component of the tree, those whose own creation step comes later included.
    std::vector<Ref<Component>> creating;
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || c->created_ || c->destroying_ || c->object_->destroying_) continue;
        c->created_ = true;
        live_.push_back(c);
        for (auto& list : stepping_) list.push_back(c);
        creating.push_back(ref);
    }
    for (auto& ref : creating) {
        Component* c = ref.Get();
        if (!c || c->destroying_ || c->object_->destroying_) continue;
        Guard(*c, "OnCreate", [&] { c->OnCreate(); });
    }
    // Enabling starts only after every OnCreate in the tree has run. All conditions are tested
    // afresh, since those calls may have disabled, deactivated or destroyed something. Components
    // already live are passed over.
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || !c->created_ || c->live_ || !c->enabled_ || c->destroying_ || c->object_->destroying_) continue;
        if (!c->object_->ActiveInHierarchy()) continue;
        EnableComponent(*c);
    }
}

void Application::MarkBuilt(SceneObject& root) {
    root.built_ = true;
    for (SceneObject* child : root.childList_) MarkBuilt(*child);
}

// OnEnable runs at each enabling, but a component is queued for OnFirstFrame only until it has
// started. live_ is set before the call, so enabling it again from inside does nothing.
void Application::EnableComponent(Component& c) {
    if (c.live_) return;
    c.live_ = true;
    if (!c.started_) awaitingStart_.push_back(&c);
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void Application::DisableComponent(Component& c) {
    if (!c.live_) return;
    // Cleared before the call, so OnDisable runs once per enabling even if destruction follows
    // deactivation.
    c.live_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

void Application::Deactivate(SceneObject& object) {
    // Called once the object is no longer active in the hierarchy: every live component below ends.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) {
            DisableComponent(*c);
            routines_.StopAll(*c);
        }
        // A child switched off by itself was inactive already, so nothing below it needs ending.
        for (SceneObject* child : o->childList_)
            if (child->activeSelf_) stack.push_back(child);
    }
}

// Objects.

SceneObject& Application::CreateObject(std::string name) { return ActiveScene().AddObject(std::move(name)); }

SceneObject& Application::Instantiate(const Template& source, SceneObject* parent) {
    return Make(source, parent, nullptr);
}

// The pose is set before any OnCreate or OnEnable of the new tree runs, so they see the object in
// its place.
SceneObject& Application::Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                                      SceneObject* parent) {
    return Make(source, parent, [&](SceneObject& root) { root.SetPositionAndRotation(position, rotation); });
}

SceneObject& Application::Instantiate(const Template& source, Vector3 position, SceneObject* parent) {
    return Make(source, parent, [&](SceneObject& root) { root.SetPosition(position); });
}

SceneObject& Application::Make(const Template& source, SceneObject* parent,
                               const std::function<void(SceneObject&)>& place) {
    // A count, not a flag: a Make nested in another's Build leaves it above zero until the outer
    // one is done.
    ++building_;
    SceneObject* root = nullptr;
    try {
        root = parent ? &parent->AddChild(source.Name()) : &ActiveScene().AddObject(source.Name());
        root->templateName_ = source.Name();
        source.Build(*root);
        if (place) place(*root);
    } catch (...) {
        // A failed build leaves a partial tree in the scene, so it is queued for destruction and
        // the exception goes on to the caller. Its components were not yet created, so they get no
        // OnDestroy from this.
        --building_;
        if (root) Destroy(*root);
        throw;
    }
    --building_;
    MarkBuilt(*root);
    CreateAndEnable({root});
    return *root;
}

void Application::Destroy(SceneObject& object, float delay) {
    if (object.destroying_) return;
    // The delay runs in scaled game time, so it stands still while timeScale is zero. Until it is
    // over, the object is not marked and goes on as usual.
    if (delay > 0) {
        delayedDestroys_.push_back({GetTime().time + delay, Ref<SceneObject>(object)});
        return;
    }
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Marks the whole tree at once, so steps and searches pass over it from now on; only the
        // top object is queued.
        o->destroying_ = true;
        for (SceneObject* c : o->childList_) stack.push_back(c);
    }
    toDestroy_.emplace_back(object);
}

void Application::Destroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    componentsToDestroy_.emplace_back(component);
}

void Application::RunDestruction() {
    const double now = GetTime().time;
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].at <= now) {
            // Copied out because the erase destroys the entry. The index then stays, as the next
            // entry has moved into this slot.
            Ref<SceneObject> object = delayedDestroys_[i].object;
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            if (object) Destroy(*object);
        } else {
            ++i;
        }
    }

    // OnDisable and OnDestroy may destroy more, so this repeats until both queues are empty. Each
    // queue is swapped out first to let such calls add to it.
    while (!componentsToDestroy_.empty() || !toDestroy_.empty()) {
        std::vector<Ref<Component>> refs;
        refs.swap(componentsToDestroy_);
        std::vector<Component*> ended;
        for (auto& ref : refs) {
            Component* c = ref.Get();
            if (!c) continue;
            DisableComponent(*c);
            // OnDestroy answers OnCreate: a component that was never created ends without it.
            if (c->created_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            routines_.StopAll(*c);
            ended.push_back(c);
        }
        for (Component* c : ended) c->EndLife();
        ForgetEnded();
        for (Component* c : ended) std::erase_if(c->object_->components_, [c](const auto& p) { return p.get() == c; });

        std::vector<Ref<SceneObject>> objects;
        objects.swap(toDestroy_);
        std::vector<SceneObject*> alive;
        for (auto& ref : objects)
            if (SceneObject* o = ref.Get()) alive.push_back(o);
        DestroyNow(alive);
    }
}

void Application::DestroyNow(const std::vector<SceneObject*>& objects) {
    std::vector<SceneObject*> all;
    // The same object can be reached twice, as when a child was queued before its parent; the set
    // lets it through once.
    std::unordered_set<SceneObject*> dying;
    for (SceneObject* root : objects) {
        std::vector<SceneObject*> stack{root};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!dying.insert(o).second) continue;
            o->destroying_ = true;
            all.push_back(o);
            for (auto it = o->childList_.rbegin(); it != o->childList_.rend(); ++it) stack.push_back(*it);
        }
    }
    // Everything is disabled before the first OnDestroy, and nothing is freed until the last has
    // run, so these callbacks can still reach other objects in the batch. Indexes are used because
    // a callback may add components to the vector.
    for (SceneObject* o : all)
        for (std::size_t i = 0; i < o->components_.size(); ++i) DisableComponent(*o->components_[i]);
    for (SceneObject* o : all) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->created_ && c->IsAlive()) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            routines_.StopAll(*c);
        }
    }
    for (SceneObject* o : all) {
        for (auto& c : o->components_) c->EndLife();
        o->EndLife();
    }
    ForgetEnded();

    std::vector<SceneObject*> tops;  // the rest are freed with their parents
    for (SceneObject* o : all)
        if (!o->parent_ || !dying.count(o->parent_)) tops.push_back(o);
    for (SceneObject* o : tops) {
        if (o->parent_) {
            auto& siblings = o->parent_->children_;
            // childList_ holds plain pointers beside the owning children_, so both entries must
            // go; erasing the second frees the object and its subtree.
            std::erase(o->parent_->childList_, o);
            std::erase_if(siblings, [o](const auto& c) { return c.get() == o; });
        } else {
            o->scene_->Release(*o).reset();
        }
    }
}

// Scenes.

void Application::LoadScene(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{}' cannot be loaded: it is not in the build list", name);
        return;
    }
    // A later call before the next Step replaces this index, so the last request wins. A failed
    // one leaves an earlier request standing.
    pendingLoad_ = index;
}

void Application::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Scene with build index {} cannot be loaded: it is not in the build list", buildIndex);
        return;
    }
    pendingLoad_ = buildIndex;
}

int Application::BuildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

Scene& Application::ActiveScene() {
    // Lets objects be created before any scene is loaded; the index -1 shows that this scene is
    // not from the build list.
    if (!active_) active_ = std::make_unique<Scene>(*this, "Untitled", -1);
    return *active_;
}

void Application::KeepAcrossLoads(SceneObject& object) {
    // The whole tree moves, even when called with a child, because a scene owns objects by their
    // roots.
    SceneObject& root = object.Root();
    if (root.scene_ == kept_.get()) return;
    auto owned = root.scene_->Release(root);
    if (!owned) return;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Each object stores its scene, so all of them must be pointed at the new one, not just
        // the root.
        o->scene_ = kept_.get();
        for (SceneObject* c : o->childList_) stack.push_back(c);
    }
    kept_->Adopt(std::move(owned));
}

void Application::RunLoad() {
    const int index = *pendingLoad_;
    // Cleared before any callback runs, so a LoadScene made during this load is kept for the next
    // Step.
    pendingLoad_.reset();
    const SceneDefinition& definition = buildList_[static_cast<std::size_t>(index)];

    if (active_) {
        // Passes a copy, because releasing the roots changes the scene's own list.
        DestroyNow(std::vector<SceneObject*>(active_->Roots()));
        active_.reset();
    }
    toDestroy_.clear();
    active_ = std::make_unique<Scene>(*this, definition.name, index);

    ++building_;
    try {
        if (definition.build) definition.build(*active_);
    } catch (const std::exception& e) {
        // The load goes on with whatever was built before the exception.
        Log::Error("Exception while building scene {}: {}", definition.name, e.what());
    }
    --building_;
    for (SceneObject* root : active_->Roots()) MarkBuilt(*root);
    CreateAndEnable(std::vector<SceneObject*>(active_->Roots()));

    auto raise = [&](auto& event, auto&&... args) {
        event.RaiseEach([](const std::exception& e) { Log::Error("Exception in a scene-load handler: {}", e.what()); },
                        args...);
    };
    // Handlers of the first two events run after OnCreate and OnEnable but before OnFirstFrame;
    // the third comes after the first-frame steps.
    raise(OnSceneLoaded, *active_, LoadSceneMode::Single);
    raise(OnSceneBuilt, *active_);
    RunFirstFrameSteps();
    raise(OnSceneStarted, *active_);
}

// Searches.

void Application::Visit(SceneObject& object, const std::function<void(SceneObject&)>& visit, bool includeInactive) {
    // Objects being destroyed are left out even with includeInactive, and their children with
    // them.
    if (object.destroying_ || (!includeInactive && !object.activeSelf_)) return;
    visit(object);
    // Walks a copy of the list, so a visitor may add or remove children.
    for (SceneObject* child : std::vector<SceneObject*>(object.childList_)) Visit(*child, visit, includeInactive);
}

// Returns the first match in visiting order, or null; inactive objects are not found. The walk
// cannot stop early, so the lambda ignores later matches.
SceneObject* Application::FindObject(std::string_view name) {
    SceneObject* found = nullptr;
    ForEachObject(
        [&](SceneObject& o) {
            if (!found && o.Name() == name) found = &o;
        },
        false);
    return found;
}

std::vector<SceneObject*> Application::FindObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> found;
    ForEachObject(
        [&](SceneObject& o) {
            if (o.CompareTag(tag)) found.push_back(&o);
        },
        false);
    return found;
}

void Application::DrawEditorAids(SceneObject& selected, EditorAids& aids) {
    // Covers the selected object's own components, not those of its children.
    for (auto& c : selected.components_) c->OnDrawEditorAids(aids);
}
