#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Controls.h"

/// The game's ads: the two managers with their placements, and the button that offers a rewarded placement.
namespace Content::Adverts {

/// The rewarded placements, as the buttons name them.
inline constexpr const char* FreeEnergy = "FreeEnergy";
inline constexpr const char* DoubleEarnings = "DoubleEarnings";
inline constexpr const char* SecondChance = "SecondChance";

/// The rewarded and interstitial ad managers; both are kept across loads from the first menu on.
void AdServices(Scene& scene);

/// A "WATCH AD" button for `placement` with its status line underneath: it lights up once the ad is ready
/// and hides `offerPanel` (when set) once the reward is granted. `size` is the button's; the status line
/// takes 40 units below it.
Button& WatchAdButtonFor(SceneObject& parent, std::string placement, Ref<SceneObject> offerPanel, Vector2 anchor,
                         Vector2 size, Vector2 position);

}  // namespace Content::Adverts
