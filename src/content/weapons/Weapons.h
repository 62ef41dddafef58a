#pragma once

#include <vector>

#include "characters/weapons/WeaponModeConfig.h"
#include "engine/scene/Scene.h"

/// The guns' shots: bullets, the special attack's shell, their impacts and the muzzle effects.
namespace Content::Weapons {

/// The pistol's and the automatic mode's bullet; both modes share it, and so its pool.
const Template& Bullet();
/// The special attack's shell, which bursts.
const Template& Shell();
/// Sparks where a bullet strikes a surface, and where it strikes a character.
const Template& Impact();
const Template& ImpactOnOpponent();
/// Fire and smoke of a burst shell or an exploding character.
const Template& Explosion();

/// The muzzle effects a character's gun carries.
struct Muzzle {
    Ref<Light> light;
    Ref<ParticleSystem> flare;
    Ref<ParticleSystem> bigFlare;
};
/// Builds them on the muzzle object: a light switched off until a shot, and the flares.
Muzzle MuzzleEffects(SceneObject& muzzle);

/// The three modes, pistol first: `Pistol` and `Smg` differ only in their rate of fire.
std::vector<Character::WeaponModeConfig> PlayerWeaponModes(const Muzzle& muzzle, LayerMask hits);
/// The single mode of a character that strikes by hand; its selector keeps it for the attack points.
std::vector<Character::WeaponModeConfig> MeleeWeaponModes(LayerMask hits);

inline constexpr int ShotDamage = 10;
inline constexpr int ShotSpeed = 30;
inline constexpr int ShellDamage = 50;
inline constexpr float ShellRadius = 3.5f;

}  // namespace Content::Weapons
