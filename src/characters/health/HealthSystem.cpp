/*
 * Keeps a networked character's health, which only the server changes. Damage, healing and revival
 * end in a write to the networked current health, and CurrentHealthChanged turns that change into
 * the damaged, death and revive events. This component listens to its own events to play sounds,
 * switch the body's layer, count deaths and start the invincibility after a revive. Handlers are
 * added on spawn and removed on despawn.
 */
#include "characters/health/HealthSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/health/PlayerTracker.h"
#include "characters/hub/CharacterBasic.h"
#include "core/audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/render/Renderers.h"
#include "engine/scene/SceneObject.h"
#include "progression/save/CloudSaveManager.h"

namespace Character {

using Managers::AudioManager;
using Managers::SoundType;

namespace {

/// The largest multiplier that the health upgrades can give; a peer's value is held to 1 … this.
constexpr float MaxHealthMultiplier =
    1.0f + CloudSaveManager::HealthUpgradePercent * static_cast<float>(CloudSaveManager::MaxUpgradeLevel);

/// A product of health and a fraction, truncated toward zero and held to what a 32-bit health can be.
std::int64_t Truncated(double value) {
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // Clamping comes before the cast because converting a double outside the integer's range is
    // undefined. 187.5 becomes 187, and -2.5 becomes -2.
    return static_cast<std::int64_t>(std::trunc(std::clamp(value, low, high)));
}

void PlaySfx(SoundType type, AudioSource* source, float volume) {
    if (auto audio = AudioManager::Instance()) audio->PlaySfx(type, source, volume);
}

}  // namespace

void HealthSystem::OnCreate() {
    _characterBasic = GetComponent<CharacterBasic>();
    _audioSource = GetComponent<AudioSource>();
    if (!_characterBasic) Log::Error("[HealthSystem] Character component is missing.");
    if (!_audioSource) Log::Error("[HealthSystem] AudioSource component is missing.");
}

void HealthSystem::OnSpawned() {
    // The owner's saved multiplier is written first, so a host that owns this player already uses
    // it when it sets the maximum below.
    if (IsOwner() && IsPlayer())
        if (auto save = CloudSaveManager::Instance()) _networkHealthMultiplier = save->GetHealthMultiplier();
    if (IsServer()) {
        SetMaxHealthFrom(_networkHealthMultiplier);
        // A client publishes its multiplier after the host's spawn; the host applies it when it arrives.
        if (!IsOwner()) _networkHealthMultiplier.OnValueChanged.Add(this, &HealthSystem::ClientMultiplierArrived);
    }

    _wasDeadLastFrame = _networkCurrentHealth.Value() <= 0;
    // Raised before this component adds its own handlers, so a character that spawns dead tells
    // other listeners without playing the death sounds or counting another death.
    if (_wasDeadLastFrame) OnDeath.Raise();

    OnDamaged.Add(this, &HealthSystem::PlayHurt);
    OnDeath.Add(this, &HealthSystem::EnterDeath);
    OnRevive.Add(this, &HealthSystem::EnterLife);

    // Added after the server has filled the health above, so that first fill is not taken for a
    // change.
    _networkCurrentHealth.OnValueChanged.Add(this, &HealthSystem::CurrentHealthChanged);
    _isSecondChanceUsed.OnValueChanged.Add(this, &HealthSystem::SecondChanceUsedChanged);
}

void HealthSystem::OnDespawned() {
    OnDamaged.Remove(this, &HealthSystem::PlayHurt);
    OnDeath.Remove(this, &HealthSystem::EnterDeath);
    OnRevive.Remove(this, &HealthSystem::EnterLife);
    _networkCurrentHealth.OnValueChanged.RemoveAll(this);
    _isSecondChanceUsed.OnValueChanged.RemoveAll(this);
    _networkHealthMultiplier.OnValueChanged.RemoveAll(this);
}

// Sets the maximum and refills current health to it. It starts from the unscaled maxHealth each
// time, so multipliers do not compound: 150 with 1.25 gives 187, from 187.5.
void HealthSystem::SetMaxHealthFrom(float multiplier) {
    const auto maximum = static_cast<std::int32_t>(Truncated(static_cast<double>(maxHealth) * multiplier));
    _networkMaxHealth = maximum;
    _networkCurrentHealth = maximum;
    Log::Info(" [HealthSystem] Health multiplier set to {}. MaxHealth: {}, CurrentHealth: {}", Text::Float(multiplier),
              _networkMaxHealth.Value(), _networkCurrentHealth.Value());
}

void HealthSystem::ClientMultiplierArrived(float, float current) {
    if (_clientMultiplierApplied || !IsServer()) return;
    // Marked before the death check, so the first value uses up the only chance even when it is
    // ignored. Without the flag, each later change of the multiplier would refill the character's
    // health.
    _clientMultiplierApplied = true;
    // A fallen character is not brought back by its upgrade.
    if (NetworkIsDead()) return;
    SetMaxHealthFrom(std::clamp(current, 1.0f, MaxHealthMultiplier));
}

void HealthSystem::SetIsSecondChanceUsed(bool value) {
    if (IsServer())
        _isSecondChanceUsed = value;
    else
        RequestSetSecondChanceUsedServerRpc(value);
}

void HealthSystem::TakeDamageRequested(Packed<std::int32_t> damage, Vector3 hitDirection, float projectileForce,
                                       WeaponType weaponType) {
    if (!IsServer()) return;
    // The details of the hit are stored before the health changes, so whatever reacts to the
    // change can read them. They are stored even when invincibility then blocks the damage.
    _recentHitDirection = hitDirection;
    _hitForce = projectileForce;
    _recentHitWeaponType = weaponType;
    TakeDamage(damage);
}

void HealthSystem::HealRequested(Packed<std::int32_t> amount) { Heal(amount); }

void HealthSystem::SecondChanceUsedRequested(bool value) {
    if (!IsServer()) return;
    _isSecondChanceUsed = value;
    Log::Info("[HealthSystem] Second chance used set to: {}", Text::Bool(value));
}

void HealthSystem::TakeDamage(std::int32_t damage) {
    if (!IsServer()) return;
    if (_isInvincible) {
        Log::Info("[HealthSystem] Damage blocked - Player is invincible");
        return;
    }
    // The sum is done in 64 bits so that extreme damage cannot wrap around. Health 30 less damage
    // 50 gives -20, which is stored as 0.
    SetClampedHealth(static_cast<std::int64_t>(_networkCurrentHealth.Value()) - damage);
}

void HealthSystem::Heal(std::int32_t amount) {
    if (!IsServer()) return;
    // With a maximum of 100, health 90 plus 25 gives 115, which is stored as 100.
    SetClampedHealth(static_cast<std::int64_t>(_networkCurrentHealth.Value()) + amount);
}

void HealthSystem::SetClampedHealth(std::int64_t value) {
    // A negative maximum counts as zero, because std::clamp needs its lower bound not to exceed
    // its upper one.
    const std::int64_t maximum = std::max<std::int64_t>(0, _networkMaxHealth.Value());
    _networkCurrentHealth = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, maximum));
}

// Works only on the server and only on a dead character, so a second revive request does nothing
// while the character lives.
void HealthSystem::Revive(float healthPercentage) {
    if (!IsServer() || !NetworkIsDead()) return;
    // A revive that arrives once the game is over (an advert that ended as the countdown ran out, say)
    // raises nobody: the level is already on its way back to the menu.
    if (auto tracker = PlayerTracker::Instance(); tracker && tracker->GameOverTriggered()) {
        Log::Info("[HealthSystem] Revive ignored: the game is over");
        return;
    }
    // Despite its name, healthPercentage is a fraction: 0.5 of a maximum of 125 gives 62.
    _networkCurrentHealth =
        static_cast<std::int32_t>(Truncated(static_cast<double>(_networkMaxHealth.Value()) * healthPercentage));
    SetIsSecondChanceUsed(true);
}

// Compares the new value with the remembered state, so each crossing of zero is reported once.
// Going from 30 to 0 raises OnDeath but not OnDamaged; from 0 to 50 raises OnRevive alone; from 50
// to 20 raises OnDamaged alone.
void HealthSystem::CurrentHealthChanged(std::int32_t previous, std::int32_t current) {
    OnHealthChanged.Raise();
    if (current > 0) {
        if (_wasDeadLastFrame) OnRevive.Raise();
        if (current < previous) OnDamaged.Raise();
    } else if (!_wasDeadLastFrame) {
        OnDeath.Raise();
    }
    // Updated last, because the checks above need the state before this change. It follows changes
    // of health, not frames.
    _wasDeadLastFrame = current <= 0;
}

void HealthSystem::SecondChanceUsedChanged(bool previous, bool current) {
    OnSecondChanceUsedChanged.Raise();
    Log::Info("[HealthSystem] Second chance used changed: {} -> {}", Text::Bool(previous), Text::Bool(current));
}

bool HealthSystem::IsPlayer() const {
    return _characterBasic && _characterBasic->characterType == CharacterType::Player;
}

void HealthSystem::PlayHurt() {
    if (!_audioSource) return;
    PlaySfx(SoundType::Body, _audioSource, 0.5f);
    if (IsPlayer()) PlaySfx(SoundType::PlayerHurt, _audioSource, 1.0f);
}

void HealthSystem::EnterDeath() {
    SetLayerOfBody(deadLayer);
    if (_audioSource) {
        PlaySfx(SoundType::Flesh, _audioSource, 1.2f);
        if (IsPlayer()) PlaySfx(SoundType::PlayerDeath, _audioSource, 1.0f);
    }
    // Only the owner's machine adds the death, so it goes into that player's own save and not into
    // everyone's.
    if (IsPlayer() && IsOwner())
        if (auto save = CloudSaveManager::Instance()) save->AddDeath();
}

void HealthSystem::EnterLife() {
    SetLayerOfBody(originalLayer);
    if (_audioSource && IsPlayer()) PlaySfx(SoundType::PlayerCough, _audioSource, 1.0f);
    // Only the server needs the invincibility, since TakeDamage does nothing elsewhere.
    if (IsServer()) StartRoutine(Invincibility());
}

// Turns a mask into a layer number by finding its lowest set bit: mask 8 gives layer 3. An empty
// mask has no such bit and the search would not end properly, so it is handled apart and gives
// layer 0.
void HealthSystem::SetLayerOfBody(LayerMask mask) {
    int layer = 0;
    if (mask == 0)
        Log::Warning("[HealthSystem] Invalid LayerMask '{}' assigned. Defaulting to 0 (Default layer).", mask);
    else
        while (!(mask & (1u << layer))) ++layer;
    Object().SetLayer(layer);
    // The skin sits on its own object, which does not take the layer set on this one.
    if (auto* skin = GetComponentInChildren<SkinnedMeshRenderer>(true)) skin->Object().SetLayer(layer);
}

// Runs as a coroutine: it sets the flag, gives way to the game while the time passes, then clears
// it. TakeDamage drops any damage that comes in between.
Routine HealthSystem::Invincibility() {
    _isInvincible = true;
    Log::Info("[HealthSystem] Invincibility started for {} seconds", Text::Float(invincibilityDuration));
    co_await Wait::Seconds(invincibilityDuration);
    _isInvincible = false;
    Log::Info("[HealthSystem] Invincibility ended");
}

}  // namespace Character
