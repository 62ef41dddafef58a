#pragma once

#include <vector>

#include "characters/weapons/WeaponModeConfig.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Pooling::Spawners {
class ProjectileSpawner;
}

namespace Character {

/// A character's gun modes, its muzzle, aim target and melee attack points. The mode is this peer's own:
/// a switch happens wherever the code that asks for it runs.
class WeaponSelector : public Component {
public:
    Ref<SceneObject> muzzle;
    Ref<SceneObject> aimTarget;
    /// One entry per mode; the first is the starting one and should be the pistol's.
    std::vector<WeaponModeConfig> weaponModesConfig;
    std::vector<Ref<SceneObject>> attackPoints;

    /// Raised with the configuration that has come into force.
    Event<const WeaponModeConfig&> OnWeaponSwitched;

    void SwitchWeapon(WeaponType newWeaponType);
    /// One frame later, switches to the mode in force before the last switch.
    void SwitchBackToPreviousWeapon();
    const WeaponModeConfig* GetCurrentWeaponModeConfig() const;
    const std::vector<Ref<SceneObject>>* GetAttackPoints() const;
    bool IsFullAuto() const { return _currentWeapon == WeaponType::Smg; }
    WeaponType CurrentWeapon() const { return _currentWeapon; }
    WeaponType PreviousWeapon() const { return _previousWeapon; }

    void ToggleSemiAutoMode() { SwitchWeapon(WeaponType::Pistol); }
    void ToggleFullAutoMode() { SwitchWeapon(WeaponType::Smg); }
    void ToggleExplosiveMode() { SwitchWeapon(WeaponType::Explosive); }

protected:
    void OnCreate() override;

private:
    Routine SwitchBackNextFrame();

    WeaponType _currentWeapon = WeaponType::Pistol;
    WeaponType _previousWeapon = WeaponType::Pistol;
    /// An index into weaponModesConfig, so that editing the list never leaves it dangling.
    int _currentWeaponModeConfig = -1;
    RoutineHandle _switchBack;
    Pooling::Spawners::ProjectileSpawner* _projectileSpawner = nullptr;
};

}  // namespace Character
