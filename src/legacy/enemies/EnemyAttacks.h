#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

class EnemyAiming;
class EnemyType;
class FindClosestPlayer;
class HealthSystem;

/// The bomber's blast: it blows itself up once it stands at the player.
class EnemyExplosionAttack : public Component {
public:
    Template explosionEffect;
    std::int32_t damage = 50;
    static constexpr float triggerDistance = 1;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Explode(SceneObject& player);

    Ref<NavigationAgent> agent;
    Ref<FindClosestPlayer> findClosestPlayer;
};

/// The beam along a turret's barrel: it tells whether the player stands in the line of fire.
class CanEnemyShootAtTarget : public Component, public TriggerReceiver {
public:
    float aimRange = 100;
    static constexpr const char* playerMovementTag = "PlayerMovement";
    Ref<CapsuleCollider> aimCapsuleCollider;
    bool Check = false;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void OnFirstFrame() override;
};

/// The gun of shooters and turrets.
class EnemyProjectileSpawner : public Component {
public:
    float rotationSpeed = 10;
    Template vfx_projectile_enemy;
    Template vfx_muzzle_flash_enemy;
    Ref<EnemyAiming> enemyAiming;
    Ref<FindClosestPlayer> findClosestPlayer;
    Ref<HealthSystem> healthSystem;
    Ref<CanEnemyShootAtTarget> canEnemyAimAtTarget;
    float fireRate = 0;
    std::int32_t damage = 10;
    Ref<EnemyType> enemyType;

protected:
    void OnFixedFrame() override;

private:
    void Shoot(Quaternion orientation);

    float nextTimeToFire = 0;
    Ref<SceneObject> playerHitBox;
    Vector3 targetDirection{0, 0, 0};
    Quaternion rotationTarget{1, 0, 0, 0};
    Template bullet_;  ///< the bullet as this gun fires it, carrying its damage
};

/// An enemy bullet: flies straight and hurts the player it reaches, unless the player is dashing.
class EnemyProjectileMover : public Component {
public:
    std::int32_t speed = 0;
    std::int32_t range = 0;
    Template vfx_projectile_hit;
    Template muzzleParticles;
    std::int32_t damage = 0;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void DamagePlayer(SceneObject& object);

    float distanceTravelled = 0;
    LayerMask environmentLayer = 0;
    LayerMask playerLayer = 0;
    bool immediateCollisionHappened = false;
    Vector3 initialPositionOfProjectile{0, 0, 0};
    Vector3 lastPosition{0, 0, 0};
};
