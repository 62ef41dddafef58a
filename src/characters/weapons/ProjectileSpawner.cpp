/*
 * Fires a character's projectiles from two pools and keeps the other peers in step. On the owner,
 * Fire takes a projectile, launches it at once and sends the shot to the host, which relays it to
 * ShotRelayed on the peers; they launch copies that deal no damage. Gun sounds take the same
 * route. Projectiles report back through the Trigger methods and ExpectKill, which feed the events
 * and the owner's saved money and kills. The pools are built in OnFirstFrame, so no shot is
 * possible before it.
 */
#include "characters/weapons/ProjectileSpawner.h"

#include <algorithm>
#include <stdexcept>

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/weapons/WeaponSelector.h"
#include "core/audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/net/NetworkController.h"
#include "progression/save/CloudSaveManager.h"

namespace Pooling::Spawners {

using Character::WeaponModeConfig;
using Character::WeaponType;
using Managers::AudioManager;
using Managers::SoundType;
using Projectiles::ExplodingProjectile;
using Projectiles::NormalProjectile;
using Projectiles::ProjectileBase;

namespace {

// Two points that coincide give no direction to look in, so the result is then the identity
// rotation.
Quaternion Facing(Vector3 from, Vector3 to) {
    const Vector3 direction = Math::Normalized(to - from);
    return direction == Vector3(0, 0, 0) ? Math::Identity : Math::LookRotation(direction, Math::Up);
}

}  // namespace

void ProjectileSpawner::OnCreate() {
    _weaponSelector = GetComponent<Character::WeaponSelector>();
    _characterBasic = GetComponent<Character::CharacterBasic>();
    _audioSource = GetComponent<AudioSource>();
    if (!_weaponSelector) Log::Error("WeaponSelector component is missing on ProjectileSpawner!");
    if (!_characterBasic) Log::Error("Character component is missing on ProjectileSpawner!");
    if (!_audioSource) Log::Error("AudioSource component is missing on ProjectileSpawner!");
}

// The spawner listens to its own events: a launch leads to PlayShotSound and a kill to CountKill.
// OnDisable removes the same three handlers, so enabling again does not make them run twice.
void ProjectileSpawner::OnEnable() {
    if (_weaponSelector) _weaponSelector->OnWeaponSwitched.Add(this, &ProjectileSpawner::WeaponSwitched);
    OnProjectileSpawned.Add(this, &ProjectileSpawner::PlayShotSound);
    OnTargetKilled.Add(this, &ProjectileSpawner::CountKill);
}

void ProjectileSpawner::OnDisable() {
    if (_weaponSelector) _weaponSelector->OnWeaponSwitched.Remove(this, &ProjectileSpawner::WeaponSwitched);
    OnProjectileSpawned.Remove(this, &ProjectileSpawner::PlayShotSound);
    OnTargetKilled.Remove(this, &ProjectileSpawner::CountKill);
}

// The factory that both pools call when they need a new instance. A template without a P component
// is destroyed again and yields an empty reference, which Take passes on as null.
template <class P>
Ref<P> ProjectileSpawner::Create() {
    // ShotRelayed sets _creationConfig for the length of its take, because the weapon of a relayed
    // shot can differ from the one this peer holds as current.
    const WeaponModeConfig& config = _creationConfig ? *_creationConfig : _currentWeaponModeConfig;
    if (!config.projectileTemplate) {
        Log::Error("The projectile template of {} must carry a ProjectileBase component.",
                   Character::WeaponTypeName(config.weaponType));
        return {};
    }
    SceneObject& made = Instantiate(config.projectileTemplate);
    P* projectile = made.GetComponent<P>();
    if (!projectile) {
        Log::Error("The projectile template '{}' must carry a ProjectileBase component.",
                   config.projectileTemplate.Name());
        Destroy(made);
        return {};
    }
    if constexpr (std::is_same_v<P, NormalProjectile>)
        projectile->Initialize(config, *this, *_normalProjectilePool);
    else
        projectile->Initialize(config, *this, *_explosiveProjectilePool);
    // Instantiating can run the projectile's OnEnable, which does nothing while it has no spawner.
    // Now that Initialize has set one, the instance is put to sleep, and the activation in Launch
    // begins its first flight.
    made.SetActive(false);
    return projectile;
}

void ProjectileSpawner::OnFirstFrame() {
    if (_weaponSelector) {
        _muzzle = _weaponSelector->muzzle;
        _aimTarget = _weaponSelector->aimTarget;
        if (const WeaponModeConfig* config = _weaponSelector->GetCurrentWeaponModeConfig())
            _currentWeaponModeConfig = *config;
    }
    auto deactivate = [](const auto& p) {
        if (p) p->Object().SetActive(false);
    };
    auto destroy = [](const auto& p) {
        if (p) Destroy(p->Object());
    };
    // No get callback is passed, because Take launches the projectile itself. Releasing
    // deactivates it, which runs its OnDisable and restores its force.
    _normalProjectilePool = std::make_unique<NormalProjectile::Pool>([this] { return Create<NormalProjectile>(); },
                                                                     nullptr, deactivate, destroy, 10, 100);
    _explosiveProjectilePool = std::make_unique<ExplodingProjectile::Pool>(
        [this] { return Create<ExplodingProjectile>(); }, nullptr, deactivate, destroy, 5, 50);
}

void ProjectileSpawner::OnFrame() {
    if (_fireRateTimer >= 0) _fireRateTimer -= Time::DeltaTime();
}

void ProjectileSpawner::OnDestroy() {
    if (_normalProjectilePool) _normalProjectilePool->Clear();
    if (_explosiveProjectilePool) _explosiveProjectilePool->Clear();
    // The death handlers added by ExpectKill hold a pointer to this spawner, so they must go
    // before it does; the targets can outlive it.
    for (auto& target : _expectedKills)
        if (target) target->OnDeath.RemoveAll(this);
}

// The projectile flies on the owner without waiting for the host. The order matters: the ownership
// and rate tests come before anything is taken from a pool.
void ProjectileSpawner::Fire() {
    if (!IsOwner()) return;
    if (_fireRateTimer > 0) return;
    if (!_normalProjectilePool) {
        Log::Error("Projectile pool is not initialized!");
        return;
    }
    ProjectileBase* projectile = Take(_currentWeaponModeConfig.weaponType, true);
    // Set before the result is checked, so a shot that fails or ends at the muzzle also uses up
    // its interval. At 4 shots per second the next one is possible after 0.25 seconds.
    _fireRateTimer = 1.0f / _currentWeaponModeConfig.fireRatePerSecond;
    // Activation tests for a hit at once, so the projectile may already be back in its pool; such
    // a shot is not relayed. A launch that lacked a muzzle or aim target also leaves it inactive,
    // which protects the two dereferences below.
    if (!projectile || !projectile->Object().ActiveSelf()) return;
    SpawnProjectileServerRpc(_muzzle->Position(), _aimTarget->Position(), _currentWeaponModeConfig.weaponType);
}

// _authoritativeTake passes the flag on to Launch and is lowered again before returning. The
// projectile returned may already have ended its flight.
ProjectileBase* ProjectileSpawner::Take(WeaponType type, bool authoritative) {
    _authoritativeTake = authoritative;
    ProjectileBase* projectile = nullptr;
    bool exploding = type == WeaponType::Explosive;
    if (exploding)
        projectile = _explosiveProjectilePool->Get().Get();
    else
        projectile = _normalProjectilePool->Get().Get();
    if (projectile) Launch(*projectile, exploding);
    _authoritativeTake = false;
    return projectile;
}

bool ProjectileSpawner::Launch(ProjectileBase& projectile, bool exploding) {
    if (!_muzzle || !_aimTarget) {
        Log::Warning("Muzzle or aim target not set!");
        return false;
    }
    const Vector3 from = _muzzle->Position();
    // The pose and the ownership mark must be in place before activation: OnEnable records the
    // start of the flight from the position and may handle a hit right away, and that hit asks for
    // damage only if the mark is set.
    projectile.Object().SetPositionAndRotation(from, Facing(from, _aimTarget->Position()));
    if (_authoritativeTake) projectile.IsProjectileOwner = true;
    projectile.Object().SetActive(true);
    OnProjectileSpawned.Raise();
    if (exploding) OnSpecialAttackProjectileSpawned.Raise();
    return true;
}

// Runs on the host and adds the sender's id, by which the shooter recognises its own shot when it
// comes back.
void ProjectileSpawner::ShotToRelay(Vector3 muzzlePos, Vector3 targetPos, WeaponType weaponType) {
    SpawnProjectileClientRpc(muzzlePos, targetPos, weaponType, CallSender());
}

void ProjectileSpawner::ShotRelayed(Vector3 muzzlePos, Vector3 targetPos, WeaponType weaponType,
                                    Packed<std::uint64_t> senderClientId) {
    // The shooter has already launched this shot in Fire, so showing it again would double it.
    if (IsOwner() && senderClientId.value == NetworkController::Instance()->LocalClientId()) return;
    const auto type = static_cast<std::int32_t>(weaponType);
    // The value arrives over the network, so it is checked against the known types, 0 to 2, before
    // it picks a pool.
    if (type < 0 || type > 2) {
        Log::Error("Unknown weapon type for projectile spawning!");
        return;
    }
    if (!_normalProjectilePool) return;  // the shot came before this copy's first frame
    // A new instance for the copy is made from the configuration of the shot's own weapon type.
    const WeaponModeConfig* config = nullptr;
    if (_weaponSelector)
        for (const WeaponModeConfig& c : _weaponSelector->weaponModesConfig)
            if (c.weaponType == weaponType) {
                config = &c;
                break;
            }
    _creationConfig = config;
    ProjectileBase* projectile = Take(weaponType, false);
    // The pointer leads into the selector's list and is meant for this take alone; while it is
    // null, Create uses the current weapon's configuration.
    _creationConfig = nullptr;
    if (!projectile) {
        Log::Error("Failed to spawn projectile from pool!");
        return;
    }
    // Launch used this peer's own muzzle and aim target; the shooter's points replace that pose,
    // so the copy follows the line of the original shot.
    projectile->Object().SetPositionAndRotation(muzzlePos, Facing(muzzlePos, targetPos));
}

void ProjectileSpawner::PlayShotSound() {
    const auto type = static_cast<std::int32_t>(_currentWeaponModeConfig.weaponType);
    if (type < 0 || type > 2) throw std::out_of_range("weaponType");
    // Relies on the shot sounds following PistolShot in the same order as the weapon types: type 0
    // gives PistolShot itself, type 2 the entry two places later.
    PlayGunSound(static_cast<SoundType>(static_cast<std::int32_t>(SoundType::PistolShot) + type));
}

void ProjectileSpawner::WeaponSwitched(const WeaponModeConfig& config) {
    // Read before the configuration is overwritten, since the cylinder sound belongs only to a
    // change from Smg to Pistol.
    const bool wasSmg = _currentWeaponModeConfig.weaponType == WeaponType::Smg;
    _currentWeaponModeConfig = config;
    if (config.weaponType == WeaponType::Smg)
        PlayGunSound(SoundType::SmgCock);
    else if (config.weaponType == WeaponType::Pistol && wasSmg)
        PlayGunSound(SoundType::PistolCylinderSpin);
}

// The owner hears the sound at once and the others through the relay. GunSoundRelayed skips the
// owner, which would otherwise hear it twice.
void ProjectileSpawner::PlayGunSound(SoundType type) {
    if (!IsOwner()) return;
    if (auto audio = AudioManager::Instance()) audio->PlaySfx(type, _audioSource, 1.0f);
    PlayGunSoundServerRpc(type);
}

void ProjectileSpawner::GunSoundToRelay(SoundType soundType) { PlayGunSoundClientRpc(soundType, CallSender()); }

void ProjectileSpawner::GunSoundRelayed(SoundType soundType, Packed<std::uint64_t>) {
    if (IsOwner()) return;
    if (auto audio = AudioManager::Instance()) audio->PlaySfx(soundType, _audioSource, 1.0f);
}

// The owner earns as much money as the damage requested, so a hit of 25 adds 25.
void ProjectileSpawner::TriggerOnDamageDealt(std::int32_t damage) {
    OnDamageDealt.Raise(damage);
    if (IsOwner())
        if (auto save = CloudSaveManager::Instance()) save->AddMoney(damage);
}

void ProjectileSpawner::TriggerOnTargetKilled() { OnTargetKilled.Raise(); }

// Needs no relay, because a copy bursts on its own peer and raises this there.
void ProjectileSpawner::TriggerOnProjectileExploded() {
    OnProjectileExploded.Raise();
    if (auto audio = AudioManager::Instance()) audio->PlaySfx(SoundType::Explosion, nullptr, 1.0f);
}

// An enemy hit is silent here, and an unlisted tag throws, so a new surface tag that projectiles
// can hit needs its own branch.
void ProjectileSpawner::PlayImpactSound(const std::string& tag) {
    if (!IsOwner()) return;
    SoundType sound;
    if (tag == "Gravel")
        sound = SoundType::Gravel;
    else if (tag == "Rock")
        sound = SoundType::Rock;
    else if (tag == "Metal")
        sound = SoundType::Metal;
    else if (tag == "Wood")
        sound = SoundType::Wood;
    else if (tag == "Enemy")
        return;
    else
        throw std::out_of_range("Unknown collision object tag for sound: " + tag);
    if (auto audio = AudioManager::Instance()) audio->PlaySfx(sound, _audioSource, Volume);
}

void ProjectileSpawner::CountKill() {
    if (!IsOwner()) return;
    if (auto save = CloudSaveManager::Instance())
        save->AddKill();
    else
        Log::Warning("CloudSaveManager instance is null. Cannot record kill.");
}

void ProjectileSpawner::ExpectKill(Character::HealthSystem& target) {
    const Ref<Character::HealthSystem> ref(target);
    // Several shots can look lethal before the death arrives; the target is listed once, so two
    // such hits still count as one kill.
    if (std::find(_expectedKills.begin(), _expectedKills.end(), ref) != _expectedKills.end()) return;
    _expectedKills.push_back(ref);
    target.OnDeath.Add(this, [this, ref] {
        if (ref) ref->OnDeath.RemoveAll(this);
        // The handler and the entry are removed before the kill is raised, so a later lethal hit
        // on the same target can be registered anew.
        std::erase(_expectedKills, ref);
        TriggerOnTargetKilled();
    });
}

}  // namespace Pooling::Spawners
