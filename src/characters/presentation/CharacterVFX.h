#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"

class AudioSource;

namespace Pooling::Spawners {
class ProjectileSpawner;
}

namespace Character {

class CharacterBasic;
class CharacterAbilityPoints;
class HealthSystem;
class WeaponSelector;
struct WeaponModeConfig;

/// Switches a material's emission: the keyword on or off, then the colour with all four components times
/// the intensity.
void SetEmission(Material& material, bool enabled, Color color, float intensity);

/// What a humanoid character shows and sounds on this device from events every peer hears: glows and
/// flashes on the body and the gun, a grey body while dead, dash trails and sound, the muzzle flash, and
/// for this device's own player the screen's pulses.
class CharacterVFX : public Component {
public:
    /// The material colour that emission writes.
    static const std::string EmissionColor;
    static constexpr Color DashColor{1, 0.92156863f, 0.015686275f, 1};
    static constexpr Color DeadColor{0.5f, 0.5f, 0.5f, 1};

    Ref<SkinnedMeshRenderer> characterSkinnedMeshRenderer;
    Ref<MeshRenderer> pistolMeshRenderer;
    std::vector<Ref<TrailRenderer>> dashTrailRenderers;

    const std::vector<std::shared_ptr<Material>>& CharacterMaterials() const { return _characterMaterials; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    void OnDashStart();
    void OnDashEnd();
    void OnDamaged();
    void OnDeath();
    void OnRevive();
    void OnWeaponSwitched(const WeaponModeConfig& config);
    void OnProjectileSpawned();
    void OnSpecialAttackProjectileSpawned();

    void SetupPostProcessing();
    void SetBodyEmission(bool enabled, Color color, float intensity);
    void SetBodyColor(Color color);
    void DamageFlash();
    void SetDashTrails(bool emitting);
    void WeaponGlow();
    void WeaponEmissionOff();
    /// Takes the parameter to `target` in `legDuration`, then back to 0 in as long.
    void Pulse(VolumeParameter<float>* parameter, float target, float legDuration);

    Ref<CharacterBasic> _characterBasic;
    Ref<AudioSource> _audioSource;
    Ref<HealthSystem> _healthSystem;
    Ref<WeaponSelector> _weaponSelector;
    Ref<Pooling::Spawners::ProjectileSpawner> _projectileSpawner;
    Ref<CharacterAbilityPoints> _abilityPoints;
    std::vector<std::shared_ptr<Material>> _characterMaterials;

    Ref<PostProcessVolume> _postProcessVolume;
    /// Kept so that the effects below outlive a volume that goes first.
    std::shared_ptr<PostProcessProfile> _profile;
    Bloom* _bloom = nullptr;
    ChromaticAberration* _chromaticAberration = nullptr;
    LensDistortion* _lensDistortion = nullptr;
    Vignette* _vignette = nullptr;
};

/// A simple character's look: a short white flash at each change of its health, and a dash look that its
/// animations may switch.
class CharacterVFXNonHumanoid : public Component {
public:
    Ref<HealthSystem> healthSystem;
    Ref<MeshRenderer> meshRenderer;
    std::vector<Ref<TrailRenderer>> dashTrailRenderers;

    void EnableDashTrailRenderer();
    void DisableDashTrailRenderer();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Flash();
    Routine FlashRoutine();
    Material* BodyMaterial() const;
};

}  // namespace Character
