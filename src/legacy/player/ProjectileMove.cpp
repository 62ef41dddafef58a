/*
 * Moves a bullet each frame and casts rays over the stretch it has just covered, so a fast shot is
 * tested along its path and not just where it ends up. The first frame sets up the layer masks and
 * probes the starting point with a small sphere. Enemy hits from either test go through HitEnemy,
 * which deals the damage and destroys the bullet.
 */
#include "legacy/player/ProjectileMove.h"

#include <array>

#include "engine/base/Device.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Application.h"
#include "legacy/Lookups.h"
#include "legacy/enemies/EnemyVFX.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/player/SpawnProjectile.h"

void ProjectileMove::OnFirstFrame() {
    cameraMain = &Legacy::MainCamera();
    SceneObject& self = Object();
    initialPositionOfProjectile = self.Position();
    environmentLayer = Layers::Mask({"Environment"});
    enemyLayer = Layers::Mask({"Enemy"});
    Legacy::TimedEffect(vfx_muzzle_particles, initialPositionOfProjectile, self.Rotation());

    // Born inside a wall or an enemy: the shot lands where it starts.
    std::array<Collider*, 1> found{};
    if (Physics::OverlapSphere(initialPositionOfProjectile, 0.2f, found, environmentLayer) > 0) {
        immediateCollisionHappened = true;
        Legacy::TimedEffect(vfx_projectile_hit, initialPositionOfProjectile, Math::Identity);
        Destroy(self);
    }
    if (Physics::OverlapSphere(initialPositionOfProjectile, 0.2f, found, enemyLayer) > 0) {
        immediateCollisionHappened = true;
        // The meter is charged in OnFrame's ray hit, so a hit at the starting point adds nothing
        // to it.
        HitEnemy(*found[0]);
    }
    lastPosition = initialPositionOfProjectile;
}

void ProjectileMove::OnFrame() {
    // Keeps a bullet that has already landed from moving on and hitting again.
    if (immediateCollisionHappened) return;
    SceneObject& self = Object();
    self.SetPosition(self.Position() + self.Forward() * (static_cast<float>(speed) * Time::DeltaTime()));
    const Vector3 now = self.Position();
    const Vector3 step = now - lastPosition;
    const float length = Math::Length(step);
    distanceTravelled += length;

    RayHit hit;
    // A bullet that has not moved has no direction to cast along. An enemy crossed in this step
    // takes the hit even when a wall was crossed too.
    if (length > 0 && Physics::Raycast(lastPosition, step, hit, length, enemyLayer)) {
        // A bullet without a gun charges nothing, and neither does one whose gun is in automatic
        // mode. With a maximum of 30 a hit adds 3, so ten hits fill an empty meter.
        if (auto* gun = spawnProjectile.Get();
            gun && gun->gunType == SpawnProjectile::GunType::Pistol && gun->OverdriveAmmo < gun->maxOverdriveAmmo)
            gun->OverdriveAmmo += gun->maxOverdriveAmmo / 10;  // may end above the maximum
        HitEnemy(*hit.collider);
    } else if (length > 0 && Physics::Raycast(lastPosition, step, hit, length, environmentLayer)) {
        Legacy::TimedEffect(vfx_projectile_hit, hit.point, Legacy::LookAlong(hit.normal));
        Destroy(self);
    }
    lastPosition = now;

    const Vector3 view = cameraMain->WorldToViewportPoint(now);
    // Viewport coordinates run from 0 to 1 across the screen. These checks also run after a hit,
    // so Destroy can be called more than once for the same bullet in a frame.
    if (!(view.x > 0 && view.x < 1 && view.y > 0 && view.y < 1)) Destroy(self);
    if (Math::Distance(initialPositionOfProjectile, now) > static_cast<float>(range)) Destroy(self);
}

void ProjectileMove::HitEnemy(Collider& enemy) {
    SceneObject& target = enemy.Object();
    SceneObject* hitPoint = Legacy::ChildNamed(target, "HitPoint(Enemy)");
    Legacy::TimedEffect(vfx_projectile_hit, hitPoint ? hitPoint->Position() : target.Position(), Math::Identity);
    auto* health = target.GetComponent<HealthSystem>();
    // A dead body refuses the damage and so shows no hit effect, but the bullet is spent on it all
    // the same.
    if (health && health->DealDamage(ProjectileDamage))
        if (auto* vfx = target.GetComponent<EnemyVFX>()) vfx->DamageVFX();
    Destroy(Object());
}
