#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/physics/Layers.h"

class EditorAids;

namespace Character {
class CharacterBasic;
}

namespace Character::Strategies::Aim {

/// Picks a visible character inside a box that starts at a point and reaches ahead of it: the one
/// nearest the point.
class BoxTargetSelector {
public:
    /// The character on `targetMask` in the box `boxWidth` wide and `boxHeight` high that reaches
    /// `maxDistance` from `origin` along `direction`, seen from the origin past every obstacle and nearest
    /// to it; nullptr when there is none.
    static Character::CharacterBasic* SelectTarget(Vector3 origin, Vector3 direction, LayerMask targetMask,
                                                   LayerMask obstacleMask, float maxDistance, float boxWidth,
                                                   float boxHeight);
    /// Whether any character stands in the same box, seen or not.
    static bool CheckForTarget(Vector3 origin, Vector3 direction, LayerMask targetMask, LayerMask obstacleMask,
                               float maxDistance, float boxWidth, float boxHeight);
    /// Draws the box's twelve edges; an all-zero colour draws them green.
    static void DrawDebugBox(EditorAids& aids, Vector3 origin, Vector3 direction, float maxDistance, float boxWidth,
                             float boxHeight, Color colour);
};

}  // namespace Character::Strategies::Aim
