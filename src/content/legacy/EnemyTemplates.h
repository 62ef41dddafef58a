#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/render/Effects.h"
#include "engine/scene/Scene.h"

/// The single-player enemies and what the rooms are made of.
namespace Content::Legacy {

const Template& Bomber();
const Template& ShooterOne();
const Template& ShooterTwo();
const Template& EnemyBullet();
const Template& Blast();
/// A pod that turns into one of the given enemies.
Template Pod(std::vector<Template> enemies);

/// A room between doors at `entryZ` and `exitZ` across the corridor of that half-width; its contents wake
/// when the player is inside. The room stands in the middle of the corridor, halfway between its doors, and
/// its contents are placed relative to that point.
SceneObject& Room(Scene& scene, std::string name, float entryZ, float exitZ, float halfWidth);
/// Which post of its doorway a door hangs on, seen walking up the corridor.
enum class Hinge { Left, Right };
/// A door across the corridor at `z`, standing open: hung on the left post it opens toward the corridor's start,
/// on the right post toward its end.
SceneObject& Door(Scene& scene, float z, float halfWidth, Hinge hinge = Hinge::Left);
/// An emitter in the room that launches pods of these enemies; its pods fly up to 4 units from it before they
/// land, so it stands at least that far inside the room's walls.
void Emitter(SceneObject& room, Vector3 at, std::vector<Template> enemies, int slots);
/// A destructible spawner body with its glow.
void SpawnerBody(SceneObject& room, Vector3 at);
/// A turret that turns toward the player and fires along its barrel.
void Turret(SceneObject& room, Vector3 at);

/// The tutorial clip: a few seconds of pictures of a dash.
std::shared_ptr<VideoClip> DashClip();

}  // namespace Content::Legacy
