#include "content/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <map>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Content::Synth {

namespace {

constexpr int Rate = 44100;
constexpr float Pi = 3.14159265f;
constexpr float Tau = 2 * Pi;

/// The peak of the loudest effect, an explosion; every effect's peak is set as a share of it. It leaves room for a
/// fight's shots, hits and blasts to sound together without clipping.
constexpr float Loudest = 0.55f;

int Samples(float seconds) { return static_cast<int>(std::lround(seconds * Rate)); }

/// A repeatable noise source, so that every build of a sound is the same.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    /// White noise from -1 to 1.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    /// A value from `low` to `high`.
    float Range(float low, float high) { return low + (high - low) * (Next() * 0.5f + 0.5f); }

private:
    std::uint32_t state_;
};

/// Samples being built. Sounds added past the end of a looping track come round to its start, so a piece's
/// ringing last notes flow into its first bar and the loop joins without a seam.
class Track {
public:
    Track(float seconds, bool loops)
        : samples_(static_cast<std::size_t>(Content::Synth::Samples(seconds))), loops_(loops) {}

    int Size() const { return static_cast<int>(samples_.size()); }
    bool Loops() const { return loops_; }
    std::vector<float>& Data() { return samples_; }

    /// Adds `seconds` of `voice(t)` from time `at`, t counted from the voice's start.
    template <typename Voice>
    void Add(float at, float seconds, Voice&& voice) {
        const int size = Size();
        int index = Content::Synth::Samples(at) % size;
        const int count = loops_ ? std::min(Content::Synth::Samples(seconds), size)
                                 : std::min(Content::Synth::Samples(seconds), size - index);
        for (int i = 0; i < count; ++i) {
            samples_[static_cast<std::size_t>(index)] += voice(static_cast<float>(i) * (1.0f / Rate));
            if (++index == size) index = 0;
        }
    }

    /// Adds already rendered samples from time `at`.
    void Mix(float at, const std::vector<float>& sound) {
        Add(at, static_cast<float>(sound.size()) / Rate, [&, i = std::size_t{0}](float) mutable { return sound[i++]; });
    }

    /// Scales the track so that its loudest sample is `peak`.
    void Normalise(float peak) {
        float loudest = 0;
        for (float s : samples_) loudest = std::max(loudest, std::abs(s));
        if (loudest <= 0) return;
        for (float& s : samples_) s *= peak / loudest;
    }

    /// Fades the last few milliseconds out, so that a sound cut short of its tail ends without a click.
    void FadeEnd() {
        const int fade = std::min(Size(), Content::Synth::Samples(0.015f));
        for (int i = 0; i < fade; ++i)
            samples_[samples_.size() - 1 - static_cast<std::size_t>(i)] *= static_cast<float>(i) / fade;
    }

    /// The finished clip, which takes the samples and leaves the track empty; a one-shot's end is faded.
    std::shared_ptr<AudioClip> Clip(std::string name) {
        if (!loops_) FadeEnd();
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::move(name);
        clip->sampleRate = Rate;
        clip->SetSamples(samples_);
        samples_ = {};
        return clip;
    }

private:
    std::vector<float> samples_;
    bool loops_;
};

/// A one-pole smoother: low-pass, and high-pass as what it takes away.
struct OnePole {
    float state = 0;
    float LowPass(float in, float k) { return state += (in - state) * k; }
    float HighPass(float in, float k) { return in - LowPass(in, k); }
};

/// A resonant state-variable filter giving low, band and high pass at once.
class Filter {
public:
    struct Out {
        float low, band, high;
    };
    Filter() { Tune(1000, 0.7f); }
    Filter(float hz, float q) { Tune(hz, q); }
    void Tune(float hz, float q) {
        const float g = std::tan(Pi * std::clamp(hz, 20.0f, Rate * 0.45f) / Rate);
        k_ = 1 / q;
        a1_ = 1 / (1 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    Out Step(float in) {
        const float v3 = in - s2_;
        const float v1 = a1_ * s1_ + a2_ * v3;
        const float v2 = s2_ + a2_ * s1_ + a3_ * v3;
        s1_ = 2 * v1 - s1_;
        s2_ = 2 * v2 - s2_;
        return {v2, v1, in - k_ * v1 - v2};
    }

private:
    float k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, s1_ = 0, s2_ = 0;
};

/// Smooths the step of a naive sawtooth so that high notes do not alias.
float Blep(float phase, float step) {
    if (phase < step) {
        phase /= step;
        return phase + phase - phase * phase - 1;
    }
    if (phase > 1 - step) {
        phase = (phase - 1) / step;
        return phase * phase + phase + phase + 1;
    }
    return 0;
}

struct Saw {
    float phase = 0;
    float Next(float hz) {
        const float step = hz / Rate;
        const float value = 2 * phase - 1 - Blep(phase, step);
        phase += step;
        if (phase >= 1) phase -= 1;
        return value;
    }
};

/// The sine of `phase` turns, for a phase from 0 to 1: a polynomial good to a part in five thousand, much
/// quicker than the library's.
float SineOfTurn(float phase) {
    float x = Tau * (phase < 0.5f ? phase : phase - 1);
    if (x > Pi / 2)
        x = Pi - x;
    else if (x < -Pi / 2)
        x = -Pi - x;
    const float x2 = x * x;
    return x * (1 + x2 * (-1.0f / 6 + x2 * (1.0f / 120 - x2 * (1.0f / 5040))));
}

struct Sine {
    float phase = 0;
    float Next(float hz) {
        const float value = SineOfTurn(phase);
        phase += hz / Rate;
        if (phase >= 1) phase -= 1;
        return value;
    }
};

float Decay(float t, float seconds) { return std::exp(-t / seconds); }
/// Rises over `attack`, then falls away with time constant `decay`.
float Strike(float t, float attack, float decay) { return t < attack ? t / attack : Decay(t - attack, decay); }
/// Rises over `attack`, holds, and fades over the last `release` of `length`.
float Hold(float t, float length, float attack, float release) {
    return std::clamp(std::min(t / attack, (length - t) / release), 0.0f, 1.0f);
}

/// A struck mode: a sine that dies away, computed as a turning, shrinking phasor.
void Ring(Track& track, float at, float hz, float decay, float amplitude) {
    const float turn = Tau * hz / Rate;
    const float c = std::cos(turn), s = std::sin(turn), shrink = std::exp(-1.0f / (decay * Rate));
    float x = amplitude, y = 0;
    track.Add(at, decay * 7, [&](float) {
        const float nx = (x * c - y * s) * shrink;
        y = (x * s + y * c) * shrink;
        x = nx;
        return y;
    });
}

/// A thump: a sine that falls from `high` towards `low` Hz with time constant `fall` as it dies away.
void Thump(Track& track, float at, float low, float high, float fall, float decay, float amplitude) {
    Sine sine;
    track.Add(at, decay * 7, [&](float t) {
        return sine.Next(low + (high - low) * Decay(t, fall)) * Strike(t, 0.002f, decay) * amplitude;
    });
}

/// A burst of filtered noise: a grain of grit, a click or a rush of air.
void Burst(Track& track, float at, float seconds, float hz, float q, float amplitude, Noise& noise) {
    Filter filter(hz, q);
    track.Add(at, seconds * 6,
              [&](float t) { return filter.Step(noise.Next()).band * Strike(t, 0.0005f, seconds) * amplitude; });
}

/// A small room: combs feeding all-passes. On a looping track the room first hears the piece's last seconds, so
/// the tail of the last bar is already sounding at the start.
void Reverb(Track& track, float wet, float size) {
    static constexpr int CombLengths[] = {1116, 1188, 1277, 1356};
    static constexpr int PassLengths[] = {556, 441};
    struct Delay {
        std::vector<float> line;
        int at = 0;
        float filtered = 0;
    };
    Delay combs[4], passes[2];
    for (int i = 0; i < 4; ++i) combs[i].line.assign(static_cast<std::size_t>(CombLengths[i]), 0);
    for (int i = 0; i < 2; ++i) passes[i].line.assign(static_cast<std::size_t>(PassLengths[i]), 0);
    std::vector<float>& samples = track.Data();
    const std::vector<float> dry = samples;
    auto step = [&](float in) {
        float out = 0;
        for (Delay& comb : combs) {
            float& slot = comb.line[static_cast<std::size_t>(comb.at)];
            out += slot;
            comb.filtered += (slot - comb.filtered) * 0.6f;
            slot = in * 0.015f + comb.filtered * size;
            if (++comb.at == static_cast<int>(comb.line.size())) comb.at = 0;
        }
        for (Delay& pass : passes) {
            float& slot = pass.line[static_cast<std::size_t>(pass.at)];
            const float buffered = slot;
            slot = out + buffered * 0.5f;
            out = buffered - out;
            if (++pass.at == static_cast<int>(pass.line.size())) pass.at = 0;
        }
        return out;
    };
    if (track.Loops())
        for (std::size_t i = dry.size() - std::min(dry.size(), static_cast<std::size_t>(Samples(3))); i < dry.size();
             ++i)
            step(dry[i]);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = dry[i] + step(dry[i]) * wet;
}

float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

/// Variants of one sound: `make(noise, index)` builds each from its own seed.
template <typename Make>
std::vector<std::shared_ptr<AudioClip>> Variants(const char* name, int count, std::uint32_t seed, Make&& make) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < count; ++i) {
        Noise noise(seed * 31 + static_cast<std::uint32_t>(i));
        clips.push_back(make(noise, i).Clip(std::string(name) + " " + std::to_string(i + 1)));
    }
    return clips;
}

// Surfaces a shot strikes. Each material has its own ring: gravel is a spray of grit, metal rings in
// inharmonic partials, rock is a dull short knock, wood a hollow knock with a few warm modes.

Track Gravel(Noise& noise) {
    Track track(0.35f, false);
    Burst(track, 0, 0.02f, 500, 0.8f, 0.8f, noise);
    for (int i = 0; i < 40; ++i) {
        const float at = 0.2f * std::pow(noise.Range(0, 1), 2.0f);
        Burst(track, at, noise.Range(0.002f, 0.006f), noise.Range(1800, 6000), 2.5f,
              noise.Range(0.3f, 1.0f) * (1 - at * 3.5f), noise);
    }
    track.Normalise(Loudest * 0.84f);
    return track;
}

Track Metal(Noise& noise) {
    Track track(0.9f, false);
    const float base = noise.Range(850, 1250);
    static constexpr float Ratios[] = {1.0f, 2.76f, 5.40f, 8.93f, 1.52f, 3.9f};
    for (int i = 0; i < 6; ++i)
        Ring(track, 0, base * Ratios[i] * noise.Range(0.98f, 1.02f), noise.Range(0.12f, 0.3f) / (1 + i * 0.3f),
             1.0f / (1 + i * 0.5f));
    Burst(track, 0, 0.004f, 6000, 1.0f, 1.5f, noise);
    Reverb(track, 0.25f, 0.7f);
    track.Normalise(Loudest * 0.74f);
    return track;
}

Track Rock(Noise& noise) {
    Track track(0.3f, false);
    Filter body(noise.Range(600, 900), 0.8f);
    track.Add(0, 0.2f, [&](float t) { return body.Step(noise.Next()).low * Strike(t, 0.001f, 0.025f) * 2.5f; });
    Ring(track, 0, noise.Range(160, 220), 0.04f, 0.8f);
    Ring(track, 0, noise.Range(380, 460), 0.02f, 0.5f);
    for (int i = 0; i < 8; ++i)
        Burst(track, noise.Range(0.01f, 0.08f), 0.004f, noise.Range(1000, 2500), 1.5f, noise.Range(0.1f, 0.3f), noise);
    track.Normalise(Loudest * 0.84f);
    return track;
}

Track Wood(Noise& noise) {
    Track track(0.35f, false);
    const float base = noise.Range(480, 620);
    Ring(track, 0, base, 0.05f, 1.0f);
    Ring(track, 0, base * 2.3f, 0.03f, 0.6f);
    Ring(track, 0, base * 3.9f, 0.015f, 0.35f);
    Burst(track, 0, 0.003f, 2500, 1.0f, 1.0f, noise);
    Reverb(track, 0.15f, 0.6f);
    track.Normalise(Loudest * 0.84f);
    return track;
}

/// The loudest sound: a crack, a falling boom, a crunch that small speakers carry, a rumble that darkens as it
/// dies and falling debris.
Track Explosion(Noise& noise) {
    Track track(2.6f, false);
    Burst(track, 0, 0.006f, 3000, 0.5f, 1.2f, noise);
    Thump(track, 0, 35, 105, 0.15f, 0.35f, 1);
    Filter crunch(noise.Range(600, 900), 0.8f);
    track.Add(0, 1.2f,
              [&](float t) { return std::tanh(crunch.Step(noise.Next()).band * 3) * Strike(t, 0.002f, 0.16f) * 1.2f; });
    Filter rumble;
    int retune = 0;
    track.Add(0, 2.4f, [&](float t) {
        if (retune-- == 0) {
            rumble.Tune(180 + 2800 * Decay(t, 0.12f), 0.9f);
            retune = 32;
        }
        return rumble.Step(noise.Next()).low * Strike(t, 0.004f, 0.45f) * 1.6f;
    });
    for (int i = 0; i < 14; ++i)
        Burst(track, noise.Range(0.15f, 1.2f), 0.006f, noise.Range(1500, 4000), 2, noise.Range(0.05f, 0.15f), noise);
    Reverb(track, 0.35f, 0.82f);
    track.Normalise(Loudest);
    return track;
}

/// A blow to a body: a low thump with a slap of skin.
Track Body(Noise& noise) {
    Track track(0.25f, false);
    const float pitch = noise.Range(110, 160);
    Thump(track, 0, pitch / 2, pitch, 0.03f, 0.04f, 1);
    Burst(track, 0, 0.015f, noise.Range(1000, 1800), 1.0f, 2.5f, noise);
    track.Normalise(Loudest * 0.84f);
    return track;
}

/// A killing blow: wetter and longer, a squelch whose filter falls.
Track Flesh(Noise& noise) {
    Track track(0.45f, false);
    Thump(track, 0, 70, 130, 0.04f, 0.06f, 1);
    Filter squelch;
    track.Add(0.01f, 0.35f, [&](float t) {
        squelch.Tune(300 + 1400 * Decay(t, 0.06f), 4);
        return squelch.Step(noise.Next()).band * Strike(t, 0.01f, 0.07f) * 1.4f;
    });
    for (int i = 0; i < 5; ++i)
        Burst(track, noise.Range(0.03f, 0.2f), 0.01f, noise.Range(400, 900), 3, noise.Range(0.2f, 0.4f), noise);
    track.Normalise(Loudest * 0.63f);
    return track;
}

/// A gunshot: a crack, a bark of the report, a low punch and a short tail. `size` below 1 is a lighter gun;
/// `share` its peak as a share of the loudest.
Track Gunshot(Noise& noise, float size, float share) {
    Track track(0.2f + 0.4f * size, false);
    OnePole crackEdge;
    track.Add(0, 0.03f,
              [&](float t) { return crackEdge.HighPass(noise.Next(), 0.3f) * Strike(t, 0.0003f, 0.004f) * 1.4f; });
    Filter bark(noise.Range(1000, 1500) / size, 1.0f);
    track.Add(0, 0.25f * size,
              [&](float t) { return bark.Step(noise.Next()).band * Strike(t, 0.001f, 0.035f * size) * 3; });
    const float punch = noise.Range(120, 160) / size;
    Thump(track, 0, punch * 0.4f, punch, 0.02f, 0.05f * size, 1);
    OnePole tail;
    track.Add(0.005f, 0.5f * size,
              [&](float t) { return tail.LowPass(noise.Next(), 0.08f) * Strike(t, 0.01f, 0.08f * size) * 0.9f; });
    Reverb(track, 0.2f, 0.75f);
    track.Normalise(Loudest * share);
    return track;
}

/// The explosive launcher: a hollow thump and a rush of air as the round leaves.
Track SpecialShot(Noise& noise) {
    Track track(0.8f, false);
    Thump(track, 0, 60, noise.Range(190, 250), 0.05f, 0.08f, 1);
    Filter air;
    const float from = noise.Range(500, 800);
    track.Add(0, 0.6f, [&](float t) {
        air.Tune(from + 2500 * t, 1.5f);
        return air.Step(noise.Next()).band * Strike(t, 0.03f, 0.12f) * 1.2f;
    });
    Ring(track, 0, 2200, 0.01f, 0.3f);
    Reverb(track, 0.25f, 0.75f);
    track.Normalise(Loudest * 0.84f);
    return track;
}

/// A small metal tick of a mechanism.
void Tick(Track& track, float at, float hz, float amplitude, Noise& noise) {
    Ring(track, at, hz, 0.006f, amplitude);
    Ring(track, at, hz * 1.7f, 0.004f, amplitude * 0.6f);
    Burst(track, at, 0.0015f, hz * 1.3f, 1.2f, amplitude, noise);
}

/// The revolver's cylinder turning on its ratchet, slowing, and locking home.
Track CylinderSpin(Noise& noise) {
    Track track(0.6f, false);
    float at = 0;
    for (int i = 0; i < 12; ++i) {
        Tick(track, at, noise.Range(3200, 3800), 0.45f, noise);
        at += 0.022f + 0.0025f * static_cast<float>(i);
    }
    Tick(track, at + 0.02f, 2100, 1.0f, noise);
    Ring(track, at + 0.02f, 900, 0.03f, 0.5f);
    track.Normalise(Loudest * 0.58f);
    return track;
}

/// The bolt pulled back along its slide and let slam home.
Track SmgCock(Noise& noise) {
    Track track(0.4f, false);
    Tick(track, 0, 2600, 0.8f, noise);
    Ring(track, 0, 1300, 0.02f, 0.4f);
    Filter slide(4000, 2);
    track.Add(0.01f, 0.1f,
              [&](float t) { return slide.Step(noise.Next()).band * Hold(t, 0.1f, 0.02f, 0.03f) * 0.25f; });
    Tick(track, 0.14f, 1800, 1.0f, noise);
    Ring(track, 0.14f, 700, 0.04f, 0.7f);
    Burst(track, 0.14f, 0.004f, 1500, 0.8f, 0.8f, noise);
    track.Normalise(Loudest * 0.58f);
    return track;
}

/// Air torn past: noise through a band that sweeps up and back down.
Track Dash(Noise& noise, int index) {
    const float length = 0.35f;
    Track track(length, false);
    Filter band;
    const float top = 2200 + 500 * static_cast<float>(index);
    track.Add(0, length, [&](float t) {
        const float x = t / length;
        band.Tune(350 + top * std::sin(Pi * std::pow(x, 0.7f)), 1.8f);
        return band.Step(noise.Next()).band * std::pow(std::sin(Pi * std::pow(x, 0.6f)), 2.0f);
    });
    track.Normalise(Loudest * 0.53f);
    return track;
}

Track Click(Noise& noise) {
    Track track(0.08f, false);
    Ring(track, 0, 2200, 0.006f, 1.0f);
    Ring(track, 0, 3500, 0.004f, 0.5f);
    Ring(track, 0, 900, 0.01f, 0.4f);
    Burst(track, 0, 0.001f, 5000, 1, 0.5f, noise);
    track.Normalise(Loudest * 0.47f);
    return track;
}

/// The three formants of a vowel, in Hz.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel Ah{750, 1200, 2600}, Uh{600, 1000, 2400}, Oh{500, 850, 2400}, Eh{550, 1700, 2500};

/// A voice without words: a buzzing throat through three formant bands, with breath. `pitch(t)` and `breath(t)`
/// shape it over `length`; `shape(t)` is its loudness, the vowel moves from
/// `from` to `to`.
template <typename Pitch, typename Breath, typename Shape>
void Voice(Track& track, float at, float length, Vowel from, Vowel to, Pitch&& pitch, Breath&& breath, Shape&& shape,
           Noise& noise) {
    Saw throat;
    OnePole soften;
    Filter f1, f2, f3;
    int retune = 0;
    track.Add(at, length, [&](float t) {
        if (retune-- == 0) {
            const float x = t / length;
            f1.Tune(from.f1 + (to.f1 - from.f1) * x, 8);
            f2.Tune(from.f2 + (to.f2 - from.f2) * x, 10);
            f3.Tune(from.f3 + (to.f3 - from.f3) * x, 12);
            retune = 32;
        }
        const float jitter = 1 + 0.01f * noise.Next();
        const float source =
            soften.LowPass(throat.Next(pitch(t) * jitter), 0.25f) * (1 - breath(t)) + noise.Next() * 0.5f * breath(t);
        return (f1.Step(source).band + 0.6f * f2.Step(source).band + 0.3f * f3.Step(source).band) * shape(t);
    });
}

Track Hurt(Noise& noise, int index) {
    const float length = 0.28f;
    Track track(length + 0.05f, false);
    const float start = 190 + 25 * static_cast<float>(index);
    const Vowel vowels[] = {Ah, Uh, Eh};
    Voice(
        track, 0, length, vowels[index % 3], Uh, [&](float t) { return start * (1 - 0.35f * t / length); },
        [](float t) { return 0.15f + t; }, [&](float t) { return Strike(t, 0.015f, 0.08f); }, noise);
    Reverb(track, 0.1f, 0.5f);
    track.Normalise(Loudest * 0.63f);
    return track;
}

Track Death(Noise& noise) {
    const float length = 1.3f;
    Track track(length + 0.3f, false);
    Voice(
        track, 0, length, Ah, Oh,
        [&](float t) { return (210 - 110 * t / length) * (1 + 0.03f * std::sin(Tau * 5.5f * t) * t); },
        [&](float t) { return 0.1f + 0.6f * t / length; }, [&](float t) { return Hold(t, length, 0.03f, 0.7f); },
        noise);
    Reverb(track, 0.2f, 0.7f);
    track.Normalise(Loudest * 0.68f);
    return track;
}

/// Two or three barks of breath with a little voice in them.
Track Cough(Noise& noise, int index) {
    Track track(0.9f, false);
    const int barks = 2 + index;
    for (int i = 0; i < barks; ++i) {
        const float at = 0.22f * static_cast<float>(i) + noise.Range(0, 0.03f);
        const float length = noise.Range(0.13f, 0.18f);
        const float pitch = noise.Range(150, 190);
        const float loudness = 1 - 0.2f * static_cast<float>(i);
        Voice(
            track, at, length, Eh, Ah, [&](float) { return pitch; }, [](float) { return 0.75f; },
            [&](float t) { return Strike(t, 0.005f, 0.05f) * loudness; }, noise);
    }
    Reverb(track, 0.12f, 0.6f);
    track.Normalise(Loudest * 0.63f);
    return track;
}

/// The losing sting: a falling minor phrase on soft horns over a low drum, ending on a held minor chord.
Track Defeat(Noise& noise) {
    Track track(3.4f, false);
    auto horn = [&](float at, float length, int note, float amplitude) {
        Saw a, b;
        Filter tone;
        const float hz = Midi(note);
        track.Add(at, length, [&, hz, length, amplitude](float t) {
            tone.Tune(400 + 1400 * Strike(t, 0.08f, 0.5f), 0.8f);
            return tone.Step(a.Next(hz) + b.Next(hz * 1.004f)).low * Hold(t, length, 0.04f, 0.4f) * amplitude;
        });
    };
    horn(0.0f, 0.45f, 67, 0.5f);
    horn(0.4f, 0.45f, 63, 0.5f);
    horn(0.8f, 0.45f, 62, 0.5f);
    for (int note : {48, 55, 60, 63}) horn(1.2f, 2.0f, note, 0.35f);
    for (float at : {0.0f, 1.2f}) Thump(track, at, 55, 85, 0.05f, 0.3f, 0.8f);
    Burst(track, 1.2f, 0.02f, 300, 0.7f, 0.5f, noise);
    Reverb(track, 0.35f, 0.84f);
    track.Normalise(Loudest * 0.74f);
    return track;
}

// Music. A piece is a chord per bar, a bass line, a melody in eighths and a drum pattern, rendered on a looping
// track.

struct Note {
    int pitch;   ///< MIDI note, or Rest
    int length;  ///< in eighths
};
constexpr int Rest = -1;

struct Chord {
    const char* name;
    int root;  ///< the bass's note
    std::vector<int> notes;
};

struct Piece {
    float bpm;
    std::vector<Chord> bars;
    std::vector<Note> melody;
    float Beat() const { return 60.0f / bpm; }
    float Bar() const { return Beat() * 4; }
    float Length() const { return Bar() * static_cast<float>(bars.size()); }
};

void Kick(Track& track, float at, float amplitude) { Thump(track, at, 45, 155, 0.03f, 0.12f, amplitude); }

void Snare(Track& track, float at, float amplitude, Noise& noise) {
    Filter snap(1800, 0.7f);
    track.Add(at, 0.3f, [&](float t) { return snap.Step(noise.Next()).high * Strike(t, 0.001f, 0.06f) * amplitude; });
    Ring(track, at, 185, 0.04f, amplitude * 0.6f);
}

void Hat(Track& track, float at, float decay, float amplitude, Noise& noise) {
    Filter edge(7500, 0.8f);
    track.Add(at, decay * 6,
              [&](float t) { return edge.Step(noise.Next()).high * Strike(t, 0.001f, decay) * amplitude; });
}

void Bass(Track& track, float at, float length, int note, float brightness, float amplitude) {
    Saw saw;
    Sine sub;
    Filter tone;
    const float hz = Midi(note);
    int retune = 0;
    track.Add(at, length, [&](float t) {
        if (retune-- == 0) {
            tone.Tune(hz * 2 + brightness * Decay(t, 0.08f), 1.2f);
            retune = 16;
        }
        return (tone.Step(saw.Next(hz)).low * 0.7f + sub.Next(hz) * 0.5f) * Hold(t, length, 0.005f, 0.03f) * amplitude;
    });
}

/// A held chord of two detuned saws a note, darkened.
void Pad(Track& track, float at, float length, const std::vector<int>& notes, float cutoff, float amplitude) {
    for (int note : notes) {
        Saw a, b;
        Filter tone(cutoff, 0.7f);
        const float hz = Midi(note);
        track.Add(at, length + 0.6f, [&](float t) {
            return tone.Step(a.Next(hz * 0.998f) + b.Next(hz * 1.002f)).low * Hold(t, length + 0.6f, 0.5f, 0.8f) *
                   amplitude;
        });
    }
}

/// A soft electric-piano bell: a sine whose brightness, from a modulating sine, fades after the strike.
void Bell(Track& track, float at, float length, int note, float amplitude) {
    Sine carrier, modulator;
    const float hz = Midi(note);
    track.Add(at, length + 0.5f, [&](float t) {
        const float bend = modulator.Next(hz * 2) * 1.5f * Decay(t, 0.25f);
        carrier.phase += bend * 0.002f;
        carrier.phase -= std::floor(carrier.phase);
        return carrier.Next(hz) * Strike(t, 0.004f, 0.6f) * Hold(t, length + 0.5f, 0.001f, 0.5f) * amplitude;
    });
}

/// A bright lead: two saws with vibrato that grows on held notes.
void Lead(Track& track, float at, float length, int note, float amplitude) {
    Saw a, b;
    Filter tone(2600, 0.9f);
    Sine vibrato;
    const float hz = Midi(note);
    track.Add(at, length + 0.08f, [&](float t) {
        const float wobble = 1 + 0.006f * vibrato.Next(5.5f) * std::min(1.0f, t * 3);
        return tone.Step(a.Next(hz * wobble) + 0.6f * b.Next(hz * 2.003f * wobble)).low *
               Hold(t, length + 0.08f, 0.01f, 0.08f) * amplitude;
    });
}

/// A short plucked note for the running arpeggio.
void Pluck(Track& track, float at, int note, float amplitude) {
    Saw saw;
    Filter tone;
    const float hz = Midi(note);
    int retune = 0;
    track.Add(at, 0.25f, [&](float t) {
        if (retune-- == 0) {
            tone.Tune(500 + 3000 * Decay(t, 0.05f), 1.0f);
            retune = 16;
        }
        return tone.Step(saw.Next(hz)).low * Strike(t, 0.002f, 0.07f) * amplitude;
    });
}

/// A piece being rendered. A piece strikes the same drums and bass notes again and again, so each distinct
/// note is rendered once and mixed in wherever it sounds.
class Score {
public:
    explicit Score(const Piece& piece) : track(piece.Length(), true) {}

    /// Sounds the note named `key` at `at`; `render(note)` draws it, from time 0, on a `seconds`-long track.
    template <typename Render>
    void Play(const std::string& key, float at, float seconds, Render&& render) {
        auto found = notes_.find(key);
        if (found == notes_.end()) {
            Track note(seconds, false);
            render(note);
            note.FadeEnd();
            found = notes_.emplace(key, std::move(note.Data())).first;
        }
        track.Mix(at, found->second);
    }

    Track track;

private:
    std::map<std::string, std::vector<float>> notes_;
};

std::string Key(const char* instrument, int note, float seconds) {
    return std::string(instrument) + " " + std::to_string(note) + " " + std::to_string(Samples(seconds));
}

/// Renders the piece: `accompany(score)` lays down its harmony, bass and drums while `sing(score, at, length,
/// pitch)` plays each melody note on a thread of its own; then the two are mixed and put in the room.
template <typename Accompany, typename Sing>
std::shared_ptr<AudioClip> Render(const Piece& piece, const char* name, Accompany&& accompany, Sing&& sing) {
    std::future<Track> melody = std::async(std::launch::async, [&] {
        Score score(piece);
        const float eighth = piece.Beat() / 2;
        int step = 0;
        for (const Note& note : piece.melody) {
            if (note.pitch != Rest)
                sing(score, static_cast<float>(step) * eighth, static_cast<float>(note.length) * eighth, note.pitch);
            step += note.length;
        }
        return std::move(score.track);
    });
    Score score(piece);
    accompany(score);
    Track& track = score.track;
    track.Mix(0, melody.get().Data());
    Reverb(track, 0.3f, 0.8f);
    track.Normalise(0.9f);
    return track.Clip(name);
}

}  // namespace

std::shared_ptr<AudioClip> MenuMusic() {
    const Chord Am{"Am", 45, {57, 60, 64}}, F{"F", 41, {53, 57, 60}}, C{"C", 48, {52, 55, 60}},
        G{"G", 43, {50, 55, 59}}, Dm{"Dm", 38, {50, 53, 57}}, E{"E", 40, {52, 56, 59}};
    const Piece piece{84,
                      {Am, F, C, G, Am, F, Dm, E, Am, F, C, G, Am, F, Dm, E},
                      {{76, 3}, {74, 1}, {72, 2},   {71, 2}, {69, 4},   {72, 2}, {69, 2},   {67, 3}, {64, 1}, {67, 2},
                       {72, 2}, {71, 6}, {Rest, 2}, {76, 3}, {74, 1},   {72, 2}, {76, 2},   {77, 4}, {76, 2}, {72, 2},
                       {74, 3}, {72, 1}, {69, 4},   {68, 6}, {Rest, 2}, {81, 4}, {79, 2},   {76, 2}, {77, 3}, {76, 1},
                       {72, 4}, {76, 3}, {74, 1},   {72, 2}, {67, 2},   {74, 6}, {Rest, 2}, {72, 3}, {71, 1}, {69, 2},
                       {72, 2}, {69, 2}, {72, 2},   {77, 4}, {76, 3},   {74, 1}, {72, 2},   {71, 2}, {71, 4}, {68, 4}}};
    const float beat = piece.Beat();
    auto accompany = [&](Score& score) {
        Noise noise(7);
        for (std::size_t i = 0; i < piece.bars.size(); ++i) {
            const float bar = piece.Bar() * static_cast<float>(i);
            const Chord& chord = piece.bars[i];
            const int root = chord.root;
            score.Play(std::string("pad ") + chord.name, bar, piece.Bar() + 0.7f,
                       [&](Track& note) { Pad(note, 0, piece.Bar(), chord.notes, 1100, 0.05f); });
            score.Play(Key("bass", root, 1.5f), bar, beat * 1.5f,
                       [&](Track& note) { Bass(note, 0, beat * 1.5f, root, 300, 0.3f); });
            score.Play(Key("bass", root + 12, 0.5f), bar + beat * 1.5f, beat * 0.5f,
                       [&](Track& note) { Bass(note, 0, beat * 0.5f, root + 12, 300, 0.2f); });
            score.Play(Key("bass", root + 7, 2), bar + beat * 2, beat * 2,
                       [&](Track& note) { Bass(note, 0, beat * 2, root + 7, 300, 0.25f); });
            const bool full = i % 8 >= 4;
            for (int b = 0; b < 4; ++b) {
                const float at = bar + beat * static_cast<float>(b);
                const int variant = static_cast<int>(i + static_cast<std::size_t>(b)) % 4;
                if (b % 2 == 0) score.Play("kick", at, 0.6f, [&](Track& note) { Kick(note, 0, 0.45f); });
                if (b % 2 == 1)
                    score.Play(Key("snare", variant, full ? 0.12f : 0.07f), at, 0.3f,
                               [&](Track& note) { Snare(note, 0, full ? 0.12f : 0.07f, noise); });
                score.Play(Key("hat", variant, 0.03f), at + beat / 2, 0.2f,
                           [&](Track& note) { Hat(note, 0, 0.03f, 0.06f, noise); });
                if (full)
                    score.Play(Key("tick", variant, 0), at, 0.1f,
                               [&](Track& note) { Hat(note, 0, 0.015f, 0.03f, noise); });
            }
        }
    };
    return Render(piece, "Menu Music", accompany, [](Score& score, float at, float length, int pitch) {
        score.Play(Key("bell", pitch, length), at, length + 0.5f,
                   [&](Track& note) { Bell(note, 0, length, pitch, 0.22f); });
    });
}

std::shared_ptr<AudioClip> LevelMusic() {
    const Chord Dm{"Dm", 38, {50, 53, 57, 62}}, Bb{"Bb", 34, {50, 53, 58}}, C{"C", 36, {52, 55, 60}},
        A{"A", 33, {49, 52, 57}};
    const Piece piece{
        124,
        {Dm, Dm, Bb, C, Dm, Dm, Bb, A, Dm, Dm, Bb, C, Dm, Dm, Bb, A},
        {{74, 1}, {74, 1}, {77, 1}, {74, 1}, {79, 2}, {77, 1}, {76, 1}, {74, 3}, {72, 1}, {69, 4}, {74, 1}, {74, 1},
         {77, 1}, {74, 1}, {77, 2}, {79, 2}, {76, 3}, {79, 1}, {76, 2}, {72, 2}, {74, 1}, {74, 1}, {77, 1}, {74, 1},
         {79, 2}, {77, 1}, {76, 1}, {81, 3}, {79, 1}, {77, 2}, {76, 2}, {77, 2}, {74, 2}, {70, 2}, {74, 2}, {73, 4},
         {76, 2}, {69, 2}, {81, 3}, {81, 1}, {79, 2}, {77, 2}, {79, 1}, {77, 1}, {76, 2}, {74, 4}, {86, 3}, {84, 1},
         {82, 2}, {81, 2}, {79, 3}, {76, 1}, {72, 2}, {76, 2}, {77, 3}, {76, 1}, {74, 2}, {77, 2}, {81, 4}, {84, 2},
         {81, 2}, {82, 3}, {81, 1}, {79, 2}, {77, 2}, {76, 2}, {73, 2}, {69, 2}, {76, 2}}};
    const float beat = piece.Beat();
    const float eighth = beat / 2;
    static constexpr int BassSteps[] = {0, 0, 12, 0, 0, 0, 12, 10};
    auto accompany = [&](Score& score) {
        Noise noise(11);
        for (std::size_t i = 0; i < piece.bars.size(); ++i) {
            const float bar = piece.Bar() * static_cast<float>(i);
            const Chord& chord = piece.bars[i];
            score.Play(std::string("pad ") + chord.name, bar, piece.Bar() + 0.7f,
                       [&](Track& note) { Pad(note, 0, piece.Bar(), chord.notes, 1400, 0.04f); });
            for (int s = 0; s < 8; ++s) {
                const int pitch = chord.root + BassSteps[s];
                score.Play(Key("bass", pitch, 0), bar + eighth * static_cast<float>(s), eighth,
                           [&](Track& note) { Bass(note, 0, eighth * 0.85f, pitch, 900, 0.3f); });
            }
            for (int s = 0; s < 16; ++s) {
                const int pitch = chord.notes[static_cast<std::size_t>(s) % chord.notes.size()] + 12 * ((s / 4) % 2);
                const float loudness = s % 4 == 0 ? 0.09f : 0.06f;
                score.Play(Key("pluck", pitch, loudness), bar + eighth / 2 * static_cast<float>(s), 0.25f,
                           [&](Track& note) { Pluck(note, 0, pitch, loudness); });
            }
            for (int b = 0; b < 4; ++b) {
                const float at = bar + beat * static_cast<float>(b);
                const int variant = static_cast<int>(i + static_cast<std::size_t>(b)) % 4;
                score.Play("kick", at, 0.6f, [&](Track& note) { Kick(note, 0, 0.42f); });
                if (b % 2 == 1)
                    score.Play(Key("snare", variant, 0.3f), at, 0.3f,
                               [&](Track& note) { Snare(note, 0, 0.3f, noise); });
                score.Play(Key("open hat", variant, 0), at + eighth, 0.3f,
                           [&](Track& note) { Hat(note, 0, 0.05f, 0.06f, noise); });
                score.Play(Key("hat", variant, 0), at, 0.12f, [&](Track& note) { Hat(note, 0, 0.02f, 0.05f, noise); });
            }
            if (i % 8 == 7)
                for (int s = 0; s < 4; ++s) {
                    const float loudness = 0.08f + 0.05f * static_cast<float>(s);
                    score.Play(Key("fill", s, loudness), bar + beat * 3 + eighth / 2 * static_cast<float>(s), 0.3f,
                               [&](Track& note) { Snare(note, 0, loudness, noise); });
                }
        }
    };
    return Render(piece, "Level Music", accompany, [](Score& score, float at, float length, int pitch) {
        score.Play(Key("lead", pitch, length), at, length + 0.08f,
                   [&](Track& note) { Lead(note, 0, length, pitch, 0.12f); });
    });
}

}  // namespace Content::Synth

namespace Content {

namespace {

using Managers::SoundData;
using Managers::SoundType;
using Clips = std::vector<std::shared_ptr<AudioClip>>;

/// The effects, quick to make; the music is made meanwhile on other threads.
std::vector<std::shared_ptr<SoundData>> Effects() {
    using namespace Synth;
    auto entry = [](SoundType type, Clips clips) { return std::make_shared<SoundData>(type, std::move(clips)); };
    auto once = [](const char* name, Track track) { return Clips{track.Clip(name)}; };
    Noise defeat(73);
    return {
        entry(SoundType::Gravel, Variants("Gravel", 3, 1, [](Noise& n, int) { return Gravel(n); })),
        entry(SoundType::Metal, Variants("Metal", 3, 2, [](Noise& n, int) { return Metal(n); })),
        entry(SoundType::Rock, Variants("Rock", 3, 3, [](Noise& n, int) { return Rock(n); })),
        entry(SoundType::Wood, Variants("Wood", 3, 4, [](Noise& n, int) { return Wood(n); })),
        entry(SoundType::Explosion, Variants("Explosion", 2, 5, [](Noise& n, int) { return Explosion(n); })),
        entry(SoundType::Body, Variants("Body", 3, 10, [](Noise& n, int) { return Body(n); })),
        entry(SoundType::Flesh, Variants("Flesh", 2, 11, [](Noise& n, int) { return Flesh(n); })),
        entry(SoundType::PistolShot, Variants("Pistol", 3, 20, [](Noise& n, int) { return Gunshot(n, 1.0f, 0.79f); })),
        entry(SoundType::SmgShot, Variants("Smg", 4, 21, [](Noise& n, int) { return Gunshot(n, 0.6f, 0.63f); })),
        entry(SoundType::SpecialWeaponShot, Variants("Special", 2, 22, [](Noise& n, int) { return SpecialShot(n); })),
        entry(SoundType::PistolCylinderSpin,
              Variants("Cylinder", 1, 30, [](Noise& n, int) { return CylinderSpin(n); })),
        entry(SoundType::SmgCock, Variants("Cock", 1, 31, [](Noise& n, int) { return SmgCock(n); })),
        entry(SoundType::Dash, Variants("Dash", 2, 40, [](Noise& n, int i) { return Dash(n, i); })),
        entry(SoundType::ButtonClick, Variants("Click", 1, 50, [](Noise& n, int) { return Click(n); })),
        entry(SoundType::PlayerHurt, Variants("Hurt", 3, 70, [](Noise& n, int i) { return Hurt(n, i); })),
        entry(SoundType::PlayerDeath, Variants("Death", 1, 71, [](Noise& n, int) { return Death(n); })),
        entry(SoundType::PlayerCough, Variants("Cough", 2, 72, [](Noise& n, int i) { return Cough(n, i); })),
        entry(SoundType::Defeat, once("Defeat", Defeat(defeat))),
    };
}

}  // namespace

const std::vector<std::shared_ptr<SoundData>>& SoundCatalogue() {
    static const std::vector<std::shared_ptr<SoundData>> catalogue = [] {
        std::future<std::shared_ptr<AudioClip>> menu = std::async(std::launch::async, Synth::MenuMusic);
        std::future<std::shared_ptr<AudioClip>> level = std::async(std::launch::async, Synth::LevelMusic);
        std::vector<std::shared_ptr<SoundData>> all = Effects();
        all.push_back(std::make_shared<SoundData>(SoundType::MainMenuMusic, Clips{menu.get()}));
        all.push_back(std::make_shared<SoundData>(SoundType::Level1Music, Clips{level.get()}));
#if defined(__GLIBC__)
        // Rendering took tens of megabytes of scratch, freed in pieces among the clips that stay; the allocator
        // would keep most of it from the system for good.
        malloc_trim(0);
#endif
        return all;
    }();
    return catalogue;
}

}  // namespace Content
