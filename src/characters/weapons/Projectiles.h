/*
 * The shared part of a shot sits in an abstract base, which leaves release, the camera test, the
 * reaction to a hit and the impact effects to two subclasses. Each subclass has a pool of its own
 * type, so its public Initialize takes that pool besides the configuration and spawner. Effect
 * objects are kept in lists that fit the base's static ring helpers, each list with its own index.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "characters/weapons/WeaponModeConfig.h"
#include "engine/base/ObjectPool.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace Character {
class CharacterBasic;
class HealthSystem;
}  // namespace Character
namespace Pooling::Spawners {
class ProjectileSpawner;
}

namespace Pooling::Projectiles {

/// A pooled bullet of one peer. Every peer flies its own copy of a shot; only the copy of the peer that
/// fired turns hits into damage requests and bookkeeping.
class ProjectileBase : public Component {
public:
    // Initializers run when the object is constructed, not when the pool hands it out again, so
    // values that belong to one shot have to be set anew for each flight.
    float projectileForce = 0;
    float moveDistance = 50;

    LayerMask CollisionLayerMask = 0;
    Vector3 InitialPositionOfProjectile{0, 0, 0};
    Vector3 LastPosition{0, 0, 0};
    // False by default, so a copy does no damage bookkeeping until it is marked as the shooter's.
    bool IsProjectileOwner = false;
    std::int32_t ProjectileDamage = 0;
    Ref<Character::CharacterBasic> OwnerCharacterBasic;
    Ref<Spawners::ProjectileSpawner> Spawner;
    std::int32_t Speed = 0;

    /// Returns the projectile to the pool it came from.
    virtual void Release() = 0;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void CheckImmediateCollision();
    virtual void DetectCollision();
    virtual void CheckObjectIsInsideCameraView() = 0;
    // Gets a bare collider, not the RayHit that OnCollision gets, so an override has to find the
    // place and direction of the impact by other means.
    virtual void OnImmediateCollision(Collider& first) = 0;
    virtual void OnCollision(const RayHit& hit) = 0;
    virtual void SpawnImpactEffect(Vector3 position, Quaternion rotation, bool isCharacterHit) = 0;

    /// Asks the host to damage the character hit, and tells the spawner; false when it is no character.
    bool RequestDamage(Collider& target, Vector3 direction, float force, Character::WeaponType type,
                       Character::HealthSystem** health = nullptr);
    // Damage is a separate argument although the configuration has one too, so the caller decides
    // the number. The subclasses' own Initialize hides this overload; they must call it as
    // ProjectileBase::Initialize.
    void Initialize(const Character::WeaponModeConfig& config, Spawners::ProjectileSpawner& spawner,
                    std::int32_t damage);
    static std::vector<Ref<SceneObject>> MakeRing(const Template& effect);
    // Static, so the position in the ring lives with the caller: index is taken by reference and
    // must stay paired with the same ring.
    static void Place(std::vector<Ref<SceneObject>>& ring, int& index, Vector3 position, Quaternion rotation);
    static void DestroyRing(std::vector<Ref<SceneObject>>& ring);

    float _tempProjectileForce = 0;
    bool _forceKept = false;
    int _environmentLayer = -1;
    int _playerOnlyCollisionLayer = -1;
    Camera* CameraMain = nullptr;
};

/// The pistol and automatic shot: hits one target.
class NormalProjectile : public ProjectileBase {
public:
    using Pool = ObjectPool<Ref<NormalProjectile>>;

    Template impactOnOpponentEffectTemplate;
    Template impactEffectTemplate;

    void Initialize(const Character::WeaponModeConfig& config, Spawners::ProjectileSpawner& spawner, Pool& pool);
    void Release() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void CheckObjectIsInsideCameraView() override;
    void OnImmediateCollision(Collider& first) override;
    void OnCollision(const RayHit& hit) override;
    void SpawnImpactEffect(Vector3 position, Quaternion rotation, bool isCharacterHit) override;

private:
    void Hit(Collider& target, Vector3 direction, float force);

    std::vector<Ref<SceneObject>> _instantiatedImpactOnOpponentEffects;
    std::vector<Ref<SceneObject>> _instantiatedImpactEffects;
    int _impactOnOpponentEffectIndex = 0;
    int _impactEffectIndex = 0;
    // Null until a pool is supplied, so Initialize has to come before Release.
    Pool* _normalProjectilePool = nullptr;
};

/// The special-attack shot: damages everything within its radius.
class ExplodingProjectile : public ProjectileBase {
public:
    using Pool = ObjectPool<Ref<ExplodingProjectile>>;

    Template explosionEffectTemplate;
    float explosionRadius = 3;

    void Initialize(const Character::WeaponModeConfig& config, Spawners::ProjectileSpawner& spawner, Pool& pool);
    void Release() override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void CheckObjectIsInsideCameraView() override;
    void OnImmediateCollision(Collider& first) override;
    void OnCollision(const RayHit& hit) override;
    void SpawnImpactEffect(Vector3 position, Quaternion rotation, bool isCharacterHit) override;

private:
    void Burst(Vector3 centre, Vector3 direction, float force, Character::WeaponType type);

    std::vector<Ref<SceneObject>> _instantiatedImpactEffects;
    int _impactEffectIndex = 0;
    // Holds at most 128 colliders per query, inside the object itself: 1 KiB for each projectile
    // with 64-bit pointers. The entries don't keep their colliders alive.
    std::array<Collider*, 128> _collisionResults{};
    Pool* _explodingProjectilePool = nullptr;
};

}  // namespace Pooling::Projectiles
