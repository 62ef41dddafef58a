#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Tracked.h"
#include "engine/scene/Routine.h"

class SceneObject;
class EditorAids;

/// A piece of behaviour or data on a scene object. The engine calls the steps below; each runs on the
/// main thread, and an exception from one is logged and ends only that step.
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Object() const { return *object_; }
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Runs the routine at once up to its first wait; it stops when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& routine);
    void StopAllRoutines();

    /// Draws the component's aids for a developer looking at a selected object; the game never shows them.
    virtual void OnDrawEditorAids(EditorAids&) {}

protected:
    /// Once, when the object is first active; the whole tree it came with exists by then.
    virtual void OnCreate() {}
    /// Each time the component becomes enabled on an active object.
    virtual void OnEnable() {}
    /// Once, before the first frame step; always before any other per-frame step.
    virtual void OnFirstFrame() {}
    // The frame steps. Each of these three, left as it is here, tells the frame to pass over this
    // component at that step from then on.
    virtual void OnFrame() { emptySteps_ |= NoFrame; }
    /// Each fixed step of 0.02 s of game time, before the physics step.
    virtual void OnFixedFrame() { emptySteps_ |= NoFixedFrame; }
    virtual void OnLateFrame() { emptySteps_ |= NoLateFrame; }
    virtual void OnDisable() {}
    /// Once, when destroyed, if it was ever created.
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Application;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  ///< its enable step has run and its disable step has not
    bool started_ = false;
    bool destroying_ = false;
    enum : std::uint8_t { NoFrame = 1, NoFixedFrame = 2, NoLateFrame = 4 };
    std::uint8_t emptySteps_ = 0;  ///< the frame steps this component's class leaves empty
};
