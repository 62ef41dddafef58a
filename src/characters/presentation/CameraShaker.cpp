/*
 * Turns a character's gunfire into camera shake by tweening two gains of the camera's noise.
 * OnCreate finds the noise, SetMainCharacterBasic subscribes to the character's gun, and from then
 * on its events end in ShakeCamera. OnDestroy takes the handlers off again.
 */
#include "characters/presentation/CameraShaker.h"

#include "characters/hub/CharacterBasic.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace General {

void CameraShaker::OnCreate() {
    _perlinNoise = GetComponent<CameraNoise>();
    if (!_perlinNoise) Log::Error("[CameraShaker] {} has no camera noise to shake.", Object().Name());
}

Character::CharacterBasic* CameraShaker::MainCharacterBasic() const {
    if (!_mainCharacterBasic) Log::Error("[CameraShaker] No main character is set on {}.", Object().Name());
    return _mainCharacterBasic.Get();
}

void CameraShaker::SetMainCharacterBasic(Character::CharacterBasic* character) {
    // A live character is not replaced, because the handlers on its gun would stay subscribed
    // beside the new ones.
    if (_mainCharacterBasic || !character) return;
    _mainCharacterBasic = character;
    if (auto* gun = character->ProjectileSpawner()) {
        gun->OnProjectileSpawned.Add(this, &CameraShaker::LightCameraShake);
        gun->OnProjectileExploded.Add(this, &CameraShaker::ExplosionCameraShake);
    }
}

void CameraShaker::OnDestroy() {
    if (!_mainCharacterBasic || !_mainCharacterBasic->projectileSpawner) return;
    _mainCharacterBasic->projectileSpawner->OnProjectileSpawned.RemoveAll(this);
    _mainCharacterBasic->projectileSpawner->OnProjectileExploded.RemoveAll(this);
}

void CameraShaker::ShakeCamera(float amplitude, float frequency, float duration) {
    if (!_perlinNoise) return;
    CameraNoise* noise = _perlinNoise;
    const float half = duration / 2;
    // The inner lambdas run after this call has returned, so they copy the noise pointer and the
    // field instead of referring to locals.
    auto gain = [&](float CameraNoise::*field, float peak) {
        auto get = [noise, field] { return noise->*field; };
        auto set = [noise, field](float v) { noise->*field = v; };
        // Half the time goes up and half down: the light shake reaches 0.4 after 0.05 s and is
        // back at 0 after 0.1 s.
        Tween::Sequence(this)
            .Append(Tween::To(this, get, set, peak, half).SetEase(Ease::OutQuad))
            .Append(Tween::To(this, get, set, 0, half).SetStart(peak).SetEase(Ease::InQuad));
    };
    gain(&CameraNoise::amplitudeGain, amplitude);
    gain(&CameraNoise::frequencyGain, frequency);
}

}  // namespace General
