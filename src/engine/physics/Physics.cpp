/*
 * Passes queries and settings on to the PhysicsWorld of the current device, looked up anew on each
 * call, so nothing is kept here between calls. Sphere and box overlaps share one world search,
 * told apart by the shape argument. The layer functions work on names and an ignore table held by
 * that same world.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace Physics {

int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask, TriggerQuery triggers) {
    // For a sphere the world reads only the x half extent as its radius. Matches beyond the size
    // of results are dropped, so an empty span returns 0 even when colliders overlap.
    return PhysicsWorld::Current().Overlap(Collider::Shape::Sphere, center, Vector3(radius), Math::Identity, results,
                                           mask, triggers);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask, TriggerQuery triggers) {
    return PhysicsWorld::Current().Overlap(Collider::Shape::Sphere, center, Vector3(radius), Math::Identity, mask,
                                           triggers);
}

int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, std::span<Collider*> results, LayerMask mask,
               TriggerQuery triggers) {
    return PhysicsWorld::Current().Overlap(Collider::Shape::Box, center, halfExtents, rotation, results, mask,
                                           triggers);
}

std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                                  TriggerQuery triggers) {
    return PhysicsWorld::Current().Overlap(Collider::Shape::Box, center, halfExtents, rotation, mask, triggers);
}

bool Raycast(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance, LayerMask mask, TriggerQuery triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, TriggerQuery triggers) {
    RayHit hit;
    // The struck collider is still worked out in full, then discarded.
    return Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool SphereCast(Vector3 origin, float radius, Vector3 direction, RayHit& hit, float maxDistance, LayerMask mask,
                TriggerQuery triggers) {
    return PhysicsWorld::Current().SphereCast(origin, radius, direction, hit, maxDistance, mask, triggers);
}

Vector3 Gravity() { return PhysicsWorld::Current().gravity; }
bool QueriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void SetQueriesHitTriggers(bool hit) { PhysicsWorld::Current().queriesHitTriggers = hit; }

void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= LayerCount || b < 0 || b >= LayerCount) return;
    auto& table = PhysicsWorld::Current().ignoredLayers;
    // LayersMeet(a, b) reads only row a, so both rows must be written to keep the answer the same
    // either way round. Ignoring 3 and 5 sets bit 5 (32) in row 3 and bit 3 (8) in row 5.
    auto set = [&](int x, int y) {
        auto& row = table[static_cast<std::size_t>(x)];
        row = ignore ? row | Layers::Bit(y) : row & ~Layers::Bit(y);
    };
    set(a, b);
    set(b, a);
}

// An index out of range counts as meeting, so this gives false.
bool GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::Current().LayersMeet(a, b); }

}  // namespace Physics

namespace Layers {

int NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = PhysicsWorld::Current().layerNames;
    // If layers share a name, the lowest one wins.
    for (int i = 0; i < LayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

void SetName(int layer, std::string name) {
    if (layer < 0 || layer >= LayerCount) return;
    PhysicsWorld::Current().layerNames[static_cast<std::size_t>(layer)] = std::move(name);
}

LayerMask Mask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    // An unknown name becomes -1, for which Bit gives 0. Names on layers 2 and 4 give 4 | 16 = 20.
    for (std::string_view name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

}  // namespace Layers
