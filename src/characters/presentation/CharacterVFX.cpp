/*
 * Turns gameplay events into short visual changes that undo themselves, mostly through tweens and
 * delayed calls. For humanoids, OnCreate resolves the sibling components, OnEnable subscribes to
 * them, and the handlers write material emission, trails, muzzle effects and post-processing
 * values. The screen effects are resolved on the first frame and stay null except for the owner's
 * player, so the shared pulse helper skips them elsewhere. Simple characters use a separate
 * component with a restartable routine in place of tweens.
 */
#include "characters/presentation/CharacterVFX.h"

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterAbilityPoints.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "characters/weapons/WeaponSelector.h"
#include "core/audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace Character {

namespace {
constexpr float FlashSeconds = 0.07f;
constexpr Color White = Color::White();
constexpr Color Black = Color::Black();
}  // namespace

const std::string CharacterVFX::EmissionColor = "_EmissionColor";

void SetEmission(Material& material, bool enabled, Color color, float intensity) {
    if (enabled)
        material.EnableKeyword("_EMISSION");
    else
        material.DisableKeyword("_EMISSION");
    // The colour is written when switching off too, so black at intensity 0 leaves no old glow for
    // the next time the keyword is on. Alpha is scaled as well: DashColor at intensity 5 becomes
    // about (5, 4.61, 0.078, 5).
    material.SetColor(CharacterVFX::EmissionColor, color * intensity);
}

void CharacterVFX::OnCreate() {
    if (characterSkinnedMeshRenderer) {
        // Called for its effect on the renderer, not its result, before sharedMaterial goes into
        // the list that body colour and emission write to; keep this order.
        characterSkinnedMeshRenderer->Material();
        _characterMaterials.push_back(characterSkinnedMeshRenderer->sharedMaterial);
    } else {
        Log::Error("Character SkinnedMeshRenderer is not assigned in CharacterVFX.");
    }
    _characterBasic = GetComponent<CharacterBasic>();
    if (!_characterBasic) Log::Error("Character component is missing.");
    _audioSource = GetComponent<AudioSource>();
    if (!_audioSource) Log::Error("AudioSource component is missing.");
    // A missing part is logged below but does not stop the setup: the handlers test their
    // references, so a character without a gun or selector still shows the rest.
    if (_characterBasic) {
        _healthSystem = _characterBasic->HealthSystem();
        _projectileSpawner = _characterBasic->ProjectileSpawner();
        _weaponSelector = _characterBasic->WeaponSelector();
        _abilityPoints = _characterBasic->CharacterAbilityPoints();
    }
    if (!_healthSystem) Log::Error("HealthSystem component is missing.");
    if (!_weaponSelector) Log::Error("WeaponSelector component is missing.");
    if (!_projectileSpawner) Log::Error("ProjectileSpawner component is missing.");

    // Puts the look into a known state: trails off and gun dark, then one flash whose delayed end
    // leaves the body's emission off.
    SetDashTrails(false);
    WeaponEmissionOff();
    DamageFlash();
}

// Depends on the references OnCreate resolved. Each handler added here is removed in OnDisable, so
// switching the component off and on does not make it react twice; keep the two lists in step.
void CharacterVFX::OnEnable() {
    if (_characterBasic) {
        _characterBasic->OnDashStart.Add(this, &CharacterVFX::OnDashStart);
        _characterBasic->OnDashEnd.Add(this, &CharacterVFX::OnDashEnd);
    }
    if (_healthSystem) {
        _healthSystem->OnDamaged.Add(this, &CharacterVFX::OnDamaged);
        _healthSystem->OnDeath.Add(this, &CharacterVFX::OnDeath);
        _healthSystem->OnRevive.Add(this, &CharacterVFX::OnRevive);
    }
    if (_weaponSelector) _weaponSelector->OnWeaponSwitched.Add(this, &CharacterVFX::OnWeaponSwitched);
    if (_projectileSpawner) {
        _projectileSpawner->OnProjectileSpawned.Add(this, &CharacterVFX::OnProjectileSpawned);
        _projectileSpawner->OnSpecialAttackProjectileSpawned.Add(this, &CharacterVFX::OnSpecialAttackProjectileSpawned);
    }
}

void CharacterVFX::OnDisable() {
    if (_characterBasic) {
        _characterBasic->OnDashStart.Remove(this, &CharacterVFX::OnDashStart);
        _characterBasic->OnDashEnd.Remove(this, &CharacterVFX::OnDashEnd);
    }
    if (_healthSystem) {
        _healthSystem->OnDamaged.Remove(this, &CharacterVFX::OnDamaged);
        _healthSystem->OnDeath.Remove(this, &CharacterVFX::OnDeath);
        _healthSystem->OnRevive.Remove(this, &CharacterVFX::OnRevive);
    }
    if (_weaponSelector) _weaponSelector->OnWeaponSwitched.Remove(this, &CharacterVFX::OnWeaponSwitched);
    if (_projectileSpawner) {
        _projectileSpawner->OnProjectileSpawned.Remove(this, &CharacterVFX::OnProjectileSpawned);
        _projectileSpawner->OnSpecialAttackProjectileSpawned.Remove(this,
                                                                    &CharacterVFX::OnSpecialAttackProjectileSpawned);
    }
}

void CharacterVFX::OnFirstFrame() { SetupPostProcessing(); }

void CharacterVFX::SetupPostProcessing() {
    // Other peers' characters and non-players leave here with the effect pointers null, so damage
    // or a dash of theirs does not touch this screen.
    if (!_characterBasic || _characterBasic->characterType != CharacterType::Player || !_characterBasic->IsOwner())
        return;
    _postProcessVolume = FindObjectOfType<PostProcessVolume>();
    if (!_postProcessVolume) {
        Log::Error("PostProcess Volume is missing in the scene.");
        return;
    }
    _profile = _postProcessVolume->profile;
    // Finds one effect by its type. A missing one is logged and stays null, which disables just
    // the pulses that use it.
    auto take = [this]<class T>(T*& effect, const char* name) {
        effect = _profile ? _profile->Resolve<T>() : nullptr;
        if (!effect) Log::Error("{} is missing in the PostProcess Volume.", name);
    };
    take(_chromaticAberration, "Chromatic Aberration");
    take(_bloom, "Bloom");
    take(_lensDistortion, "Lens Distortion");
    take(_vignette, "Vignette");

    // The three pulsed effects begin at 0, the value to which Pulse returns them. Bloom gets its
    // override flag alone and keeps the intensity set in the profile.
    if (_chromaticAberration) _chromaticAberration->intensity.Override(0);
    if (_lensDistortion) _lensDistortion->intensity.Override(0);
    if (_vignette) _vignette->intensity.Override(0);
    if (_bloom) _bloom->intensity.overrideState = true;
    // Red, because the vignette is pulsed when the player is damaged.
    if (_vignette) _vignette->color.Override(Color{1, 0, 0, 1});
}

void CharacterVFX::OnDashStart() {
    SetBodyEmission(true, DashColor, 5);
    SetDashTrails(true);
    if (auto audio = Managers::AudioManager::Instance())
        audio->PlaySfx(Managers::SoundType::Dash, _audioSource.Get(), 1);
    // Each leg takes the full DashDuration, so the pulse lasts twice that: 0.2 s would give 0.2 s
    // up and 0.2 s down. Without ability points both legs take no time.
    const float leg = _abilityPoints ? _abilityPoints->DashDuration() : 0;
    Pulse(_chromaticAberration ? &_chromaticAberration->intensity : nullptr, 1, leg);
    Pulse(_lensDistortion ? &_lensDistortion->intensity : nullptr, -0.4f, leg);
}

void CharacterVFX::OnDashEnd() {
    SetBodyEmission(false, Black, 0);
    SetDashTrails(false);
}

void CharacterVFX::OnDamaged() {
    DamageFlash();
    // Up to 0.6 and back to 0 in 0.2 s altogether.
    Pulse(_vignette ? &_vignette->intensity : nullptr, 0.6f, 0.1f);
}

// The grey has no timer; it stays until OnRevive paints the body white.
void CharacterVFX::OnDeath() { SetBodyColor(DeadColor); }

void CharacterVFX::OnRevive() {
    SetBodyColor(White);
    SetBodyEmission(true, White, 5);
    // The glow lasts as long as the health system's invincibility, so the player can see when it
    // runs out.
    const float glow = _healthSystem ? _healthSystem->InvincibilityDuration() : 0;
    Tween::DelayedCall(this, glow, [this] { SetBodyEmission(false, Black, 0); });
}

void CharacterVFX::OnWeaponSwitched(const WeaponModeConfig& config) {
    // WeaponGlow leaves the emission on when its tween ends, so a switch to another weapon type
    // has to turn it off here.
    if (config.weaponType == WeaponType::Smg)
        WeaponGlow();
    else
        WeaponEmissionOff();
}

void CharacterVFX::OnProjectileSpawned() {
    const WeaponModeConfig* config = _weaponSelector ? _weaponSelector->GetCurrentWeaponModeConfig() : nullptr;
    if (!config) return;
    if (config->muzzleFlare) config->muzzleFlare->Play();
    // The delayed call keeps this light rather than asking for the current weapon again. A weapon
    // switch within the 0.07 s therefore still turns off the light that was lit, and a light
    // destroyed meanwhile is skipped.
    if (Ref<Light> light = config->muzzleLight) {
        light->Object().SetActive(true);
        Tween::DelayedCall(this, FlashSeconds, [light] {
            if (light) light->Object().SetActive(false);
        });
    }
}

void CharacterVFX::OnSpecialAttackProjectileSpawned() {
    Pulse(_chromaticAberration ? &_chromaticAberration->intensity : nullptr, 1, 0.1f);
    // The sign is opposite to the dash's -0.4, so the picture bends the other way, and more
    // weakly.
    Pulse(_lensDistortion ? &_lensDistortion->intensity : nullptr, 0.1f, 0.1f);
}

void CharacterVFX::SetBodyEmission(bool enabled, Color color, float intensity) {
    for (auto& material : _characterMaterials) SetEmission(*material, enabled, color, intensity);
}

void CharacterVFX::SetBodyColor(Color color) {
    for (auto& material : _characterMaterials) material->SetColor(color);
}

void CharacterVFX::DamageFlash() {
    SetBodyEmission(true, White, 1);
    // The flash ends by switching emission off altogether; it does not restore what was there
    // before.
    Tween::DelayedCall(this, FlashSeconds, [this] { SetBodyEmission(false, Black, 0); });
}

void CharacterVFX::SetDashTrails(bool emitting) {
    for (auto& trail : dashTrailRenderers)
        if (trail) trail->emitting = emitting;
}

void CharacterVFX::WeaponEmissionOff() {
    if (pistolMeshRenderer) SetEmission(pistolMeshRenderer->Material(), false, Black, 0);
}

void CharacterVFX::WeaponGlow() {
    if (!pistolMeshRenderer) return;
    Material& material = pistolMeshRenderer->Material();
    material.EnableKeyword("_EMISSION");
    // This is DashColor times 8, for example 0.92156863 * 8 = 7.372549, and matches what the
    // setter below writes for 8, so the tween starts without a jump.
    material.SetColor(EmissionColor, Color{8, 7.372549f, 0.1254902f, 8});
    // The tween needs a number to read back, and the material holds just the resulting colour.
    // Both lambdas share this one, which lives as long as they do.
    auto intensity = std::make_shared<float>(8);
    Ref<MeshRenderer> renderer = pistolMeshRenderer;
    auto get = [intensity] { return *intensity; };
    auto set = [intensity, renderer](float i) {
        *intensity = i;
        // The renderer is tested at each step because it may be destroyed while the tween runs. At
        // the peak of 800 the colour is about (800, 737, 12.5, 800).
        if (renderer) renderer->Material().SetColor(EmissionColor, Color{i, 0.92156863f * i, 0.015686275f * i, i});
    };
    // A burst of 0.2 s that ends at 8 and not at 0, so the gun goes on glowing until the weapon
    // changes.
    Tween::Sequence(this)
        .Append(Tween::To(this, get, set, 800, 0.1f))
        .Append(Tween::To(this, get, set, 8, 0.1f).SetStart(800))
        .SetEase(Ease::Linear);
}

void CharacterVFX::Pulse(VolumeParameter<float>* parameter, float target, float legDuration) {
    // Null is the normal case for characters that do not drive this screen. Otherwise the lambdas
    // keep the raw pointer through both legs, which is why _profile must stay held.
    if (!parameter) return;
    auto get = [parameter] { return parameter->value; };
    auto set = [parameter](float v) { parameter->value = v; };
    Tween::Sequence(this)
        .Append(Tween::To(this, get, set, target, legDuration))
        .Append(Tween::To(this, get, set, 0, legDuration).SetStart(target))
        .SetEase(Ease::Linear);
}

void CharacterVFXNonHumanoid::OnCreate() {
    // Subscribed from creation to destruction, not per enable as in CharacterVFX.
    if (healthSystem) healthSystem->OnHealthChanged.Add(this, &CharacterVFXNonHumanoid::Flash);
}

void CharacterVFXNonHumanoid::OnDestroy() {
    if (healthSystem) healthSystem->OnHealthChanged.Remove(this, &CharacterVFXNonHumanoid::Flash);
}

Material* CharacterVFXNonHumanoid::BodyMaterial() const { return meshRenderer ? &meshRenderer->Material() : nullptr; }

void CharacterVFXNonHumanoid::Flash() {
    // Stopping the running flash first keeps its end from cutting the new one short: hit at 0 s
    // and again at 0.03 s, the glow ends at 0.08 s, not 0.05 s. It stops any other routine of this
    // component as well.
    StopAllRoutines();
    StartRoutine(FlashRoutine());
}

Routine CharacterVFXNonHumanoid::FlashRoutine() {
    if (Material* material = BodyMaterial()) SetEmission(*material, true, White, 5);
    co_await Wait::Seconds(0.05);
    // The material is fetched again because the renderer may have gone during the wait.
    if (Material* material = BodyMaterial()) SetEmission(*material, false, Color{0, 0, 0, 0}, 1);
}

// Nothing here ends this look by itself; it lasts until DisableDashTrailRenderer is called.
void CharacterVFXNonHumanoid::EnableDashTrailRenderer() {
    if (Material* material = BodyMaterial()) SetEmission(*material, true, CharacterVFX::DashColor, 5);
    for (auto& trail : dashTrailRenderers)
        if (trail) trail->emitting = true;
}

void CharacterVFXNonHumanoid::DisableDashTrailRenderer() {
    if (Material* material = BodyMaterial()) SetEmission(*material, false, Color{0, 0, 0, 0}, 1);
    for (auto& trail : dashTrailRenderers)
        if (trail) trail->emitting = false;
}

}  // namespace Character
