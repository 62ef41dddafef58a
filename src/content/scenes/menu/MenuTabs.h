#pragma once

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

/// The contents of the main menu's tabs other than play, each built into its panel.
namespace Content::Menu {

/// The three upgrade tracks with their prices.
void UpgradesTab(SceneObject& panel);
/// The skin grid with its live preview and the draw; the previewed model stands in the scene's world.
void SkinsTab(Scene& scene, SceneObject& panel);
/// The coin and diamond packs and the energy refill.
void ShopTab(SceneObject& panel);

}  // namespace Content::Menu
