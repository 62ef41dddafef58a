/*
 * Deals enemy damage in two ways: a bomber's blast around itself, and bullets fired by shooters
 * and turrets. The gun works in the fixed step: it picks the nearest living player, aims, and
 * instantiates a bullet template that already carries its damage. A turret's gun also waits for
 * the beam trigger's flag before it fires. The bullet then moves itself each frame and casts a ray
 * over the distance just covered. Both ways subtract directly from the player's HealthSystem, but
 * only bullets spare a dashing player.
 */
#include "legacy/enemies/EnemyAttacks.h"

#include <array>

#include "engine/base/Device.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Application.h"
#include "legacy/Lookups.h"
#include "legacy/enemies/EnemyAiming.h"
#include "legacy/enemies/EnemyType.h"
#include "legacy/enemies/FindClosestPlayer.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/player/PlayerMovement.h"
#include "legacy/player/PlayerVFX.h"

// The bomber's blast.

void EnemyExplosionAttack::OnFirstFrame() {
    agent = GetComponent<NavigationAgent>();
    findClosestPlayer = GetComponent<FindClosestPlayer>();
}

void EnemyExplosionAttack::OnFrame() {
    SceneObject* player = findClosestPlayer->GetPlayer();
    if (!player) return;
    // Braking or blocked at the player.
    if (Math::Distance(Object().Position(), player->Position()) < triggerDistance &&
        Math::Length(agent->Velocity()) < agent->Speed())
        Explode(*player);
}

void EnemyExplosionAttack::Explode(SceneObject& player) {
    // The blast radius of 5 is wider than the trigger distance of 1, so other players nearby are
    // hurt too. The query has no layer filter and returns at most 50 colliders; the component
    // checks below sort out the players.
    std::array<Collider*, 50> hits{};
    const int count = Physics::OverlapSphere(Object().Position(), 5, hits);
    for (int i = 0; i < count; ++i) {
        SceneObject& object = hits[i]->Object();
        auto* body = object.GetComponent<PlayerMovement>();
        auto* health = object.GetComponent<HealthSystem>();
        if (!body || !health) continue;
        if (!health->IsDead()) health->health -= damage;  // dashing or not
        if (!object.Children().empty())
            if (auto* vfx = object.Children().front()->GetComponent<PlayerVFX>()) vfx->DamageVFX(true, 0.75f);
    }
    SceneObject* hitPoint = Legacy::ChildNamed(player, "HitPoint(Player)");
    Legacy::TimedEffect(explosionEffect, hitPoint ? hitPoint->Position() : player.Position(), Math::Identity);
    if (SceneObject* top = Object().Parent()) Destroy(*top);
}

// The turret's beam.

void CanEnemyShootAtTarget::OnFirstFrame() {
    if (!aimCapsuleCollider) aimCapsuleCollider = GetComponent<CapsuleCollider>();
    // Centring the capsule at half its length puts its near end at this object: with a range of
    // 100 the centre sits at z 50 and, for a capsule lying along z, it covers 0 to 100.
    aimCapsuleCollider->SetHeight(aimRange);
    aimCapsuleCollider->SetCenter({0, 0, aimRange / 2});
}

void CanEnemyShootAtTarget::OnTriggerEnter(Collider& other) {
    if (other.Object().CompareTag(playerMovementTag)) Check = true;
}

void CanEnemyShootAtTarget::OnTriggerExit(Collider& other) {
    if (other.Object().CompareTag(playerMovementTag)) Check = false;
}

// The gun.

void EnemyProjectileSpawner::OnFixedFrame() {
    if (healthSystem->IsDead()) SetEnabled(false);  // this step still runs
    SceneObject* player = findClosestPlayer->GetPlayer();
    if (!player || !findClosestPlayer->IsInCameraView()) return;

    playerHitBox = Legacy::ChildNamed(*player, "HitPoint(Player)");
    SceneObject& gun = Object();
    const Vector3 aimAt = playerHitBox ? playerHitBox->Position() : player->Position();
    targetDirection = Math::Normalized(aimAt - gun.Position());
    rotationTarget = Legacy::LookAlong(targetDirection);

    // Built once, on the first step with a player in view. The damage has to be in place before
    // the bullet's OnCreate, which may already hit a player and read it. The lambda reads the
    // gun's damage through this when it runs, not when the template is made.
    if (!bullet_ && vfx_projectile_enemy) {
        // Every bullet of this gun carries the gun's damage from its creation on.
        bullet_ = Template(vfx_projectile_enemy.Name(), [source = vfx_projectile_enemy, this](SceneObject& root) {
            source.Build(root);
            if (auto* mover = root.GetComponent<EnemyProjectileMover>()) mover->damage = damage;
        });
    }

    switch (enemyType->type) {
        case EnemyType::Type::Shooter_I:
        case EnemyType::Type::Shooter_II: {
            // Reach is measured from the object that holds the health, not from the gun.
            // PerformAim is told of both outcomes, so the aim request is withdrawn once the player
            // is 10 or more away.
            const bool inReach = Math::Distance(player->Position(), healthSystem->Object().Position()) < 10;
            if (inReach) Shoot(rotationTarget);
            if (enemyAiming) enemyAiming->PerformAim(inReach);
            break;
        }
        case EnemyType::Type::Building: {
            SceneObject& head = findClosestPlayer->Object();
            const Quaternion goal = Legacy::LookAlong(Math::Normalized(aimAt - head.Position()));
            // The turn is capped per step: a rotationSpeed of 10 and a step of 0.02 s allow 0.2 at
            // most. The head can therefore lag behind a moving player.
            head.SetRotation(Math::RotateTowards(head.Rotation(), goal, rotationSpeed * Time::FixedDeltaTime()));
            // Fires along the barrel as it points now, not along the goal, because the capped turn
            // may not have reached it yet.
            if (canEnemyAimAtTarget && canEnemyAimAtTarget->Check) Shoot(Legacy::LookAlong(gun.Forward()));
            break;
        }
        case EnemyType::Type::Bomber: break;
    }
}

void EnemyProjectileSpawner::Shoot(Quaternion orientation) {
    // The wait runs down only in steps that call Shoot, so it pauses while the player is out of
    // reach. It starts at 0, so the first call fires. At a fireRate of 4 the wait is 0.25 s, and
    // with 0.02 s steps the 13th call fires next. A fireRate of 0 gives an infinite wait after the
    // first shot.
    nextTimeToFire -= Time::FixedDeltaTime();
    if (nextTimeToFire >= 0) return;
    SceneObject& gun = Object();
    Instantiate(bullet_, gun.Position(), orientation);
    Legacy::TimedEffect(vfx_muzzle_flash_enemy, gun.Position(), orientation, &gun);
    nextTimeToFire = 1 / fireRate;
}

// The bullet.

void EnemyProjectileMover::OnCreate() {
    SceneObject& self = Object();
    initialPositionOfProjectile = self.Position();
    environmentLayer = Layers::Mask({"Environment"});
    playerLayer = Layers::Mask({"Player"});
    Legacy::TimedEffect(muzzleParticles, initialPositionOfProjectile, self.Rotation());

    // Born touching something: what lies nearer in the list than the first collider of any other layer is hit.
    std::array<Collider*, 50> found{};
    const int count =
        Physics::OverlapSphere(initialPositionOfProjectile, 0.5f, found, AllLayers, TriggerQuery::Default);
    const int environment = Layers::NameToLayer("Environment");
    const int player = Layers::NameToLayer("Player");
    for (int i = 0; i < count; ++i) {
        SceneObject& hit = found[i]->Object();
        if (hit.Layer() != environment && hit.Layer() != player) break;
        Legacy::TimedEffect(vfx_projectile_hit, initialPositionOfProjectile, Math::Identity);
        // Keeps OnFrame from moving the bullet or hitting again if it still runs after the Destroy
        // below.
        immediateCollisionHappened = true;
        Destroy(self);
        // Walls come through here as well; DamagePlayer returns early for an object without both
        // HealthSystem and PlayerMovement.
        DamagePlayer(hit);
    }
}

// Without this the first ray would start at the world's origin instead of the muzzle.
void EnemyProjectileMover::OnFirstFrame() { lastPosition = Object().Position(); }

void EnemyProjectileMover::OnFrame() {
    if (immediateCollisionHappened) return;
    SceneObject& self = Object();
    self.SetPosition(self.Position() + self.Forward() * (static_cast<float>(speed) * Time::DeltaTime()));
    const Vector3 now = self.Position();
    // The ray covers the whole step, so a fast bullet cannot skip a thin target: at speed 50 and
    // 0.02 s it moves 1 unit at once.
    const Vector3 step = now - lastPosition;
    const float length = Math::Length(step);
    distanceTravelled += length;

    RayHit hit;
    // Walls are tested before players, so a player behind a wall within the same step is not hit.
    // A zero step has no direction to cast along and is skipped.
    if (length > 0 && Physics::Raycast(lastPosition, step, hit, length, environmentLayer)) {
        Legacy::TimedEffect(vfx_projectile_hit, hit.point, Legacy::LookAlong(hit.normal));
        Destroy(self);
    } else if (length > 0 && Physics::Raycast(lastPosition, step, hit, length, playerLayer)) {
        SceneObject& target = hit.collider->Object();
        SceneObject* hitPoint = Legacy::ChildNamed(target, "HitPoint(Player)");
        Legacy::TimedEffect(vfx_projectile_hit, hitPoint ? hitPoint->Position() : hit.point,
                            Legacy::LookAlong(hit.normal));
        Destroy(self);
        DamagePlayer(target);
    }
    lastPosition = now;
    // Range is the straight distance from the spawn point, checked after the hit tests, so a hit
    // in the last step still counts.
    if (Math::Distance(initialPositionOfProjectile, now) > static_cast<float>(range)) Destroy(self);
}

void EnemyProjectileMover::DamagePlayer(SceneObject& object) {
    auto* health = object.GetComponent<HealthSystem>();
    auto* body = object.GetComponent<PlayerMovement>();
    // A dashing player takes no damage, yet the bullet is still spent, because the callers destroy
    // it before calling this.
    if (!health || !body || body->state == PlayerMovement::State::Dashing || health->IsDead()) return;
    health->health -= damage;
    if (auto* vfx = object.GetComponentInChildren<PlayerVFX>()) vfx->DamageVFX(true, 0.2f);
}
