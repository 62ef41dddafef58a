/*
 * Tracks the gun mode as two values, the weapon type and an index into the configuration list, and
 * raises an event with the entry a switch finds. Switching back takes the same path a frame later,
 * so listeners hear of it too.
 */
#include "characters/weapons/WeaponSelector.h"

#include "characters/weapons/ProjectileSpawner.h"
#include "engine/base/Log.h"

namespace Character {

void WeaponSelector::OnCreate() {
    _projectileSpawner = GetComponent<Pooling::Spawners::ProjectileSpawner>();
    if (!_projectileSpawner) Log::Error("ProjectileSpawner component is missing on WeaponSelector!");
    if (weaponModesConfig.empty()) {
        Log::Warning("No weapon modes configured.");
        return;
    }
    // Sets the index alone and raises no event; the type stays Pistol, so entry 0 has to match it.
    _currentWeaponModeConfig = 0;
}

void WeaponSelector::SwitchWeapon(WeaponType newWeaponType) {
    // A repeated request must not overwrite the previous mode: after Pistol to Explosive, a second
    // Explosive still leaves Pistol to return to.
    if (newWeaponType == _currentWeapon) return;
    _previousWeapon = _currentWeapon;
    _currentWeapon = newWeaponType;
    for (std::size_t i = 0; i < weaponModesConfig.size(); ++i) {
        if (weaponModesConfig[i].weaponType != newWeaponType) continue;
        _currentWeaponModeConfig = static_cast<int>(i);
        OnWeaponSwitched.Raise(weaponModesConfig[i]);
        return;
    }
    Log::Warning("Weapon mode config for {} not found.", WeaponTypeName(newWeaponType));
}

void WeaponSelector::SwitchBackToPreviousWeapon() {
    // Two pending routines would cancel out, the second undoing the first's switch.
    StopRoutine(_switchBack);
    _switchBack = StartRoutine(SwitchBackNextFrame());
}

Routine WeaponSelector::SwitchBackNextFrame() {
    co_await Wait::NextFrame();
    SwitchWeapon(_previousWeapon);
}

const WeaponModeConfig* WeaponSelector::GetCurrentWeaponModeConfig() const {
    if (_currentWeaponModeConfig < 0 || _currentWeaponModeConfig >= static_cast<int>(weaponModesConfig.size())) {
        Log::Error("_currentWeaponModeConfig is null");
        return nullptr;
    }
    // Points into the vector, so adding or removing entries can invalidate it.
    return &weaponModesConfig[static_cast<std::size_t>(_currentWeaponModeConfig)];
}

const std::vector<Ref<SceneObject>>* WeaponSelector::GetAttackPoints() const {
    if (attackPoints.empty()) {
        Log::Error("attackPoints are not assigned");
        return nullptr;
    }
    return &attackPoints;
}

}  // namespace Character
