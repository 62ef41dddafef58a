#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

/// The pieces levels are built of. Everything solid stands on the environment layer and carries the surface
/// tag that tells what a shot sounds like on it: "Gravel", "Rock", "Metal" or "Wood".
namespace Content::LevelKit {

enum class Surface { Gravel, Rock, Metal, Wood };
const char* Tag(Surface surface);

/// A flat piece of ground whose top lies at height 0, spanning x0..x1 and z0..z1.
SceneObject& Ground(Scene& scene, std::string name, float x0, float z0, float x1, float z1, Surface surface,
                    Color color);
/// A straight wall from `a` to `b` on the ground.
SceneObject& Wall(Scene& scene, Vector3 a, Vector3 b, float height, float thickness, Surface surface, Color color);
/// A solid box standing on the ground at `at`, turned by `turn` degrees.
SceneObject& Block(Scene& scene, std::string name, Vector3 at, Vector3 size, float turn, Surface surface, Color color);
/// A shipping container lying along its local x axis.
SceneObject& Container(Scene& scene, Vector3 at, float turn, Color color);
/// A wooden crate.
SceneObject& Crate(Scene& scene, Vector3 at, float size, float turn);
/// A rough rock of about `size` across.
SceneObject& Boulder(Scene& scene, Vector3 at, float size, float turn);
/// A tall spire of stacked rock, `size` across at its foot and `height` tall.
SceneObject& Spire(Scene& scene, Vector3 at, float size, float height, float turn);
/// Chevrons painted on the ground at `at`, pointing the way on along +z; they have no collider.
SceneObject& Arrows(Scene& scene, Vector3 at, Color paint);
/// A pile of logs lying along its local x axis.
SceneObject& LogPile(Scene& scene, Vector3 at, float length, float turn);
/// A gate across an opening `width` wide centred on `at`, facing along z: striped bars that stop players and
/// shots while it stands. It starts standing.
SceneObject& Gate(Scene& scene, std::string name, Vector3 at, float width);
/// A low-polygon pine of about `height`, for the land around a level; it has no collider.
SceneObject& Pine(Scene& scene, Vector3 at, float height);
/// A frame `width` wide over the way out at `at`, its lintel glowing in `glow`; only its posts are solid.
SceneObject& ExitArch(Scene& scene, Vector3 at, float width, Color glow);
/// A tall glowing mast, seen from anywhere in the level.
SceneObject& Beacon(Scene& scene, Vector3 at, Color glow);

}  // namespace Content::LevelKit
