/*
 * Finds characters in an oriented box that reaches ahead from a point, and draws that box for
 * debugging. Ahead builds the box for all three public methods, so the box drawn is the box
 * searched. SelectTarget drops characters hidden by obstacles and returns the nearest of the rest,
 * while CheckForTarget only asks whether a character is there. Nothing is kept between calls.
 */
#include "characters/strategies/BoxTargetSelector.h"

#include <algorithm>
#include <array>
#include <vector>

#include "characters/hub/CharacterBasic.h"
#include "engine/physics/Physics.h"
#include "engine/scene/EditorAids.h"

namespace Character::Strategies::Aim {

namespace {

// The sight ray stops this far short of the character's position, so an obstacle surface right at
// that position does not hide it.
constexpr float LineOfSightShortening = 0.1f;

/// The box that starts at the origin and reaches maxDistance ahead along the direction.
struct Box {
    Vector3 centre;
    Vector3 halfExtents;
    Quaternion rotation;
};

// The box's local z axis runs along the direction, so the centre lies half the distance ahead.
// From the origin along (0, 0, 2) with distance 10, width 2 and height 4, the centre is (0, 0, 5)
// and the half extents are (1, 2, 5).
Box Ahead(Vector3 origin, Vector3 direction, float maxDistance, float boxWidth, float boxHeight) {
    const Vector3 d = Math::Normalized(direction);
    return {origin + d * (maxDistance / 2),
            {boxWidth / 2, boxHeight / 2, maxDistance / 2},
            Math::LookRotation(direction, Math::Up)};
}

std::vector<Collider*> Inside(const Box& box, LayerMask targetMask) {
    return Physics::OverlapBox(box.centre, box.halfExtents, box.rotation, targetMask);
}

}  // namespace

Character::CharacterBasic* BoxTargetSelector::SelectTarget(Vector3 origin, Vector3 direction, LayerMask targetMask,
                                                           LayerMask obstacleMask, float maxDistance, float boxWidth,
                                                           float boxHeight) {
    std::vector<Collider*> kept;
    for (Collider* collider : Inside(Ahead(origin, direction, maxDistance, boxWidth, boxHeight), targetMask)) {
        auto* hub = collider->Object().GetComponent<Character::CharacterBasic>();
        if (!hub) continue;
        // Sight is tested to the object's position, whereas nearness below is measured to the
        // closest point of its collider.
        const Vector3 toHub = hub->Object().Position() - origin;
        if (Physics::Raycast(origin, toHub, Math::Length(toHub) - LineOfSightShortening, obstacleMask,
                             TriggerQuery::Ignore))
            continue;
        kept.push_back(collider);
    }
    // min_element returns the end iterator for an empty range, which must not be dereferenced.
    if (kept.empty()) return nullptr;
    // Squared lengths give the same order as lengths without a square root.
    auto nearness = [origin](const Collider* c) { return Math::SqrLength(c->ClosestPoint(origin) - origin); };
    const Collider* nearest = *std::min_element(kept.begin(), kept.end(),
                                                [&](Collider* a, Collider* b) { return nearness(a) < nearness(b); });
    return nearest->Object().GetComponent<Character::CharacterBasic>();
}

// The obstacle mask is left unnamed because it plays no part: a character behind a wall counts
// too.
bool BoxTargetSelector::CheckForTarget(Vector3 origin, Vector3 direction, LayerMask targetMask, LayerMask,
                                       float maxDistance, float boxWidth, float boxHeight) {
    const auto found = Inside(Ahead(origin, direction, maxDistance, boxWidth, boxHeight), targetMask);
    return std::any_of(found.begin(), found.end(), [](const Collider* c) {
        return c->Object().GetComponent<Character::CharacterBasic>() != nullptr;
    });
}

void BoxTargetSelector::DrawDebugBox(EditorAids& aids, Vector3 origin, Vector3 direction, float maxDistance,
                                     float boxWidth, float boxHeight, Color colour) {
    if (colour == Color{0, 0, 0, 0}) colour = Color{0, 1, 0, 1};
    const Box box = Ahead(origin, direction, maxDistance, boxWidth, boxHeight);
    // Corner i takes the sign of bit 0 for x, bit 1 for y and bit 2 for z.
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101, so it takes +x, -y and +z.
        const Vector3 local{(i & 1 ? 1 : -1) * box.halfExtents.x, (i & 2 ? 1 : -1) * box.halfExtents.y,
                            (i & 4 ? 1 : -1) * box.halfExtents.z};
        corners[static_cast<std::size_t>(i)] = box.centre + Math::Rotate(box.rotation, local);
    }
    // Each edge joins two corners that differ in one bit.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit))
                aids.DrawLine(corners[static_cast<std::size_t>(i)], corners[static_cast<std::size_t>(i | bit)], colour);
}

}  // namespace Character::Strategies::Aim
