#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Scene.h"

/// Pieces of the world without colliders, built from simple shapes.
namespace Content::Props {

/// The grass the depot stands in, centred on `at`, a little below the level's ground.
MeshRenderer& Field(Scene& scene, Vector3 at, Vector2 size);
/// Loose stones scattered over the ground between the corners `from` and `to`, in shades of `color`; the
/// same seed lays them the same way on every peer.
void Pebbles(Scene& scene, Vector2 from, Vector2 to, Color color, int count, std::uint32_t seed = 1);
/// The glowing pad players run to.
MeshRenderer& ExitPad(Scene& scene, Vector3 at);
/// A board reading "EXIT" that hangs in the air at `at` and always turns its face to the camera.
SceneObject& ExitSign(Scene& scene, Vector3 at);
/// The sun, turned by `angles`, with the cool light of the sky in its shade.
Light& Sun(Scene& scene, Vector3 angles);

}  // namespace Content::Props
