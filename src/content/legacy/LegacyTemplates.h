#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Scene.h"

class SceneObject;

/// The single-player combat's templates and the scene that holds them.
namespace Content::Legacy {

/// Names the layers the single-player components test: "Environment", "Player", "Enemy", "Aim".
void NameLayers();

/// The player, "Player one": body, aim rig, pistol, aim capsule and hit point.
const Template& Player();
/// The player's bullet and its effects.
const Template& PlayerBullet();
const Template& MuzzleFlash();
const Template& HitSpark();

/// The screen: dash, health and overdrive bars, the gun-mode indicator and the ticket counter, for the
/// player named "Player one".
void Hud(Scene& scene, SceneObject& player);

/// The input service, the sun and the camera that follows `player` from above.
void InputAndView(Scene& scene);
void FollowCamera(Scene& scene, SceneObject& player);

/// A solid block of the level on the "Environment" layer.
SceneObject& Wall(Scene& scene, Vector3 at, Vector3 size, SceneObject* parent = nullptr);

}  // namespace Content::Legacy
