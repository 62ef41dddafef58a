#include "content/sounds/Synth.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace Content::Synth {

namespace {

constexpr int Rate = 44100;
constexpr float Tau = 6.2831853f;

/// A repeatable noise source, so that every build of a sound is the same.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

std::shared_ptr<AudioClip> Make(const char* name, float seconds, const std::function<float(float, int)>& sample) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = Rate;
    const int n = static_cast<int>(seconds * Rate);
    clip->samples.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) clip->samples[static_cast<std::size_t>(i)] = sample(static_cast<float>(i) / Rate, i);
    return clip;
}

float Envelope(float t, float attack, float decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

/// One-pole low-pass state.
struct LowPass {
    float value = 0;
    float Step(float in, float k) { return value += (in - value) * k; }
};

std::shared_ptr<AudioClip> Shot(const char* name, float pitch, float length, std::uint32_t seed) {
    Noise noise(seed);
    LowPass lp;
    return Make(name, length, [=](float t, int) mutable {
        const float body = std::sin(Tau * (90 * pitch) * t * (1 - t * 2)) * Envelope(t, 0.002f, 0.05f);
        const float crack = lp.Step(noise.Next(), 0.5f) * Envelope(t, 0.001f, 0.03f * pitch);
        return 0.8f * crack + 0.6f * body;
    });
}

std::shared_ptr<AudioClip> Impact(const char* name, float tone, float grit, std::uint32_t seed) {
    Noise noise(seed);
    LowPass lp;
    return Make(name, 0.25f, [=](float t, int) mutable {
        const float ring = std::sin(Tau * tone * t) * Envelope(t, 0.001f, 0.04f);
        const float hit = lp.Step(noise.Next(), grit) * Envelope(t, 0.001f, 0.05f);
        return 0.5f * ring + 0.7f * hit;
    });
}

std::shared_ptr<AudioClip> Voice(const char* name, float pitch, float length, float roughness, std::uint32_t seed) {
    Noise noise(seed);
    LowPass lp;
    return Make(name, length, [=](float t, int) mutable {
        const float f = pitch * (1 - 0.3f * t / length);
        float phase = std::fmod(f * t, 1.0f);
        const float buzz = (phase < 0.5f ? 1.0f : -1.0f) * 0.3f + std::sin(Tau * f * t) * 0.5f;
        const float breath = lp.Step(noise.Next(), 0.2f) * roughness;
        return (buzz + breath) * Envelope(t, 0.02f, length * 0.4f) * 0.6f;
    });
}

float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

/// A looped piece: chords held as soft pads, a bass on each beat, an arpeggio in eighths and light drums.
std::shared_ptr<AudioClip> Loop(const char* name, float bpm, const std::vector<std::vector<int>>& chords, float drive,
                                std::uint32_t seed) {
    const float beat = 60.0f / bpm;
    const float bar = beat * 4;
    const float length = bar * static_cast<float>(chords.size());
    Noise noise(seed);
    LowPass hat, bassTone;
    return Make(name, length, [&, beat, bar, drive](float t, int) mutable {
        const int barIndex = std::min(static_cast<int>(t / bar), static_cast<int>(chords.size()) - 1);
        const std::vector<int>& chord = chords[static_cast<std::size_t>(barIndex)];
        const float inBar = t - static_cast<float>(barIndex) * bar;
        float pad = 0;
        for (int note : chord)
            pad += std::sin(Tau * Midi(note) * t) + 0.5f * std::sin(Tau * Midi(note) * 1.003f * t + 1.0f);
        pad *= 0.06f * std::min(1.0f, inBar / 0.4f) * std::min(1.0f, (bar - inBar) / 0.2f);

        const float inBeat = std::fmod(t, beat);
        const float bassFreq = Midi(chord[0] - 12);
        const float saw = 2 * std::fmod(bassFreq * t, 1.0f) - 1;
        const float bass = bassTone.Step(saw, 0.08f) * 0.35f * Envelope(inBeat, 0.01f, beat * 0.6f);

        const float eighth = beat * 0.5f;
        const int step = static_cast<int>(t / eighth);
        const float inStep = std::fmod(t, eighth);
        const int note = chord[static_cast<std::size_t>(step) % chord.size()] + 12 * ((step / 3) % 2);
        const float pluck = std::sin(Tau * Midi(note) * t) * Envelope(inStep, 0.003f, 0.12f) * 0.12f;

        const float kick =
            std::sin(Tau * 55 * inBeat * (1 - inBeat * 3)) * Envelope(inBeat, 0.002f, 0.09f) * 0.5f * drive;
        const float hatNoise = noise.Next() - hat.Step(noise.Next(), 0.6f);
        const float hats = hatNoise * Envelope(std::fmod(t + eighth * 0.5f, eighth), 0.001f, 0.02f) * 0.08f * drive;
        return std::tanh((pad + bass + pluck + kick + hats) * 1.2f) * 0.8f;
    });
}

}  // namespace

std::shared_ptr<AudioClip> Click() {
    return Make("Click", 0.06f,
                [](float t, int) { return std::sin(Tau * 1800 * t) * Envelope(t, 0.001f, 0.012f) * 0.6f; });
}

std::shared_ptr<AudioClip> MenuMusic() {
    // A minor, F major, C major, G major, twice over with a softer second half.
    return Loop("Menu Music", 92,
                {{57, 60, 64},
                 {53, 57, 60},
                 {48, 52, 55},
                 {55, 59, 62},
                 {57, 60, 64},
                 {53, 57, 60},
                 {50, 53, 57},
                 {52, 56, 59}},
                0.6f, 7);
}

std::shared_ptr<AudioClip> LevelMusic() {
    return Loop("Level Music", 124, {{50, 53, 57}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}}, 1.0f, 11);
}

}  // namespace Content::Synth

namespace Content {

const std::vector<std::shared_ptr<Managers::SoundData>>& SoundCatalogue() {
    using Managers::SoundData;
    using Managers::SoundType;
    using namespace Synth;
    static const std::vector<std::shared_ptr<SoundData>> catalogue = [] {
        auto entry = [](SoundType type, std::vector<std::shared_ptr<AudioClip>> clips) {
            return std::make_shared<SoundData>(type, std::move(clips));
        };
        return std::vector<std::shared_ptr<SoundData>>{
            entry(SoundType::Gravel, {Impact("Gravel 1", 200, 0.7f, 1), Impact("Gravel 2", 180, 0.8f, 2)}),
            entry(SoundType::Metal, {Impact("Metal 1", 1900, 0.3f, 3), Impact("Metal 2", 2300, 0.3f, 4)}),
            entry(SoundType::Rock, {Impact("Rock 1", 320, 0.5f, 5), Impact("Rock 2", 280, 0.5f, 6)}),
            entry(SoundType::Wood, {Impact("Wood 1", 520, 0.25f, 7), Impact("Wood 2", 470, 0.25f, 8)}),
            entry(SoundType::Explosion, {Shot("Explosion", 0.35f, 1.2f, 9)}),
            entry(SoundType::Body, {Impact("Body 1", 110, 0.15f, 10), Impact("Body 2", 95, 0.15f, 11)}),
            entry(SoundType::Flesh, {Impact("Flesh", 70, 0.1f, 12)}),
            entry(SoundType::PistolShot, {Shot("Pistol 1", 1.0f, 0.35f, 13), Shot("Pistol 2", 1.05f, 0.35f, 14)}),
            entry(SoundType::SmgShot, {Shot("Smg 1", 1.4f, 0.2f, 15), Shot("Smg 2", 1.5f, 0.2f, 16)}),
            entry(SoundType::SpecialWeaponShot, {Shot("Special", 0.6f, 0.7f, 17)}),
            entry(SoundType::PistolCylinderSpin, {Impact("Cylinder", 2600, 0.4f, 18)}),
            entry(SoundType::SmgCock, {Impact("Cock", 1500, 0.6f, 19)}),
            entry(SoundType::Dash, {Voice("Dash", 60, 0.25f, 2.5f, 20)}),
            entry(SoundType::ButtonClick, {Click()}),
            entry(SoundType::MainMenuMusic, {MenuMusic()}),
            entry(SoundType::Level1Music, {LevelMusic()}),
            entry(SoundType::PlayerHurt, {Voice("Hurt 1", 210, 0.3f, 0.6f, 21), Voice("Hurt 2", 190, 0.3f, 0.6f, 22)}),
            entry(SoundType::PlayerDeath, {Voice("Death", 160, 0.9f, 0.5f, 23)}),
            entry(SoundType::PlayerCough, {Voice("Cough", 240, 0.4f, 1.5f, 24)}),
        };
    }();
    return catalogue;
}

}  // namespace Content
