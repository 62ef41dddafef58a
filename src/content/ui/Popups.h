#pragma once

#include "engine/scene/Scene.h"

namespace Content {

/// The toast and modal-window services with their templates. Build it after the scene's safe area: the toast
/// service looks for the panel at its creation.
void PopupServices(Scene& scene);

}  // namespace Content
