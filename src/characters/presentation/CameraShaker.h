#pragma once

#include "engine/base/Ref.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Component.h"

namespace Character {
class CharacterBasic;
}

namespace General {

/// Shakes its follow camera through the camera's noise: lightly at each shot of its character, harder when
/// that character's explosive shot bursts.
class CameraShaker : public Component {
public:
    float lightShakeAmplitude = 0.4f;
    float lightShakeFrequency = 5;
    float lightShakeDuration = 0.1f;
    float strongShakeAmplitude = 3;
    float strongShakeFrequency = 1.25f;
    float strongShakeDuration = 0.1f;
    float explosionShakeAmplitude = 1.5f;
    float explosionShakeFrequency = 1;
    float explosionShakeDuration = 0.5f;

    Character::CharacterBasic* MainCharacterBasic() const;
    /// Takes effect only while no live character is set.
    void SetMainCharacterBasic(Character::CharacterBasic* character);

    void LightCameraShake() { ShakeCamera(lightShakeAmplitude, lightShakeFrequency, lightShakeDuration); }
    void StrongCameraShake() { ShakeCamera(strongShakeAmplitude, strongShakeFrequency, strongShakeDuration); }
    void ExplosionCameraShake() {
        ShakeCamera(explosionShakeAmplitude, explosionShakeFrequency, explosionShakeDuration);
    }
    void ShakeCamera(float amplitude, float frequency, float duration);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Character::CharacterBasic> _mainCharacterBasic;
    CameraNoise* _perlinNoise = nullptr;
};

}  // namespace General
