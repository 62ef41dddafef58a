#pragma once

#include <cstdint>

#include "characters/weapons/WeaponType.h"
#include "engine/base/Event.h"
#include "engine/net/RemoteCall.h"
#include "engine/net/Replicated.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Routine.h"

class AudioSource;

namespace Character {

class CharacterBasic;

/// A character's hit points. The host alone changes them, on requests that any peer may send; every peer
/// turns each change of the replicated current health into the events below.
class HealthSystem : public NetworkedComponent {
public:
    std::int32_t maxHealth = 100;
    float invincibilityDuration = 2.0f;
    LayerMask originalLayer = 0;
    LayerMask deadLayer = 0;

    Event<> OnSecondChanceUsedChanged;
    Event<> OnHealthChanged;
    Event<> OnDamaged;
    Event<> OnDeath;
    Event<> OnRevive;

    bool NetworkIsDead() const { return _networkCurrentHealth.Value() <= 0; }
    std::int32_t NetworkCurrentHealth() const { return _networkCurrentHealth; }
    std::int32_t NetworkMaxHealth() const { return _networkMaxHealth; }
    float InvincibilityDuration() const { return invincibilityDuration; }
    Vector3 RecentHitDirection() const { return _recentHitDirection; }
    float HitForce() const { return _hitForce; }
    WeaponType RecentHitWeaponType() const { return _recentHitWeaponType; }

    bool IsSecondChanceUsed() const { return _isSecondChanceUsed; }
    /// On the host it writes the flag; elsewhere it asks the host to.
    void SetIsSecondChanceUsed(bool value);

    /// Host operations; they do nothing on any other peer.
    void TakeDamage(std::int32_t damage);
    void Heal(std::int32_t amount);
    void Revive(float healthPercentage);

private:
    Replicated<bool> _isSecondChanceUsed{this, false};
    Replicated<std::int32_t> _networkCurrentHealth{this, 0};
    Replicated<std::int32_t> _networkMaxHealth{this, 0};
    Replicated<float> _networkHealthMultiplier{this, 1.0f, WrittenBy::Owner};

public:
    CallToHost<Packed<std::int32_t>, Vector3, float, WeaponType> RequestTakeDamageServerRpc{
        this, "RequestTakeDamageServerRpc", &HealthSystem::TakeDamageRequested};
    CallToHost<Packed<std::int32_t>> RequestHealServerRpc{this, "RequestHealServerRpc", &HealthSystem::HealRequested};
    CallToHost<float> RequestReviveServerRpc{this, "RequestReviveServerRpc", &HealthSystem::Revive};
    CallToHost<bool> RequestSetSecondChanceUsedServerRpc{this, "RequestSetSecondChanceUsedServerRpc",
                                                         &HealthSystem::SecondChanceUsedRequested};

protected:
    void OnCreate() override;
    void OnSpawned() override;
    void OnDespawned() override;

private:
    void TakeDamageRequested(Packed<std::int32_t> damage, Vector3 hitDirection, float projectileForce,
                             WeaponType weaponType);
    void HealRequested(Packed<std::int32_t> amount);
    void SecondChanceUsedRequested(bool value);

    void CurrentHealthChanged(std::int32_t previous, std::int32_t current);
    void SecondChanceUsedChanged(bool previous, bool current);
    /// On the host: a client's multiplier, once it has arrived.
    void ClientMultiplierArrived(float previous, float current);
    void SetMaxHealthFrom(float multiplier);
    /// Writes a new current health within 0 … maximum, only when it differs.
    void SetClampedHealth(std::int64_t value);

    void PlayHurt();
    void EnterDeath();
    void EnterLife();
    bool IsPlayer() const;
    void SetLayerOfBody(LayerMask mask);
    Routine Invincibility();

    bool _wasDeadLastFrame = false;
    bool _isInvincible = false;
    bool _clientMultiplierApplied = false;
    CharacterBasic* _characterBasic = nullptr;
    AudioSource* _audioSource = nullptr;
    Vector3 _recentHitDirection{0, 0, 0};
    float _hitForce = 0;
    WeaponType _recentHitWeaponType = WeaponType::Pistol;
};

}  // namespace Character
