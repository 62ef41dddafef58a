/*
 * Runs a delayed blast as a routine on this component. Both public calls pass through Start, which
 * moves this object at once, and differ just in the Ending that Blast applies to the target after
 * the wait. The effect and the collider query follow even if the target is gone.
 */
#include "characters/presentation/Explosion.h"

#include <array>

#include "engine/physics/Physics.h"
#include "engine/scene/Application.h"

namespace General {

namespace {
// Counted from the blast, not the call: with a delay of 2 s the object is destroyed after 12 s.
constexpr float DestroyDelay = 10;
constexpr std::size_t MaxReported = 10;
}  // namespace

void Explosion::Explode(Vector3 collisionPoint, Vector3 collisionDirection, float explosionRadius, float explosionDelay,
                        LayerMask collisionLayerMask, SceneObject* objectToDisable) {
    Start(collisionPoint, collisionDirection, explosionRadius, explosionDelay, collisionLayerMask, objectToDisable,
          Ending::Disable);
}

void Explosion::SelfDestruct(Vector3 collisionPoint, Vector3 collisionDirection, float explosionRadius,
                             float explosionDelay, LayerMask collisionLayerMask, SceneObject* objectToDestruct) {
    Start(collisionPoint, collisionDirection, explosionRadius, explosionDelay, collisionLayerMask, objectToDestruct,
          Ending::Destroy);
}

void Explosion::Start(Vector3 point, Vector3 direction, float radius, float delay, LayerMask mask, SceneObject* object,
                      Ending ending) {
    Object().SetPositionAndRotation(point, Math::LookRotation(direction, Math::Up));
    // The raw pointer becomes a Ref before the wait, so a target destroyed during the delay reads
    // as null in Blast.
    StartRoutine(Blast(point, radius, delay, mask, Ref<SceneObject>(object), ending));
}

Routine Explosion::Blast(Vector3 point, float radius, float delay, LayerMask mask, Ref<SceneObject> object,
                         Ending ending) {
    co_await Wait::Seconds(delay);
    if (SceneObject* o = object.Get()) {
        if (ending == Ending::Disable)
            o->SetActive(false);
        else
            Destroy(*o, DestroyDelay);
    }
    if (ParticleSystem* effect = explosionEffect.Get()) effect->Play();
    // The fixed array caps the report at ten colliders; further ones in the radius are not logged.
    std::array<Collider*, MaxReported> hits{};
    const int count = Physics::OverlapSphere(point, radius, hits, mask);
    for (int i = 0; i < count; ++i) Log::Info("Damaged: {}", hits[static_cast<std::size_t>(i)]->Name());
}

}  // namespace General
