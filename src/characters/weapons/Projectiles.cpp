/*
 * Moves projectiles, finds what they hit and ends their flights. Activation starts a flight and
 * tests for a hit at the muzzle; then each frame moves the projectile, casts a ray over the
 * stretch covered and checks its limits. The base class does the searching, while the two kinds
 * decide what a hit does: one target for the normal shot, all damageable colliders found in a
 * radius for the exploding one. Only a projectile marked IsProjectileOwner asks for damage. A
 * flight ends in Release, which returns the projectile to its pool or destroys it when spawner or
 * pool is missing.
 */
#include "characters/weapons/Projectiles.h"

#include <cmath>

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Layers.h"
#include "progression/save/CloudSaveManager.h"

namespace Pooling::Projectiles {

using Character::WeaponType;

namespace {
constexpr int RingSize = 5;
}

// Setting Spawner is what arms the projectile, since OnEnable ignores one without it. The damage
// comes as its own argument because the normal shot scales the configured value first.
void ProjectileBase::Initialize(const Character::WeaponModeConfig& config, Spawners::ProjectileSpawner& spawner,
                                std::int32_t damage) {
    ProjectileDamage = damage;
    Speed = config.projectileSpeed;
    CollisionLayerMask = config.collisionLayerMask;
    Spawner = &spawner;
    OwnerCharacterBasic = spawner.OwnerCharacter();
}

void ProjectileBase::OnFirstFrame() {
    _environmentLayer = Layers::NameToLayer("Environment");
    _playerOnlyCollisionLayer = Layers::NameToLayer("PlayerOnlyCollision");
    CameraMain = Camera::Main();
}

void ProjectileBase::OnEnable() {
    if (!Spawner) return;  // not handed to a spawner yet
    // LastPosition must start afresh as well, or the first ray of a reused projectile would reach
    // from the end of its previous flight to the muzzle.
    InitialPositionOfProjectile = LastPosition = Object().Position();
    // Each flight draws its force around the authored value, which the disable step puts back; it is kept
    // before the immediate test, whose hit ends the flight at once.
    _tempProjectileForce = projectileForce;
    _forceKept = true;
    // An authored force of 100 gives a value between 80 and 120 for this flight.
    projectileForce = Random::Range(projectileForce - 20, projectileForce + 20);
    CheckImmediateCollision();
}

void ProjectileBase::OnDisable() {
    // Create deactivates a new instance that has not flown; without this test the unset kept value
    // would overwrite the authored force. Restoring it after a flight keeps the random draws from
    // adding up over many flights.
    if (!_forceKept) return;
    projectileForce = _tempProjectileForce;
    _forceKept = false;
}

void ProjectileBase::OnFrame() {
    SceneObject& o = Object();
    o.SetPosition(o.Position() + o.Forward() * (static_cast<float>(Speed) * Time::DeltaTime()));
    DetectCollision();
    // A hit in DetectCollision has already released the projectile, and the limit check could
    // release it a second time.
    if (o.ActiveSelf()) CheckObjectIsInsideCameraView();
}

// Catches what the frame by frame rays could miss at the start: first a collider within 0.1 of the
// muzzle, then one between the muzzle and the holder of the aim target. The return after the first
// test keeps one activation from handling two hits.
void ProjectileBase::CheckImmediateCollision() {
    const Vector3 at = Object().Position();
    std::array<Collider*, 1> found{};
    if (Physics::OverlapSphere(at, 0.1f, found, CollisionLayerMask, TriggerQuery::Ignore) > 0) {
        const std::string tag = found[0]->Object().Tag();
        OnImmediateCollision(*found[0]);
        if (Spawner) Spawner->PlayImpactSound(tag);
        return;
    }
    if (!OwnerCharacterBasic || !OwnerCharacterBasic->aimTargetHolder) return;
    const Vector3 toward = OwnerCharacterBasic->aimTargetHolder->Position() - at;
    RayHit hit;
    if (Physics::Raycast(at, toward, hit, Math::Length(toward), CollisionLayerMask)) {
        const std::string tag = hit.collider->Object().Tag();
        OnImmediateCollision(*hit.collider);
        if (Spawner) Spawner->PlayImpactSound(tag);
    }
}

void ProjectileBase::DetectCollision() {
    const Vector3 now = Object().Position();
    const Vector3 moved = now - LastPosition;
    RayHit hit;
    // The ray covers the whole stretch since the last frame, so a fast shot does not jump over a
    // thin wall: at speed 50 and 0.02 seconds it is 1 unit long.
    if (Physics::Raycast(LastPosition, moved, hit, Math::Length(moved), CollisionLayerMask)) {
        // Layer and tag are read before OnCollision, so nothing the hit sets off can change which
        // effect and sound follow.
        const int layer = hit.collider->Object().Layer();
        const std::string tag = hit.collider->Object().Tag();
        OnCollision(hit);
        // Anything outside the two named layers counts as a character, so scenery on another layer
        // would show the opponent effect.
        const bool characterHit = layer != _environmentLayer && layer != _playerOnlyCollisionLayer;
        const Vector3 normal = Math::Normalized(hit.normal);
        SpawnImpactEffect(hit.point, normal == Vector3(0, 0, 0) ? Math::Identity : Math::LookRotation(normal, Math::Up),
                          characterHit);
        if (Spawner) Spawner->PlayImpactSound(tag);
    }
    LastPosition = now;
}

// Returns true only if damage was requested. The health pointer is written in that case alone, so
// a caller may read it only after a true result.
bool ProjectileBase::RequestDamage(Collider& target, Vector3 direction, float force, WeaponType type,
                                   Character::HealthSystem** health) {
    auto* h = target.Object().GetComponent<Character::HealthSystem>();
    if (!h) return false;
    // In the last frame of a session that has just ended the characters linger, out of the session: a hit
    // on one then asks for nothing, as a hit on scenery would.
    if (!h->IsSpawned()) return false;
    h->RequestTakeDamageServerRpc(ProjectileDamage, direction, force, type);
    if (Spawner) Spawner->TriggerOnDamageDealt(ProjectileDamage);
    if (health) *health = h;
    return true;
}

// The effects are made in advance and kept inactive, so an impact only has to move one and switch
// it on. Without a template the ring stays empty.
std::vector<Ref<SceneObject>> ProjectileBase::MakeRing(const Template& effect) {
    std::vector<Ref<SceneObject>> ring;
    if (!effect) return ring;
    for (int i = 0; i < RingSize; ++i) {
        SceneObject& instance = Instantiate(effect);
        instance.SetActive(false);
        ring.emplace_back(instance);
    }
    return ring;
}

// The ring must not be empty, as the index and the remainder below depend on its size; both
// callers test this first.
void ProjectileBase::Place(std::vector<Ref<SceneObject>>& ring, int& index, Vector3 position, Quaternion rotation) {
    Ref<SceneObject>& effect = ring[static_cast<std::size_t>(index)];
    if (effect) {
        // Switching it off first gives an effect still showing from an earlier impact a fresh
        // activation at the new place.
        effect->SetActive(false);
        effect->SetPositionAndRotation(position, rotation);
        effect->SetActive(true);
    }
    // Steps to the instance used longest ago: with five, index 4 is followed by (4 + 1) % 5 = 0.
    index = (index + 1) % static_cast<int>(ring.size());
}

void ProjectileBase::DestroyRing(std::vector<Ref<SceneObject>>& ring) {
    for (auto& effect : ring)
        if (effect) Destroy(*effect);
    ring.clear();
}

// The normal shot.

void NormalProjectile::Initialize(const Character::WeaponModeConfig& config, Spawners::ProjectileSpawner& spawner,
                                  Pool& pool) {
    // Without a save manager the damage stays as configured. The product is cut toward zero: 25 at
    // a multiplier of 1.5 is 37.5 and becomes 37.
    const float multiplier = CloudSaveManager::Instance() ? CloudSaveManager::Instance()->GetDamageMultiplier() : 1;
    ProjectileBase::Initialize(
        config, spawner,
        static_cast<std::int32_t>(std::trunc(static_cast<double>(config.projectileDamage) * multiplier)));
    _normalProjectilePool = &pool;
}

void NormalProjectile::Release() {
    // A shot still flying when its shooter left the game has no pool to go back to: it ends.
    if (Spawner && _normalProjectilePool)
        _normalProjectilePool->Release(Ref<NormalProjectile>(this));
    else
        Destroy(Object());
}

void NormalProjectile::OnCreate() {
    _instantiatedImpactOnOpponentEffects = MakeRing(impactOnOpponentEffectTemplate);
    _instantiatedImpactEffects = MakeRing(impactEffectTemplate);
}

void NormalProjectile::OnDestroy() {
    DestroyRing(_instantiatedImpactOnOpponentEffects);
    DestroyRing(_instantiatedImpactEffects);
    Log::Info("Destroying ProjectileBase: {}", Object().Name());
}

// Common end of both kinds of hit. The ownership test comes first, so a copy asks for no damage,
// and health is read only after RequestDamage has succeeded and filled it in.
void NormalProjectile::Hit(Collider& target, Vector3 direction, float force) {
    Character::HealthSystem* health = nullptr;
    if (IsProjectileOwner && RequestDamage(target, direction, force, WeaponType::Pistol, &health) && Spawner) {
        // The host applies its own request at once; a client counts a hit that is lethal by the health it
        // sees, once that death arrives.
        if (Spawner->IsServer()) {
            if (health->NetworkIsDead()) Spawner->TriggerOnTargetKilled();
        } else if (!health->NetworkIsDead() && health->NetworkCurrentHealth() <= ProjectileDamage) {
            // With 25 damage, a target seen at 20 health is expected to die, while one at 30 is
            // not.
            Spawner->ExpectKill(*health);
        }
    }
    // Reached on every path, so hits on scenery and hits by copies end the flight too.
    Release();
}

// An immediate hit passes on no surface normal, so it pushes with neither direction nor force.
void NormalProjectile::OnImmediateCollision(Collider& first) { Hit(first, Vector3(0, 0, 0), 0); }

void NormalProjectile::OnCollision(const RayHit& hit) { Hit(*hit.collider, -hit.normal, projectileForce); }

void NormalProjectile::CheckObjectIsInsideCameraView() {
    // DetectCollision has just moved LastPosition to the current place, so this is the straight
    // distance flown. The return keeps the camera test from releasing the projectile again.
    if (Math::Length(LastPosition - InitialPositionOfProjectile) > moveDistance) {
        Release();
        return;
    }
    // Only a player's own shots end on leaving the view; a turret's shots and the copies on other
    // peers are bounded by distance alone.
    if (!IsProjectileOwner || !OwnerCharacterBasic ||
        OwnerCharacterBasic->characterType != Character::CharacterType::Player || !CameraMain)
        return;
    const Vector3 view = CameraMain->WorldToViewportPoint(Object().Position());
    if (view.x < 0 || view.x > 1 || view.y < 0 || view.y > 1 || view.z < 0) Release();
}

void NormalProjectile::SpawnImpactEffect(Vector3 position, Quaternion rotation, bool isCharacterHit) {
    // Template, ring and index are chosen by the same flag and must stay matched, since each ring
    // was filled from its own template and advances on its own.
    const Template& effect = isCharacterHit ? impactOnOpponentEffectTemplate : impactEffectTemplate;
    auto& ring = isCharacterHit ? _instantiatedImpactOnOpponentEffects : _instantiatedImpactEffects;
    int& index = isCharacterHit ? _impactOnOpponentEffectIndex : _impactEffectIndex;
    if (!effect) return;
    if (ring.empty()) {
        Log::Warning("No instantiated impact effects available.");
        return;
    }
    Place(ring, index, position, rotation);
}

// The explosive shot.

void ExplodingProjectile::Initialize(const Character::WeaponModeConfig& config, Spawners::ProjectileSpawner& spawner,
                                     Pool& pool) {
    ProjectileBase::Initialize(config, spawner, config.projectileDamage);
    _explodingProjectilePool = &pool;
}

void ExplodingProjectile::Release() {
    if (Spawner && _explodingProjectilePool)
        _explodingProjectilePool->Release(Ref<ExplodingProjectile>(this));
    else
        Destroy(Object());
}

void ExplodingProjectile::OnCreate() { _instantiatedImpactEffects = MakeRing(explosionEffectTemplate); }

void ExplodingProjectile::OnDestroy() {
    DestroyRing(_instantiatedImpactEffects);
    Log::Info("Destroying ProjectileBase: {}", Object().Name());
}

// Each collider found that carries health gets the full damage, whatever its distance from the
// centre. A copy skips the damage but still raises the explosion, which gives its peer the sound,
// and then ends.
void ExplodingProjectile::Burst(Vector3 centre, Vector3 direction, float force, WeaponType type) {
    if (IsProjectileOwner) {
        const int count = Physics::OverlapSphere(centre, explosionRadius, _collisionResults, CollisionLayerMask);
        for (int i = 0; i < count; ++i)
            RequestDamage(*_collisionResults[static_cast<std::size_t>(i)], direction, force, type);
    }
    if (Spawner) Spawner->TriggerOnProjectileExploded();
    Release();
}

void ExplodingProjectile::OnImmediateCollision(Collider& first) {
    // Only the collider is handed over here, not a point of contact, so the burst is centred on
    // the object's position.
    Burst(first.Object().Position(), Vector3(0, 0, 0), 0, WeaponType::Pistol);
}

void ExplodingProjectile::OnCollision(const RayHit& hit) {
    Burst(hit.point, -hit.normal, projectileForce, WeaponType::Explosive);
}

// Distance is the only limit for this kind, and reaching it ends the flight without a burst.
void ExplodingProjectile::CheckObjectIsInsideCameraView() {
    if (Math::Length(LastPosition - InitialPositionOfProjectile) > moveDistance) Release();
}

// The character flag is ignored, as one explosion effect serves both cases. DetectCollision is the
// caller, so a hit found on activation shows no effect from this ring.
void ExplodingProjectile::SpawnImpactEffect(Vector3 position, Quaternion rotation, bool) {
    if (!explosionEffectTemplate || _instantiatedImpactEffects.empty()) return;
    Place(_instantiatedImpactEffects, _impactEffectIndex, position, rotation);
}

}  // namespace Pooling::Projectiles
