#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/audio/SoundData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Application.h"

namespace Managers {

/// The persistent sound service: plays each scene's looped music and one-shot effects drawn at random from the
/// catalogue's clips of a type.
class AudioManager : public Component {
public:
    static Ref<AudioManager> Instance();

    Ref<AudioSource> musicSource;
    Ref<AudioSource> sfxSource;
    std::vector<std::shared_ptr<SoundData>> soundData;

    /// Plays a clip of the type once at `volume` × the source's volume on `customSource`, else on the effects
    /// source, over whatever it plays.
    void PlaySfx(SoundType type, AudioSource* customSource = nullptr, float volume = 1);
    /// Makes a clip of the type `customSource`'s (else the music source's) clip and starts it from the beginning.
    void PlaySound(SoundType type, bool loop = false, AudioSource* customSource = nullptr);
    void PlaySfxAtPosition(SoundType type, Vector3 position, float volume = 1);
    void StopSound(AudioSource* customSource = nullptr);
    void StopAllSounds();
    void SetMusicVolume(float volume);
    void SetSfxVolume(float volume);
    void PlayClickSound();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildCatalogue();
    std::shared_ptr<AudioClip> DrawClip(SoundType type);
    void OnSceneLoaded(Scene& scene, LoadSceneMode mode);

    std::map<SoundType, std::shared_ptr<SoundData>> _soundLookup;
};

}  // namespace Managers
