#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Device.h"
#include "engine/base/Event.h"
#include "engine/base/Instance.h"
#include "engine/scene/RoutineRunner.h"
#include "engine/scene/Scene.h"

class EditorAids;

/// The parts of one frame, in the order they run. Engine modules hook into them.
enum class FramePhase {
    Input,      ///< input messages
    Network,    ///< network messages (service callbacks follow it)
    FixedStep,  ///< once per fixed step, after the components' fixed steps: physics, then triggers
    Animation,  ///< after routines and tweens: animation events and root motion
    Crowds,     ///< after root motion: the navigation crowd's step
    Rigs,       ///< after the late steps: rigs, then the camera
    Draw,
    NetworkSend,  ///< the last thing in a frame
    Count
};

/// What an application is handed from outside.
struct ApplicationSetup {
    std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    std::shared_ptr<LogSink> log = std::make_shared<StderrLogSink>();
    std::uint64_t seed = 1;
    std::vector<SceneDefinition> scenes;  ///< the build list; the first is loaded at the first frame
};

/// One device's whole state: its scenes and objects, clocks, log, random numbers, routines and the
/// modules that hook into its frame. Several can live in one process; each frame makes its own current.
class Application : public Device {
public:
    explicit Application(ApplicationSetup setup);
    ~Application() override;

    /// The running application; throws when none is.
    static Application& Current();

    /// Runs one frame with the time that has passed on the clock since the last (at most 0.1 s).
    void Step();
    /// Asks the program to end. The next frame raises OnQuit; the program then runs frames until
    /// ReadyToEnd, within a bound of its own.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    /// Raised once, in the first frame after Quit(): services start what must finish before the end.
    Event<> OnQuit;
    /// Holds the end of the program while `busy` says so and its owner lives.
    void HoldQuit(const Tracked& owner, std::function<bool()> busy);
    /// Quit was asked, OnQuit has been raised and nothing holds the end any longer.
    bool ReadyToEnd() const;

    // Scenes.
    /// Loads the scene between frames; the scenes loaded before end first, kept objects excepted.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    Scene& ActiveScene();
    /// The scene that holds the objects kept across loads.
    const std::vector<SceneDefinition>& BuildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;
    /// Keeps the object's root across every later scene load.
    void KeepAcrossLoads(SceneObject& object);
    bool IsLoadingScene() const { return pendingLoad_.has_value(); }

    /// Raised when a scene has been built and its objects enabled.
    Event<Scene&, LoadSceneMode> OnSceneLoaded;
    /// Raised after OnSceneLoaded, for engine modules: in-scene networked objects spawn here.
    Event<Scene&> OnSceneBuilt;
    /// Raised once the loaded scene's first-frame steps have run.
    Event<Scene&> OnSceneStarted;

    // Objects.
    /// A new empty root object in the active scene, live at once.
    SceneObject& CreateObject(std::string name);
    SceneObject& Instantiate(const Template& source, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                             SceneObject* parent = nullptr);
    /// At `position`, turned as the template has it.
    SceneObject& Instantiate(const Template& source, Vector3 position, SceneObject* parent = nullptr);
    void Destroy(SceneObject& object, float delay = 0);
    void Destroy(Component& component);

    // Searches of the loaded scenes, in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    SceneObject* FindObject(std::string_view name);
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);

    // The frame.
    Event<>& Phase(FramePhase phase) { return phases_[static_cast<int>(phase)]; }
    RoutineRunner& Routines() { return routines_; }
    /// Runs `callback` on the main thread at the next frame's callback step, unless its owner has ended
    /// by then. Safe to call from any thread.
    void Post(std::shared_ptr<LifeAnchor> owner, std::function<void()> callback);
    void Post(const Tracked& owner, std::function<void()> callback) { Post(owner.Anchor(), std::move(callback)); }

    /// The aids that the object's components draw.
    void DrawEditorAids(SceneObject& selected, EditorAids& aids);

    /// Every object of the loaded scenes, depth first, for the engine's modules.
    template <class F>
    void ForEachObject(F&& visit, bool includeInactive = true);

private:
    friend class SceneObject;
    friend class Scene;
    friend class Component;

    void RunLoad();
    /// Builds a template's tree, places its root, then runs its creation and enable steps.
    SceneObject& Make(const Template& source, SceneObject* parent, const std::function<void(SceneObject&)>& place);
    /// Runs the creation steps of every component not yet created, then the enable steps, across the
    /// active parts of these trees.
    void CreateAndEnable(const std::vector<SceneObject*>& roots);
    void Deactivate(SceneObject& object);
    /// Marks a freshly built tree, inactive parts included, as ready for its creation steps.
    static void MarkBuilt(SceneObject& root);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void RunFirstFrameSteps();
    void RunDestruction();
    /// Ends the objects with their components: disable steps, then destroy steps, then their lives.
    void DestroyNow(const std::vector<SceneObject*>& objects);
    void RunPosted();
    template <class F>
    void Guard(Component& component, const char* step, F&& call);
    /// Runs the step on each live component, passing over those known to leave it empty (`empty`).
    template <class F>
    void ForEachLive(std::uint8_t empty, F&& step);
    void Visit(SceneObject& object, const std::function<void(SceneObject&)>& visit, bool includeInactive);

    std::vector<SceneDefinition> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::optional<int> pendingLoad_;
    bool quitRequested_ = false;
    bool quitRaised_ = false;
    struct QuitHold {
        std::shared_ptr<LifeAnchor> owner;
        std::function<bool()> busy;
    };
    std::vector<QuitHold> quitHolds_;
    bool firstFrame_ = true;
    double lastNow_ = 0;
    double fixedBacklog_ = 0;

    std::vector<Component*> live_;  ///< created components, in creation order
    /// For each frame step (fixed, frame, late), the created components not yet seen to leave it empty, in
    /// creation order: a component whose class has no such step drops out after its first call.
    std::array<std::vector<Component*>, 3> stepping_;
    /// Drops the components whose life has ended from the lists above.
    void ForgetEnded();
    std::vector<Component*> awaitingStart_;
    std::vector<Ref<SceneObject>> toDestroy_;
    std::vector<Ref<Component>> componentsToDestroy_;
    int building_ = 0;
    struct DelayedDestroy {
        double at;
        Ref<SceneObject> object;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    std::array<Event<>, static_cast<int>(FramePhase::Count)> phases_;
    RoutineRunner routines_;

    struct Posted {
        std::shared_ptr<LifeAnchor> owner;
        std::function<void()> callback;
    };
    std::mutex postedMutex_;
    std::vector<Posted> posted_;
};

template <class T>
T* Application::FindObjectOfType(bool includeInactive) {
    if (!includeInactive) {
        for (Component* c : live_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroying_ && c->Object().ActiveInHierarchy()) return t;
        return nullptr;
    }
    T* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        if (!found) found = o.GetComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> Application::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    if (!includeInactive) {
        for (Component* c : live_)
            if (auto* t = dynamic_cast<T*>(c); t && !c->destroying_ && c->Object().ActiveInHierarchy())
                found.push_back(t);
        return found;
    }
    ForEachObject([&](SceneObject& o) {
        for (T* t : o.GetComponents<T>()) found.push_back(t);
    });
    return found;
}

template <class F>
void Application::ForEachObject(F&& visit, bool includeInactive) {
    std::function<void(SceneObject&)> f = visit;
    for (Scene* scene : {kept_.get(), active_.get()}) {
        if (!scene) continue;
        for (SceneObject* root : std::vector<SceneObject*>(scene->Roots())) Visit(*root, f, includeInactive);
    }
}

// The game's words for the running application's operations.

inline SceneObject& Instantiate(const Template& source, SceneObject* parent = nullptr) {
    return Application::Current().Instantiate(source, parent);
}
inline SceneObject& Instantiate(const Template& source, Vector3 position, Quaternion rotation,
                                SceneObject* parent = nullptr) {
    return Application::Current().Instantiate(source, position, rotation, parent);
}
inline SceneObject& Instantiate(const Template& source, Vector3 position, SceneObject* parent = nullptr) {
    return Application::Current().Instantiate(source, position, parent);
}
inline void Destroy(SceneObject& object, float delay = 0) { Application::Current().Destroy(object, delay); }
inline void Destroy(Component& component) { Application::Current().Destroy(component); }

/// Makes `self` the running device's one `T`, the one its `Instance()` returns, unless another already is:
/// then `self`'s object is destroyed and the answer is false. A service's creation step begins with it.
template <class T>
bool ClaimInstance(T& self) {
    Ref<T>& instance = InstanceSlot<T>();
    if (instance && instance != &self) {
        Destroy(self.Object());
        return false;
    }
    instance = &self;
    return true;
}

/// Empties the device's slot for `T` if `self` holds it; a service's destruction step ends with it.
template <class T>
void ReleaseInstance(T& self) {
    if (Ref<T>& instance = InstanceSlot<T>(); instance == &self) instance.Reset();
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Application::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Application::Current().FindObjectsOfType<T>(includeInactive);
}
