/*
 * Picks the nearest character in a cone that can be seen from its tip. SelectTarget gathers
 * colliders in a sphere, keeps the characters inside the cone, sorts them by distance and returns
 * the first one that HasClearLineOfSight passes. Distance, angle and sight all refer to the centre
 * of the collider's bounds, so a character that only reaches into the cone with its edge is not
 * taken.
 */
#include "characters/strategies/ConeTargetSelector.h"

#include <algorithm>
#include <vector>

#include "characters/hub/CharacterBasic.h"
#include "engine/physics/Physics.h"

namespace Character::Strategies::Aim {

namespace {

constexpr float MinimumDistance = 0.5f;

}  // namespace

Character::CharacterBasic* ConeTargetSelector::SelectTarget(Vector3 origin, Vector3 direction, LayerMask targetMask,
                                                            LayerMask obstacleMask, float maxDistance,
                                                            float coneHalfAngle) const {
    const std::vector<::Collider*> results = Physics::OverlapSphere(origin, maxDistance, targetMask);
    if (results.empty()) return nullptr;

    std::vector<TargetCandidate> candidates;
    for (::Collider* collider : results) {
        // Most of what the sphere finds lies outside the cone: the geometry is cheaper to test than the
        // search for the character among the object's components.
        const Vector3 position = collider->WorldBounds().center;
        const float distance = Math::Distance(position, origin);
        // This also keeps a centre that coincides with the origin, and so has no direction, away
        // from the angle test.
        if (distance < MinimumDistance) continue;
        const float angle = Math::Angle(direction, position - origin);
        // The angle is measured to either side of the direction: a half angle of 30 gives a cone
        // 60 wide.
        if (angle > coneHalfAngle) continue;
        if (auto* hub = collider->Object().GetComponent<Character::CharacterBasic>())
            candidates.push_back({hub, collider, position, distance, angle});
    }
    // With the nearest first, the loop below can stop at the first clear candidate and spares the
    // casts for those behind it.
    std::sort(candidates.begin(), candidates.end(),
              [](const TargetCandidate& a, const TargetCandidate& b) { return a.Distance < b.Distance; });
    for (const TargetCandidate& candidate : candidates)
        if (HasClearLineOfSight(origin, candidate.Position, candidate.Distance, obstacleMask))
            return candidate.CharacterBasic;
    return nullptr;
}

bool ConeTargetSelector::HasClearLineOfSight(Vector3 origin, Vector3 targetPosition, float distance,
                                             LayerMask obstacleMask) {
    const Vector3 direction = Math::Normalized(targetPosition - origin);
    RayHit hit;
    // The start moves forward by RaycastOriginOffset and the length shrinks by the same amount, so
    // the sweep ends RaycastDistanceBuffer short of the target position.
    return !Physics::SphereCast(origin + direction * RaycastOriginOffset, SphereCastRadius, direction, hit,
                                distance - RaycastOriginOffset - RaycastDistanceBuffer, obstacleMask,
                                TriggerQuery::Ignore);
}

}  // namespace Character::Strategies::Aim
