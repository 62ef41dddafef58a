#pragma once

#include <cstdint>

#include "characters/weapons/WeaponType.h"
#include "engine/base/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Scene.h"

namespace Character {

/// The tuning of one weapon mode, as edited in a character's weapon selector.
struct WeaponModeConfig {
    WeaponType weaponType = WeaponType::Pistol;
    Template projectileTemplate;
    float fireRatePerSecond = 1.0f;
    std::int32_t projectileDamage = 10;
    std::int32_t projectileSpeed = 20;
    LayerMask collisionLayerMask = 0;
    Ref<Light> muzzleLight;
    Ref<ParticleSystem> muzzleFlare;
};

}  // namespace Character
