#pragma once

#include <span>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

/// Whether a query reports trigger colliders.
enum class TriggerQuery {
    Default,  ///< as Physics::QueriesHitTriggers says
    Ignore,
    Collide,
};

/// What a ray or a swept shape struck first.
struct RayHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
};

/// The running device's physics: queries against the colliders as their transforms are now, in
/// collider creation order, and the world's settings. Disabled colliders and inactive objects take
/// no part.
namespace Physics {

/// Colliders overlapping the sphere, written into `results`; returns how many were written.
int OverlapSphere(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask = AllLayers,
                  TriggerQuery triggers = TriggerQuery::Default);
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask = AllLayers,
                                     TriggerQuery triggers = TriggerQuery::Default);
/// Colliders overlapping the box of these half extents, turned by `rotation`.
int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, std::span<Collider*> results,
               LayerMask mask = AllLayers, TriggerQuery triggers = TriggerQuery::Default);
std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask = AllLayers,
                                  TriggerQuery triggers = TriggerQuery::Default);

/// The first collider along the ray within maxDistance; direction need not be of unit length. A collider
/// that the ray starts inside is not reported.
bool Raycast(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance = Math::Infinity,
             LayerMask mask = AllLayers, TriggerQuery triggers = TriggerQuery::Default);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Math::Infinity, LayerMask mask = AllLayers,
             TriggerQuery triggers = TriggerQuery::Default);
/// The first collider that a sphere moved along the direction touches; one that the sphere starts inside
/// is not reported.
bool SphereCast(Vector3 origin, float radius, Vector3 direction, RayHit& hit, float maxDistance = Math::Infinity,
                LayerMask mask = AllLayers, TriggerQuery triggers = TriggerQuery::Default);

Vector3 Gravity();
/// Whether queries with TriggerQuery::Default report triggers; true at start.
bool QueriesHitTriggers();
void SetQueriesHitTriggers(bool hit);

/// The layer collision matrix: whether bodies, controllers and triggers of the two layers meet.
/// Queries are not affected; they take a mask.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);

}  // namespace Physics
