/*
 * Creates the bullets and keeps the state of the gun's two modes. PlayerAiming calls Shoot every
 * frame while its rig is up, and nextTimeToFire, counted down in the fixed step, decides which
 * calls fire. Bullets add to OverdriveAmmo when they hit, a full meter lets OnAkimbo start the
 * automatic mode, and each automatic shot takes one away until the fixed step brings the pistol
 * back.
 */
#include "legacy/player/SpawnProjectile.h"

#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/render/Effects.h"
#include "engine/scene/Application.h"
#include "legacy/Lookups.h"
#include "legacy/player/PlayerAiming.h"
#include "legacy/player/PlayerVFX.h"
#include "legacy/player/ProjectileMove.h"

void SpawnProjectile::OnCreate() {
    inputManager = Legacy::FindInputManager();
    // Owned by the gun: the handler goes with it, so a later press never reaches a gun that is gone.
    if (inputManager) inputManager->OnAkimboPressed.Add(this, &SpawnProjectile::OnAkimbo);
    trailTime_ = 0.01f;
    trailEmitting_ = false;
    StartRoutine(StartTrails());
}

Routine SpawnProjectile::StartTrails() {
    // Bullets fired before this wait is over leave no trail.
    co_await Wait::Seconds(0.1);
    trailEmitting_ = true;
}

void SpawnProjectile::OnFirstFrame() {
    gunType = GunType::Pistol;
    if (!inputManager) Log::Error("Null");
}

void SpawnProjectile::OnFixedFrame() {
    nextTimeToFire -= Time::FixedDeltaTime();
    // Done before the glow is chosen, so an empty meter ends the mode and the glow in the same
    // step.
    if (OverdriveAmmo <= 0) gunType = GunType::Pistol;
    if (!playerVFX) return;
    if (gunType == GunType::AutoPistol && OverdriveAmmo > 0)
        playerVFX->EnableOverdrivePistolGlowVFX();
    else
        playerVFX->DisableOverdrivePistolGlowVFX();
}

void SpawnProjectile::OnAkimbo() {
    // Leaving the automatic mode early keeps what is left in the meter, but starting it again
    // needs a full one.
    if (gunType == GunType::AutoPistol) {
        gunType = GunType::Pistol;
        trailTime_ = 0.01f;
    } else if (OverdriveAmmo >= maxOverdriveAmmo) {
        gunType = GunType::AutoPistol;
        trailTime_ = 0.005f;
    }
}

void SpawnProjectile::Shoot() {
    if (!aimingScript->isAiming || nextTimeToFire > 0) return;
    if (gunType == GunType::AutoPistol) {
        Fire();
        // The rate is in shots per second: at 10 the automatic mode waits 0.1 s and the pistol, at
        // half the rate, 0.2 s.
        nextTimeToFire = 1 / fireRate;
        OverdriveAmmo -= 1;
    } else {
        Fire();
        nextTimeToFire = 1 / (fireRate * 0.5f);
    }
}

void SpawnProjectile::Fire() {
    const Vector3 from = firePoint->Position();
    const Quaternion rotation = Legacy::LookAlong(Math::Normalized(aimTarget->Position() - from));
    SceneObject& bullet = Instantiate(_vfx_projectile, from, rotation);
    Legacy::TimedEffect(_vfx_muzzle_flash, from, rotation, firePoint.Get());
    if (auto* move = bullet.GetComponent<ProjectileMove>()) {
        // The bullet's first frame may already hit an enemy, so the damage has to be set before
        // that runs.
        move->ProjectileDamage = damage;
        move->SetSpawnProjectile(this);
    }
    if (SceneObject* trail = bullet.Find("Trail"))
        if (auto* renderer = trail->GetComponent<TrailRenderer>()) {
            renderer->time = trailTime_;
            renderer->emitting = trailEmitting_;
        }
}
