/*
 * Passes a component's requests on to the application its object belongs to: enable and disable
 * steps to the application itself, routines to its runner. object_ is followed unchecked, so the
 * component must be attached to an object first.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Application.h"
#include "engine/scene/SceneObject.h"

const std::string& Component::Name() const { return object_->Name(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Application& app = *object_->app_;
    if (enabled) {
        if (created_ && !destroying_ && !object_->destroying_ && object_->ActiveInHierarchy())
            app.EnableComponent(*this);
    } else {
        app.DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const { return live_ && !destroying_ && !object_->destroying_; }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_->ActiveInHierarchy()) {
        Log::Error("A routine cannot start on the inactive object {}", object_->Name());
        // The routine goes out of scope here, which destroys its coroutine before any of its body
        // has run.
        return {};
    }
    return object_->app_->Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& routine) { object_->app_->Routines().Stop(routine); }

void Component::StopAllRoutines() { object_->app_->Routines().StopAll(*this); }
