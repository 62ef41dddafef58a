/*
 * Plays sounds through OpenAL. The system owns the output, its context and a buffer for each clip
 * played, while a source owns its voices and keeps its own start and end times, so that playing
 * state can be told without an output. Starting a clip takes a voice and a buffer from the system;
 * the late frame then carries changed settings to the main voice and drops finished one-shots.
 * OpenAL calls act on the current context, so MakeCurrent has to come before them.
 */
#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/Application.h"

namespace {

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
ALfloat Gain(float g) { return static_cast<ALfloat>(std::max(0.0f, g)); }

/// Runs `open` with standard error silenced: the sound libraries chatter there when no card exists.
template <class F>
auto Quietly(F&& open) {
    // Flushed before the switch, so that text already buffered still reaches the real standard
    // error; the flush after `open` sends what it left in the buffer to /dev/null.
    std::fflush(stderr);
    const int saved = dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
    auto result = open();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    if (null >= 0) close(null);
    return result;
}

/// The engine's axes are left-handed; OpenAL's are right-handed.
void SetVoicePosition(ALuint voice, Vector3 p) { alSource3f(voice, AL_POSITION, p.x, p.y, -p.z); }

}  // namespace

void AudioClip::SetSamples(std::span<const float> values) {
    samples.resize(values.size());
    // Values are cut toward zero after scaling: 0.5 gives 16383.5 and is stored as 16383, and -1
    // gives -32767, so -32768 does not occur.
    for (std::size_t i = 0; i < values.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::clamp(values[i], -1.0f, 1.0f) * FullScale);
}

AudioSystem::AudioSystem() { Application::Current().Phase(FramePhase::Draw).Add(this, &AudioSystem::Update); }

AudioSystem::~AudioSystem() { Close(); }

AudioSystem& AudioSystem::Current() { return Device::Current().Extension<AudioSystem>(); }

void AudioSystem::MakeCurrent() const {
    if (context_) alcMakeContextCurrent(Ctx(context_));
}

bool AudioSystem::OpenDevice() {
    Close();
    ALCdevice* device = Quietly([] { return alcOpenDevice(nullptr); });
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    // A device without a context is closed again; the members are set only when both exist, so a
    // failure leaves HasOutput false.
    if (!context) {
        if (device) alcCloseDevice(device);
        Log::Warning("No sound output was found: the game runs without sound");
        return false;
    }
    device_ = device;
    context_ = context;
    MakeCurrent();
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    return true;
}

bool AudioSystem::OpenLoopback(int sampleRate) {
    Close();
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return false;
    ALCdevice* device = open(nullptr);
    if (!device) return false;
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return false;
    }
    device_ = device;
    context_ = context;
    loopback_ = true;
    MakeCurrent();
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    return true;
}

std::vector<float> AudioSystem::RenderSamples(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
    if (!loopback_ || frames <= 0) return out;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(Dev(device_), "alcRenderSamplesSOFT"));
    MakeCurrent();
    if (render) render(Dev(device_), out.data(), frames);
    return out;
}

// The order counts: deleting buffers needs the context current, a context should not be current
// when it is destroyed, and OpenAL does not close a device that still has a context.
void AudioSystem::Close() {
    if (!context_) return;
    MakeCurrent();
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
    context_ = device_ = nullptr;
    loopback_ = false;
}

unsigned AudioSystem::NewVoice() {
    if (!context_) return 0;
    MakeCurrent();
    ALuint voice = 0;
    alGenSources(1, &voice);
    // OpenAL's own limit is 1, which would hold back one-shots scaled above full volume.
    alSourcef(voice, AL_MAX_GAIN, 16.0f);
    // With the linear model a voice is at full gain up to 2 units away and silent from 60 on: at
    // 31 units the gain is 1 - (31 - 2) / (60 - 2) = 0.5.
    alSourcef(voice, AL_REFERENCE_DISTANCE, 2.0f);
    alSourcef(voice, AL_MAX_DISTANCE, 60.0f);
    return voice;
}

void AudioSystem::FreeVoice(unsigned voice) {
    if (!context_ || !voice) return;
    MakeCurrent();
    alSourceStop(voice);
    alDeleteSources(1, &voice);
}

unsigned AudioSystem::BufferOf(const std::shared_ptr<AudioClip>& clip) {
    if (!context_ || !clip || clip->samples.empty()) return 0;
    Buffer& buffer = buffers_[clip.get()];
    // The map's key is an address, which a new clip can get once an old one is gone. An expired
    // weak pointer shows this, and the samples are then uploaded again under the same id. While a
    // clip lives its samples are uploaded once, so later changes to them are not heard.
    if (buffer.id && !buffer.clip.expired()) return buffer.id;
    MakeCurrent();
    if (!buffer.id) alGenBuffers(1, &buffer.id);
    buffer.clip = clip;
    alBufferData(buffer.id, AL_FORMAT_MONO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)), clip->sampleRate);
    return buffer.id;
}

void AudioSystem::Update() {
    if (!context_) return;
    MakeCurrent();
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
    if (AudioListener* listener = FindObjectOfType<AudioListener>()) {
        const SceneObject& o = listener->Object();
        const Vector3 p = o.Position(), f = o.Forward(), u = o.Up();
        alListener3f(AL_POSITION, p.x, p.y, -p.z);
        const ALfloat orientation[] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }
}

// Sources.

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    AudioSystem& system = AudioSystem::Current();
    system.FreeVoice(voice_);
    for (unsigned v : oneShotVoices_) system.FreeVoice(v);
    voice_ = 0;
    oneShotVoices_.clear();
}

void AudioSource::Apply() {
    if (!voice_) return;
    AudioSystem::Current().MakeCurrent();
    alSourcef(voice_, AL_GAIN, Gain(volume));
    alSourcef(voice_, AL_PITCH, std::clamp(pitch, 0.05f, 4.0f));
    alSourcei(voice_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // The blend is a switch here, not a mix: 0.5 still plays flat, 0.6 plays from the object's
    // place.
    const bool spatial = spatialBlend > 0.5f;
    // A flat sound is placed relative to the listener at distance 0, so it neither pans nor fades
    // as either moves.
    alSourcei(voice_, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    if (spatial)
        SetVoicePosition(voice_, Object().Position());
    else
        alSource3f(voice_, AL_POSITION, 0, 0, 0);
}

void AudioSource::Play() {
    AudioSystem& system = AudioSystem::Current();
    // Noted before the output is checked, so that IsPlaying can go by time when there is none.
    startedAt_ = Time::TimeSinceStart();
    if (!system.HasOutput()) return;
    if (!voice_) voice_ = system.NewVoice();
    system.MakeCurrent();
    // OpenAL refuses a new buffer on a voice that is playing or paused.
    alSourceStop(voice_);
    alSourcei(voice_, AL_BUFFER, static_cast<ALint>(system.BufferOf(clip)));
    Apply();
    if (clip) alSourcePlay(voice_);
}

void AudioSource::Stop() {
    startedAt_ = -1;
    oneShotEnds_.clear();
    AudioSystem& system = AudioSystem::Current();
    for (unsigned v : oneShotVoices_) system.FreeVoice(v);
    oneShotVoices_.clear();
    if (voice_ && system.HasOutput()) {
        system.MakeCurrent();
        alSourceStop(voice_);
    }
}

bool AudioSource::IsPlaying() const {
    if (startedAt_ < 0 || !clip) return false;
    AudioSystem& system = AudioSystem::Current();
    if (system.HasOutput() && voice_) {
        system.MakeCurrent();
        ALint state = 0;
        alGetSourcei(voice_, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    // Reckoned in scaled game time: a 2 second clip at pitch 0.5 lasts 4 seconds. The lower limit
    // keeps a pitch of 0 or less from dividing by zero or giving a negative length.
    return loop || Time::TimeSinceStart() - startedAt_ < clip->Length() / std::max(pitch, 0.05f);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) return;
    oneShotEnds_.push_back(Time::TimeSinceStart() + oneShot->Length() / std::max(pitch, 0.05f));
    AudioSystem& system = AudioSystem::Current();
    if (!system.HasOutput()) return;
    const ALuint buffer = system.BufferOf(oneShot);
    if (!buffer) return;
    const ALuint v = system.NewVoice();
    // NewVoice has just made the context current. Volume, pitch and place are set only once here,
    // because Apply reaches just the main voice.
    alSourcei(v, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(v, AL_GAIN, Gain(volume * volumeScale));
    alSourcef(v, AL_PITCH, std::clamp(pitch, 0.05f, 4.0f));
    const bool spatial = spatialBlend > 0.5f;
    alSourcei(v, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    if (spatial)
        SetVoicePosition(v, Object().Position());
    else
        alSource3f(v, AL_POSITION, 0, 0, 0);
    alSourcePlay(v);
    oneShotVoices_.push_back(v);
}

int AudioSource::PlayingOneShots() const {
    const double now = Time::TimeSinceStart();
    return static_cast<int>(
        std::count_if(oneShotEnds_.begin(), oneShotEnds_.end(), [&](double end) { return end > now; }));
}

void AudioSource::OnLateFrame() {
    const double now = Time::TimeSinceStart();
    // The two lists are pruned apart: ends by game time, voices by what OpenAL reports, so they
    // can differ in length for a while.
    std::erase_if(oneShotEnds_, [&](double end) { return end <= now; });
    AudioSystem& system = AudioSystem::Current();
    if (!system.HasOutput()) return;
    system.MakeCurrent();
    std::erase_if(oneShotVoices_, [&](ALuint v) {
        ALint state = 0;
        alGetSourcei(v, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return false;
        alDeleteSources(1, &v);
        return true;
    });
    if (voice_) Apply();
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vector3 position, float volume) {
    if (!clip) return;
    SceneObject& object = Application::Current().CreateObject("One shot audio");
    object.SetPosition(position);
    auto& source = object.AddComponent<AudioSource>();
    source.spatialBlend = 1;
    source.clip = clip;
    source.volume = volume;
    source.Play();
    // A 1.5 second clip keeps its object for 1.6 seconds, since destroying the object frees the
    // voice.
    Destroy(object, clip->Length() + 0.1f);
}
