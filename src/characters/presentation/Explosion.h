#pragma once

#include "engine/physics/Layers.h"
#include "engine/render/Effects.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace General {

/// Plays an explosion at a point after a delay, switches off or destroys an object there, and logs the
/// colliders within the blast. It deals no damage.
class Explosion : public Component {
public:
    /// Played at the blast; none plays nothing.
    Ref<ParticleSystem> explosionEffect;

    /// Goes to the point facing along the direction, then after the delay blasts and deactivates the object.
    void Explode(Vector3 collisionPoint, Vector3 collisionDirection, float explosionRadius, float explosionDelay,
                 LayerMask collisionLayerMask, SceneObject* objectToDisable);
    /// The same, but the blast destroys the object 10 s later.
    void SelfDestruct(Vector3 collisionPoint, Vector3 collisionDirection, float explosionRadius, float explosionDelay,
                      LayerMask collisionLayerMask, SceneObject* objectToDestruct);

private:
    enum class Ending { Disable, Destroy };
    void Start(Vector3 point, Vector3 direction, float radius, float delay, LayerMask mask, SceneObject* object,
               Ending ending);
    Routine Blast(Vector3 point, float radius, float delay, LayerMask mask, Ref<SceneObject> object, Ending ending);
};

}  // namespace General
