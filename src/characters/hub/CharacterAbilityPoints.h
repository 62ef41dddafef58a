/*
 * Declares the tunable speeds, the events and the state behind the dash charges and ability
 * meters. Outside code reads levels through the getters and follows the events, while the meters
 * change through private setters that clamp and notify. The dash charge and move speed can be set
 * from outside and raise no event.
 */
#pragma once

#include <cstdint>

#include "engine/base/Event.h"
#include "engine/scene/Component.h"

namespace Pooling::Spawners {
class ProjectileSpawner;
}

namespace Character {

class CharacterBasic;
class WeaponSelector;

/// A character's speeds, its dash charges with their tiered recharge, and the akimbo and special-attack
/// meters that its own projectiles' damage fills.
class CharacterAbilityPoints : public Component {
public:
    static constexpr float MaxDashes = 3.0f;

    float walkSpeed = 3.5f;
    // The configured base until OnCreate multiplies it by the saved speed multiplier.
    float runSpeed = 5.0f;
    float dashDuration = 0.2f;

    // Carries the stored level after clamping, and is raised only when that level has changed.
    Event<float> OnAkimboAbilityPointsChanged;
    Event<float> OnSpecialAttackAbilityPointsChanged;
    Event<> OnAkimboAbilityReady;
    Event<> OnAkimboAbilityUsed;
    Event<> OnAkimboAbilityDepleted;
    Event<> OnSpecialAttackAbilityReady;
    Event<> OnSpecialAttackAbilityUsed;

    float WalkSpeed() const { return walkSpeed; }
    float RunSpeed() const { return runSpeed; }
    float GetMaxDashes() const { return MaxDashes; }
    float DashDuration() const { return dashDuration; }
    float CurrentDashes() const { return _currentDashes; }
    /// Held to 0 … 3, without an event.
    void SetCurrentDashes(float dashes);
    float AkimboAbilityLevel() const { return _akimboAbilityLevel; }
    float SpecialAttackAbilityLevel() const { return _specialAttackAbilityLevel; }
    float CurrentMoveSpeed() const { return _currentMoveSpeed; }
    void SetCurrentMoveSpeed(float speed) { _currentMoveSpeed = speed; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void SetAkimbo(float value);
    void SetSpecial(float value);
    void DamageDealt(std::int32_t damage);
    void ProjectileSpawned();
    void AkimboPressed();
    void SpecialAttackStarted();
    void AkimboDepleted();

    float _akimboAbilityLevel = 0;
    // Like the other component pointers here, this is looked up in OnCreate and stays null when
    // the component is absent, so test it before use.
    CharacterBasic* _characterBasic = nullptr;
    // Fractional while recharging: 1.5 means one full charge and half of the next.
    float _currentDashes = MaxDashes;
    float _dashRegenerationRate = 0;
    Pooling::Spawners::ProjectileSpawner* _projectileSpawner = nullptr;
    float _specialAttackAbilityLevel = 1;
    WeaponSelector* _weaponSelector = nullptr;
    // This flag and the two below remember that an event has been raised for the current full or
    // empty spell, so further hits or shots do not repeat it.
    bool _akimboAbilityDepletedInvoked = false;
    bool _akimboAbilityReadyInvoked = false;
    bool _specialAttackAbilityReadyInvoked = false;
    float _currentMoveSpeed = 0;
};

}  // namespace Character
