#pragma once

#include "engine/base/Math.h"
#include "engine/physics/Layers.h"

class Collider;

namespace Character {
class CharacterBasic;
}

namespace Character::Strategies::Aim {

/// Picks the nearest character inside a cone that can be seen from the cone's tip.
class ConeTargetSelector {
public:
    static constexpr float RaycastOriginOffset = 0.1f;
    static constexpr float RaycastDistanceBuffer = 0.2f;
    static constexpr float SphereCastRadius = 0.3f;

    /// A character found inside the cone, measured to the centre of its collider's bounds.
    struct TargetCandidate {
        Character::CharacterBasic* CharacterBasic;
        ::Collider* Collider;
        Vector3 Position;
        float Distance;
        float Angle;  ///< degrees off the cone's axis
    };

    /// The nearest visible character on `targetMask` within `maxDistance` of `origin` and at most
    /// `coneHalfAngle` degrees off `direction`, or nullptr. One standing on the origin is never chosen.
    Character::CharacterBasic* SelectTarget(Vector3 origin, Vector3 direction, LayerMask targetMask,
                                            LayerMask obstacleMask, float maxDistance, float coneHalfAngle) const;

    /// Whether a thick ray from `origin` reaches just short of `targetPosition`, `distance` away, without
    /// touching an obstacle.
    static bool HasClearLineOfSight(Vector3 origin, Vector3 targetPosition, float distance, LayerMask obstacleMask);
};

}  // namespace Character::Strategies::Aim
