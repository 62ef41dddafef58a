#pragma once

#include <cstdint>

#include "core/input/InputManager.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

class PlayerAiming;
class PlayerVFX;

/// The single-player pistol: single shots that charge an overdrive meter on hits, and an automatic mode that
/// the akimbo button starts with a full meter and that spends it.
class SpawnProjectile : public Component {
public:
    enum class GunType : std::int32_t { Pistol = 0, AutoPistol = 1 };

    Template _vfx_projectile;
    Template _vfx_muzzle_flash;
    float fireRate = 0;
    float maxOverdriveAmmo = 30;
    std::int32_t damage = 15;
    Ref<PlayerVFX> playerVFX;

    GunType gunType = GunType::Pistol;
    Ref<PlayerAiming> aimingScript;
    Ref<SceneObject> aimTarget;
    Ref<SceneObject> firePoint;
    float OverdriveAmmo = 0;

    float MaxOverdriveAmmo() const { return maxOverdriveAmmo; }
    /// The trail time that this gun gives its bullets, which depends on the mode last switched to.
    float BulletTrailTime() const { return trailTime_; }
    /// Fires when aiming and the gun is ready.
    void Shoot();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFixedFrame() override;

private:
    void OnAkimbo();
    void Fire();
    Routine StartTrails();

    float nextTimeToFire = 0;
    Ref<Services::InputManager> inputManager;
    float trailTime_ = 0.01f;
    bool trailEmitting_ = false;
};
