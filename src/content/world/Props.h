#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Scene.h"

/// Pieces of the world, built from simple shapes.
namespace Content::Props {

MeshRenderer& Floor(Scene& scene, Vector2 size);
MeshRenderer& Crate(Scene& scene, Vector3 at, float size = 1.2f, float turn = 0);
/// A concrete pillar with a glowing band.
MeshRenderer& Pillar(Scene& scene, Vector3 at, Color glow);
/// The glowing pad players run to.
MeshRenderer& ExitPad(Scene& scene, Vector3 at);
Light& Sun(Scene& scene, Vector3 angles);

}  // namespace Content::Props
