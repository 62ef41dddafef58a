#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

class Collider;
class SpawnProjectile;

/// The player's bullet: flies straight, hurts the first enemy on its way, charges its gun's meter, and ends on
/// walls, off screen or past its range.
class ProjectileMove : public Component {
public:
    std::int32_t speed = 0;
    std::int32_t range = 0;
    Template vfx_projectile_hit;
    Template vfx_muzzle_particles;
    Ref<SpawnProjectile> spawnProjectile;
    std::int32_t ProjectileDamage = 0;

    void SetSpawnProjectile(SpawnProjectile* gun) { spawnProjectile = gun; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void HitEnemy(Collider& enemy);

    Ref<Camera> cameraMain;
    float distanceTravelled = 0;
    LayerMask enemyLayer = 0;
    LayerMask environmentLayer = 0;
    bool immediateCollisionHappened = false;
    Vector3 initialPositionOfProjectile{0, 0, 0};
    Vector3 lastPosition{0, 0, 0};
};
