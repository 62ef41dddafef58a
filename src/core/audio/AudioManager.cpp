/*
 * Plays music and effects by sound type. OnCreate turns the authored list into a lookup, and every
 * play call goes through DrawClip, which picks a clip or logs why there is none. One-shot effects
 * then default to the effects source and looped music to the music source, unless the caller
 * passes its own. While enabled, the component also listens for scene loads to start the matching
 * track, so the lookup must be built before it is enabled.
 */
#include "core/audio/AudioManager.h"

#include <stdexcept>

#include "engine/base/Instance.h"
#include "engine/base/Log.h"

namespace Managers {

std::string ToString(SoundType type) {
    switch (type) {
        case SoundType::Gravel: return "Gravel";
        case SoundType::Metal: return "Metal";
        case SoundType::Rock: return "Rock";
        case SoundType::Wood: return "Wood";
        case SoundType::Explosion: return "Explosion";
        case SoundType::Body: return "Body";
        case SoundType::Flesh: return "Flesh";
        case SoundType::PistolShot: return "PistolShot";
        case SoundType::SmgShot: return "SmgShot";
        case SoundType::SpecialWeaponShot: return "SpecialWeaponShot";
        case SoundType::PistolCylinderSpin: return "PistolCylinderSpin";
        case SoundType::SmgCock: return "SmgCock";
        case SoundType::Dash: return "Dash";
        case SoundType::ButtonClick: return "ButtonClick";
        case SoundType::MainMenuMusic: return "MainMenuMusic";
        case SoundType::Level1Music: return "Level1Music";
        case SoundType::PlayerHurt: return "PlayerHurt";
        case SoundType::PlayerDeath: return "PlayerDeath";
        case SoundType::PlayerCough: return "PlayerCough";
        case SoundType::Defeat: return "Defeat";
    }
    // Reached only by a value without a case: 5, which lies in a gap of the numbering, gives "5".
    return std::to_string(static_cast<std::int32_t>(type));
}

std::shared_ptr<AudioClip> SoundData::GetRandomClip() const {
    if (clips.empty()) return nullptr;
    // The upper bound has to be exclusive: with 3 clips the index may be 0, 1 or 2. The check
    // above keeps an empty list from being indexed.
    return clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}

Ref<AudioManager> AudioManager::Instance() { return InstanceSlot<AudioManager>(); }

void AudioManager::OnCreate() {
    auto& instance = InstanceSlot<AudioManager>();
    // The first instance takes the slot and survives scene loads. A later one destroys its own
    // object and leaves the slot as it was.
    if (instance && instance != this) {
        Destroy(Object());
    } else {
        instance = this;
        Application::Current().KeepAcrossLoads(Object());
    }
    BuildCatalogue();  // a copy on its way out builds and checks its own as well
}

// Rebuilds the lookup from scratch. Entries are shared with `soundData`, so clips added to an
// asset later are still drawn, but a new asset or a changed type needs another build.
void AudioManager::BuildCatalogue() {
    _soundLookup.clear();
    if (soundData.empty()) {
        Log::Warning("AudioManager: No sound data assigned!");
        return;
    }
    for (const auto& data : soundData) {
        if (!data) {
            Log::Warning("AudioManager: Null sound data found!");
            continue;
        }
        // The first entry of a type wins; the clips of a later one are not merged in.
        if (_soundLookup.count(data->SoundType())) {
            Log::Warning("AudioManager: Duplicate sound type '{}' found. Skipping.", ToString(data->SoundType()));
            continue;
        }
        _soundLookup[data->SoundType()] = data;
    }
}

void AudioManager::OnEnable() {
    Application& app = Application::Current();
    app.OnSceneLoaded.Add(this, &AudioManager::OnSceneLoaded);
    // The subscription hears only later loads, so the scene already active is handled here by a
    // direct call.
    OnSceneLoaded(app.ActiveScene(), LoadSceneMode::Single);
}

void AudioManager::OnDisable() { Application::Current().OnSceneLoaded.Remove(this, &AudioManager::OnSceneLoaded); }

// Returns nullptr after a warning when the catalogue is empty, the type is unknown or its entry
// holds no clips. Callers therefore just stop on null without logging again.
std::shared_ptr<AudioClip> AudioManager::DrawClip(SoundType type) {
    if (_soundLookup.empty()) {
        Log::Warning("AudioManager: Sound dictionary is empty!");
        return nullptr;
    }
    auto found = _soundLookup.find(type);
    if (found == _soundLookup.end()) {
        Log::Warning("AudioManager: Sound type '{}' not found!", ToString(type));
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip = found->second->GetRandomClip();
    if (!clip) {
        Log::Warning("AudioManager: No clips assigned for sound type '{}'!", ToString(type));
        return nullptr;
    }
    return clip;
}

void AudioManager::PlaySfx(SoundType type, AudioSource* customSource, float volume) {
    std::shared_ptr<AudioClip> clip = DrawClip(type);
    if (!clip) return;
    // The caller's source takes precedence; the shared one may be unset, which is why the result
    // is checked.
    AudioSource* target = customSource ? customSource : sfxSource.Get();
    if (!target) {
        Log::Error("AudioManager: No SFX audio source available!");
        return;
    }
    target->PlayOneShot(clip, volume);
}

void AudioManager::PlaySound(SoundType type, bool loop, AudioSource* customSource) {
    std::shared_ptr<AudioClip> clip = DrawClip(type);
    if (!clip) return;
    AudioSource* target = customSource ? customSource : musicSource.Get();
    if (!target) {
        Log::Error("AudioManager: No audio source available!");
        return;
    }
    // Replaces the source's clip and loop flag, so two sounds started this way on one source
    // cannot overlap. Effects that must overlap go through PlaySfx.
    target->clip = clip;
    target->loop = loop;
    target->Play();
}

// Needs neither shared source, so it works when both are unset.
void AudioManager::PlaySfxAtPosition(SoundType type, Vector3 position, float volume) {
    if (std::shared_ptr<AudioClip> clip = DrawClip(type)) AudioSource::PlayClipAtPoint(clip, position, volume);
}

void AudioManager::StopSound(AudioSource* customSource) {
    AudioSource* target = customSource ? customSource : musicSource.Get();
    if (target && target->IsPlaying()) target->Stop();
}

// Reaches the two shared sources only; sounds on a caller's own source or played at a position
// carry on.
void AudioManager::StopAllSounds() {
    if (musicSource) musicSource->Stop();
    if (sfxSource) sfxSource->Stop();
}

void AudioManager::SetMusicVolume(float volume) {
    // Clamped to 0..1, so 1.4 is stored as 1. Without a source the value is dropped, not kept for
    // later.
    if (musicSource) musicSource->volume = Math::Clamp01(volume);
}

void AudioManager::SetSfxVolume(float volume) {
    if (sfxSource) sfxSource->volume = Math::Clamp01(volume);
}

void AudioManager::PlayClickSound() { PlaySfx(SoundType::ButtonClick, nullptr, 1); }

void AudioManager::OnSceneLoaded(Scene& scene, LoadSceneMode) {
    Log::Info("Scene Loaded: {}", scene.Name());
    SoundType music;
    if (scene.Name() == "Main Menu")
        music = SoundType::MainMenuMusic;
    else if (scene.Name() == "Level 1")
        music = SoundType::Level1Music;
    else
        throw std::out_of_range("No music is defined for the scene '" + scene.Name() + "'");
    // Starts the track from its beginning on the music source, even when the same scene is loaded
    // again.
    PlaySound(music, true, nullptr);
}

}  // namespace Managers
