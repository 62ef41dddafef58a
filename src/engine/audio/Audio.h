#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Tracked.h"
#include "engine/scene/Component.h"

/// A sound in memory: mono 16-bit samples at a sample rate, as the output plays them.
struct AudioClip {
    /// The sample of a value of 1.
    static constexpr float FullScale = 32767;
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    /// Sets the samples from values from -1 to 1; what lies beyond is clipped.
    void SetSamples(std::span<const float> values);
    float Length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }
};

class AudioSource;

/// The running device's sound output. Until an output is opened every source still keeps its state (what it
/// plays, for how long), silently; so does the game when the machine has no sound card.
class AudioSystem : public Tracked {
public:
    AudioSystem();
    ~AudioSystem() override;
    static AudioSystem& Current();

    /// Opens the machine's default output; without one it logs one warning and stays silent.
    bool OpenDevice();
    /// Opens an output that mixes only when asked, for tests: stereo float samples at `sampleRate`.
    bool OpenLoopback(int sampleRate = 44100);
    bool HasOutput() const { return device_ != nullptr; }
    /// Mixes the next `frames` frames of a loopback output, two samples a frame.
    std::vector<float> RenderSamples(int frames);

    /// The output's source and buffer handles, for the sources.
    unsigned NewVoice();
    void FreeVoice(unsigned voice);
    unsigned BufferOf(const std::shared_ptr<AudioClip>& clip);
    void MakeCurrent() const;

private:
    void Update();
    void Close();

    void* device_ = nullptr;
    void* context_ = nullptr;
    bool loopback_ = false;
    struct Buffer {
        unsigned id = 0;
        std::weak_ptr<AudioClip> clip;
    };
    std::map<const AudioClip*, Buffer> buffers_;
};

/// Plays clips from its object: one clip at a time that it may loop, and any number of one-shots over it.
/// Spatial blend 0 plays it flat, 1 from the object's place, heard from the audio listener.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0;

    void Play();
    void Stop();
    bool IsPlaying() const;
    /// Plays the clip once at volume × `volumeScale` over what the source plays; scales above 1 play louder.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    /// One-shots started and not yet over, with or without an output.
    int PlayingOneShots() const;
    /// Plays the clip once at that world point, on a temporary object that ends with the clip.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume = 1);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnLateFrame() override;

private:
    void Apply();
    unsigned voice_ = 0;
    double startedAt_ = -1;
    std::vector<double> oneShotEnds_;
    std::vector<unsigned> oneShotVoices_;
};

/// Where sounds are heard from: the first enabled listener.
class AudioListener : public Component {};
