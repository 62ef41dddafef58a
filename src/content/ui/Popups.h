#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Scene.h"

namespace Content {

/// Where a scene's toasts appear: the newest at `anchor` of the safe area, offset by `position`, its top edge
/// there; older ones climb above it. Each scene puts them where they hide none of its controls.
struct ToastPlace {
    Vector2 anchor;
    Vector2 position;
    float width;
};

/// The toast and modal-window services with their templates. Build it after the scene's safe area: the toast
/// service looks for the panel at its creation.
void PopupServices(Scene& scene, ToastPlace place);

}  // namespace Content
