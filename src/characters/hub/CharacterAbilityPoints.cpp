/*
 * Turns events from the weapon, the input and the character into changes of two meters held within
 * 0 to 1, and refills dash charges over time. Hits fill the meters and full-auto shots drain the
 * akimbo one; reaching an end raises an event once, guarded by a flag until the level moves away
 * again. Running empty comes back through this component's own depleted event, which switches the
 * weapon to the pistol. OnCreate must find the sibling components before OnEnable subscribes to
 * them.
 */
#include "characters/hub/CharacterAbilityPoints.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/hub/CharacterBasic.h"
#include "characters/states/LocomotionStates.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "characters/weapons/WeaponSelector.h"
#include "core/input/InputManager.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "progression/save/CloudSaveManager.h"

namespace Character {

using Services::InputManager;

void CharacterAbilityPoints::OnCreate() {
    _characterBasic = GetComponent<CharacterBasic>();
    _weaponSelector = GetComponent<WeaponSelector>();
    _projectileSpawner = GetComponent<Pooling::Spawners::ProjectileSpawner>();
    if (!_characterBasic) Log::Error("Character is not set in CharacterAbilityPoints.");
    if (!_weaponSelector) Log::Error("WeaponSelector is not set in CharacterAbilityPoints.");
    if (!_projectileSpawner) Log::Error("ProjectileSpawner is not set in CharacterAbilityPoints.");
    if (!InputManager::Instance()) Log::Error("InputManager instance is not available.");
    // These starting levels are written directly, without passing through the setters, so no
    // change event is raised for them.
    _currentDashes = MaxDashes;
    _akimboAbilityLevel = 0;
    _specialAttackAbilityLevel = 1;
    // Scales the field in place, so a multiplier of 1.2 turns 5.0 into 6.0 and a second run would
    // compound it. Without a save manager the speed stays as configured.
    if (auto save = CloudSaveManager::Instance()) runSpeed *= save->GetSpeedMultiplier();
}

void CharacterAbilityPoints::OnEnable() {
    if (_projectileSpawner) {
        _projectileSpawner->OnProjectileSpawned.Add(this, &CharacterAbilityPoints::ProjectileSpawned);
        _projectileSpawner->OnDamageDealt.Add(this, &CharacterAbilityPoints::DamageDealt);
    }
    if (auto input = InputManager::Instance()) input->OnAkimboPressed.Add(this, &CharacterAbilityPoints::AkimboPressed);
    if (_characterBasic) _characterBasic->OnSpecialAttackStart.Add(this, &CharacterAbilityPoints::SpecialAttackStarted);
    // The component listens to its own event, so the switch back to the pistol happens along with
    // whatever other listeners do.
    OnAkimboAbilityDepleted.Add(this, &CharacterAbilityPoints::AkimboDepleted);
}

// Mirrors OnEnable: a subscription added there needs its removal here, or its handler would still
// be called while the component is disabled.
void CharacterAbilityPoints::OnDisable() {
    if (_projectileSpawner) {
        _projectileSpawner->OnProjectileSpawned.Remove(this, &CharacterAbilityPoints::ProjectileSpawned);
        _projectileSpawner->OnDamageDealt.Remove(this, &CharacterAbilityPoints::DamageDealt);
    }
    if (auto input = InputManager::Instance())
        input->OnAkimboPressed.Remove(this, &CharacterAbilityPoints::AkimboPressed);
    if (_characterBasic)
        _characterBasic->OnSpecialAttackStart.Remove(this, &CharacterAbilityPoints::SpecialAttackStarted);
    OnAkimboAbilityDepleted.Remove(this, &CharacterAbilityPoints::AkimboDepleted);
}

void CharacterAbilityPoints::SetCurrentDashes(float dashes) { _currentDashes = std::clamp(dashes, 0.0f, MaxDashes); }

void CharacterAbilityPoints::OnFrame() {
    if (_currentDashes >= MaxDashes) return;
    // No charge comes back while one is being spent.
    if (_characterBasic && dynamic_cast<States::DashState*>(_characterBasic->CurrentState().get())) return;
    // The slowest charge comes first: an empty bar refills in 4 + 2 + 1 seconds.
    _dashRegenerationRate = _currentDashes < 1 ? 0.25f : _currentDashes < 2 ? 0.5f : 1.0f;
    // The rate comes from the charge at the start of the frame, and the minimum stops an
    // overshoot: at 2.9 with a frame of 0.2 seconds, 3.1 is cut to 3.0.
    _currentDashes = std::min(_currentDashes + Time::DeltaTime() * _dashRegenerationRate, MaxDashes);
}

void CharacterAbilityPoints::SetAkimbo(float value) {
    const float stored = std::clamp(value, 0.0f, 1.0f);
    // The new level is stored before the event, so a listener that reads it back sees the same
    // value it was passed. From 0.9, adding 0.15 stores 1 and raises the event; another hit stores
    // 1 again and stays silent.
    const float old = std::exchange(_akimboAbilityLevel, stored);
    if (std::abs(old - stored) > std::numeric_limits<float>::denorm_min()) OnAkimboAbilityPointsChanged.Raise(stored);
}

void CharacterAbilityPoints::SetSpecial(float value) {
    const float stored = std::clamp(value, 0.0f, 1.0f);
    const float old = std::exchange(_specialAttackAbilityLevel, stored);
    if (std::abs(old - stored) > std::numeric_limits<float>::denorm_min())
        OnSpecialAttackAbilityPointsChanged.Raise(stored);
}

// The amount of damage is ignored, so each call counts as one hit. From empty, six hits bring the
// akimbo meter to about 0.9 and the seventh fills it. In full-auto mode only the special meter
// gains.
void CharacterAbilityPoints::DamageDealt(std::int32_t) {
    if (!_weaponSelector) return;
    if (!_weaponSelector->IsFullAuto()) {
        SetAkimbo(_akimboAbilityLevel + 0.15f);
        if (_akimboAbilityLevel >= 1) {
            if (!_akimboAbilityReadyInvoked) {
                _akimboAbilityReadyInvoked = true;
                OnAkimboAbilityReady.Raise();
            }
        } else {
            // Rearms the ready event. After the meter has been drained, the next hit outside
            // full-auto brings it to 0.15 and clears the flag, so the next fill is announced
            // again.
            _akimboAbilityReadyInvoked = false;
        }
    }
    SetSpecial(_specialAttackAbilityLevel + 0.01f);
    // The meter starts at 1 with its flag clear, so the first hit announces it as ready although
    // the level does not change.
    if (_specialAttackAbilityLevel >= 1) {
        if (!_specialAttackAbilityReadyInvoked) {
            _specialAttackAbilityReadyInvoked = true;
            OnSpecialAttackAbilityReady.Raise();
        }
    } else {
        _specialAttackAbilityReadyInvoked = false;
    }
}

void CharacterAbilityPoints::ProjectileSpawned() {
    if (!_weaponSelector || !_weaponSelector->IsFullAuto()) return;
    // A full meter lasts 31 shots: thirty take off 0.99, and the next is clamped to 0 and raises
    // the depleted event.
    SetAkimbo(_akimboAbilityLevel - 0.033f);
    if (_akimboAbilityLevel <= 0) {
        if (!_akimboAbilityDepletedInvoked) {
            _akimboAbilityDepletedInvoked = true;
            OnAkimboAbilityDepleted.Raise();
        }
    } else {
        _akimboAbilityDepletedInvoked = false;
    }
}

void CharacterAbilityPoints::AkimboPressed() {
    // Needs a full meter but takes nothing from it; the drain comes from the full-auto shots that
    // follow.
    if (!_weaponSelector || _akimboAbilityLevel < 1) return;
    _weaponSelector->SwitchWeapon(WeaponType::Smg);
    OnAkimboAbilityUsed.Raise();
}

void CharacterAbilityPoints::SpecialAttackStarted() { OnSpecialAttackAbilityUsed.Raise(); }

void CharacterAbilityPoints::AkimboDepleted() {
    if (_weaponSelector) _weaponSelector->SwitchWeapon(WeaponType::Pistol);
}

}  // namespace Character
