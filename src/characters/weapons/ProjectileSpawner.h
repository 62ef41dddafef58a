#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/weapons/Projectiles.h"
#include "characters/weapons/WeaponModeConfig.h"
#include "core/audio/SoundData.h"
#include "engine/base/Event.h"
#include "engine/net/RemoteCall.h"

class AudioSource;

namespace Character {
class CharacterBasic;
class HealthSystem;
class WeaponSelector;
}  // namespace Character

namespace Pooling::Spawners {

/// A character's networked weapon. Its owner fires from its own pools and has the host relay each shot,
/// which every other peer shows as a copy from its own pools.
class ProjectileSpawner : public NetworkedComponent {
public:
    static constexpr float Volume = 0.4f;

    Event<> OnProjectileSpawned;
    Event<> OnSpecialAttackProjectileSpawned;
    Event<> OnProjectileExploded;
    Event<std::int32_t> OnDamageDealt;
    Event<> OnTargetKilled;

    void Fire();
    void TriggerOnDamageDealt(std::int32_t damage);
    void TriggerOnTargetKilled();
    void TriggerOnProjectileExploded();
    void PlayImpactSound(const std::string& collisionObjectTag);
    /// A client's hit that is lethal by the health it sees: the kill counts once, when the death arrives.
    void ExpectKill(Character::HealthSystem& target);

    Character::CharacterBasic* OwnerCharacter() const { return _characterBasic; }

    CallToHost<Vector3, Vector3, Character::WeaponType> SpawnProjectileServerRpc{
        this, "SpawnProjectileServerRpc", &ProjectileSpawner::ShotToRelay, Sender::Owner};
    CallToAll<Vector3, Vector3, Character::WeaponType, Packed<std::uint64_t>> SpawnProjectileClientRpc{
        this, "SpawnProjectileClientRpc", &ProjectileSpawner::ShotRelayed};
    CallToHost<Managers::SoundType> PlayGunSoundServerRpc{this, "PlayGunSoundServerRpc",
                                                          &ProjectileSpawner::GunSoundToRelay, Sender::Owner};
    CallToAll<Managers::SoundType, Packed<std::uint64_t>> PlayGunSoundClientRpc{this, "PlayGunSoundClientRpc",
                                                                                &ProjectileSpawner::GunSoundRelayed};

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void ShotToRelay(Vector3 muzzlePos, Vector3 targetPos, Character::WeaponType weaponType);
    void ShotRelayed(Vector3 muzzlePos, Vector3 targetPos, Character::WeaponType weaponType,
                     Packed<std::uint64_t> senderClientId);
    void GunSoundToRelay(Managers::SoundType soundType);
    void GunSoundRelayed(Managers::SoundType soundType, Packed<std::uint64_t> senderClientId);

    void WeaponSwitched(const Character::WeaponModeConfig& config);
    void PlayShotSound();
    void PlayGunSound(Managers::SoundType type);
    void CountKill();

    /// Takes a projectile of the kind that the weapon type needs; the projectile, or null.
    Projectiles::ProjectileBase* Take(Character::WeaponType type, bool authoritative);
    /// The get step: placed at the muzzle, turned toward the aim target and activated.
    bool Launch(Projectiles::ProjectileBase& projectile, bool exploding);
    template <class P>
    Ref<P> Create();

    Character::WeaponSelector* _weaponSelector = nullptr;
    Character::CharacterBasic* _characterBasic = nullptr;
    AudioSource* _audioSource = nullptr;
    Ref<SceneObject> _muzzle;
    Ref<SceneObject> _aimTarget;
    Character::WeaponModeConfig _currentWeaponModeConfig;
    /// The configuration that a new instance is made from during a take.
    const Character::WeaponModeConfig* _creationConfig = nullptr;
    bool _authoritativeTake = false;
    float _fireRateTimer = 0;
    std::unique_ptr<Projectiles::NormalProjectile::Pool> _normalProjectilePool;
    std::unique_ptr<Projectiles::ExplodingProjectile::Pool> _explosiveProjectilePool;
    std::vector<Ref<Character::HealthSystem>> _expectedKills;
};

}  // namespace Pooling::Spawners
