#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "content/Scenes.h"
#include "content/sounds/Synth.h"
#include "core/audio/AudioManager.h"
#include "engine/audio/Audio.h"
#include "support/TestApp.h"

namespace {

using Managers::SoundType;

/// The clip's samples as values from -1 to 1.
std::vector<float> Values(const AudioClip& clip) {
    std::vector<float> values(clip.samples.size());
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = clip.samples[i] / AudioClip::FullScale;
    return values;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

double Rms(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, samples.size());
    double energy = 0;
    for (std::size_t i = from; i < to; ++i) energy += static_cast<double>(samples[i]) * samples[i];
    return to > from ? std::sqrt(energy / static_cast<double>(to - from)) : 0;
}

/// How bright a sound is: the loudness of its sample-to-sample change over its own, which grows with frequency.
double Brightness(const std::vector<float>& samples) {
    double change = 0, level = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double step = samples[i] - samples[i - 1];
        change += step * step;
        level += static_cast<double>(samples[i]) * samples[i];
    }
    return std::sqrt(change / level);
}

const Managers::SoundData& Entry(SoundType type) {
    for (const auto& data : Content::SoundCatalogue())
        if (data->SoundType() == type) return *data;
    throw std::out_of_range("no entry for " + Managers::ToString(type));
}

TEST(Sounds, EveryTypeHasCleanClipsAndThoseThatRepeatVary) {
    // The fewest distinct clips for each type: those heard over and over come in variants.
    const std::map<SoundType, int> types{
        {SoundType::Gravel, 3},
        {SoundType::Metal, 3},
        {SoundType::Rock, 3},
        {SoundType::Wood, 3},
        {SoundType::Explosion, 2},
        {SoundType::Body, 3},
        {SoundType::Flesh, 2},
        {SoundType::PistolShot, 3},
        {SoundType::SmgShot, 4},
        {SoundType::SpecialWeaponShot, 2},
        {SoundType::PistolCylinderSpin, 1},
        {SoundType::SmgCock, 1},
        {SoundType::Dash, 2},
        {SoundType::ButtonClick, 1},
        {SoundType::MainMenuMusic, 1},
        {SoundType::Level1Music, 1},
        {SoundType::PlayerHurt, 3},
        {SoundType::PlayerDeath, 1},
        {SoundType::PlayerCough, 2},
        {SoundType::Defeat, 1},
    };
    EXPECT_EQ(Content::SoundCatalogue().size(), types.size());
    for (const auto& [type, variants] : types) {
        SCOPED_TRACE(Managers::ToString(type));
        const auto& clips = Entry(type).Clips();
        ASSERT_GE(clips.size(), static_cast<std::size_t>(variants));
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const std::vector<float> samples = Values(*clips[i]);
            ASSERT_FALSE(samples.empty());
            EXPECT_EQ(clips[i]->sampleRate, 44100);
            EXPECT_LT(Peak(samples), 1.0f) << clips[i]->name;
            EXPECT_GT(Peak(samples), 0.2f) << clips[i]->name << " is barely audible";
            if (i > 0) {
                EXPECT_NE(clips[i]->samples, clips[i - 1]->samples) << clips[i]->name << " repeats the one before";
            }
        }
    }
}

TEST(Sounds, OneShotsEndInSilenceAndExplosionsAreTheLoudest) {
    // The scale each caller plays its type at.
    const std::map<SoundType, float> volumes{
        {SoundType::Gravel, 0.4f},         {SoundType::Metal, 0.4f},
        {SoundType::Rock, 0.4f},           {SoundType::Wood, 0.4f},
        {SoundType::Body, 0.5f},           {SoundType::Flesh, 1.2f},
        {SoundType::PistolShot, 1},        {SoundType::SmgShot, 1},
        {SoundType::SpecialWeaponShot, 1}, {SoundType::PistolCylinderSpin, 1},
        {SoundType::SmgCock, 1},           {SoundType::Dash, 1},
        {SoundType::ButtonClick, 1},       {SoundType::PlayerHurt, 1},
        {SoundType::PlayerDeath, 1},       {SoundType::PlayerCough, 1},
    };
    float quietestExplosion = 1;
    for (const auto& clip : Entry(SoundType::Explosion).Clips())
        quietestExplosion = std::min(quietestExplosion, Peak(Values(*clip)));
    for (const auto& [type, volume] : volumes)
        for (const auto& clip : Entry(type).Clips()) {
            SCOPED_TRACE(clip->name);
            const std::vector<float> samples = Values(*clip);
            EXPECT_LT(Peak(samples) * volume, quietestExplosion * 0.85f);
            EXPECT_LT(std::abs(samples.back()), 0.001f) << "a click as it stops";
        }
    // A shot is a short punch, not a drone: most of its energy is in its first tenth of a second.
    for (SoundType shot : {SoundType::PistolShot, SoundType::SmgShot})
        for (const auto& clip : Entry(shot).Clips()) {
            const std::vector<float> samples = Values(*clip);
            EXPECT_GT(Rms(samples, 0, 4410), 3 * Rms(samples, 4410));
        }
}

TEST(Sounds, SurfacesSoundOfTheirMaterial) {
    // From dull to bright: rock knocks low, wood is a hollow mid knock, metal rings high, gravel is a spray of grit.
    const SoundType order[] = {SoundType::Rock, SoundType::Wood, SoundType::Metal, SoundType::Gravel};
    double previousBrightest = 0;
    for (SoundType material : order) {
        SCOPED_TRACE(Managers::ToString(material));
        double dullest = 1e9, brightest = 0;
        for (const auto& clip : Entry(material).Clips()) {
            const double brightness = Brightness(Values(*clip));
            dullest = std::min(dullest, brightness);
            brightest = std::max(brightest, brightness);
        }
        EXPECT_GT(dullest, previousBrightest * 1.3);
        previousBrightest = brightest;
    }
    // Metal rings on after the strike; rock and wood are over almost at once.
    const auto tail = [](SoundType type) {
        const std::vector<float> s = Values(*Entry(type).Clips()[0]);
        return Rms(s, 8820, 13230) / Rms(s, 0, 4410);  // 0.2 to 0.3 s against the first 0.1 s
    };
    EXPECT_GT(tail(SoundType::Metal), 5 * tail(SoundType::Rock));
    EXPECT_GT(tail(SoundType::Metal), 5 * tail(SoundType::Wood));
}

TEST(Sounds, MusicLastsHalfAMinuteAndLoopsWithoutASeam) {
    for (SoundType music : {SoundType::MainMenuMusic, SoundType::Level1Music}) {
        SCOPED_TRACE(Managers::ToString(music));
        const AudioClip& clip = *Entry(music).Clips()[0];
        const std::vector<float> s = Values(clip);
        EXPECT_GE(clip.Length(), 30.0f);
        EXPECT_LT(Peak(s), 1.0f);
        double step = 0;
        for (std::size_t i = 1; i < s.size(); ++i) step += std::abs(s[i] - s[i - 1]);
        step /= static_cast<double>(s.size() - 1);
        EXPECT_LT(std::abs(s.front() - s.back()), 3 * step) << "the loop point jumps";
        // Nor does it fade out and in again around the loop point.
        const double end = Rms(s, s.size() - 4410), start = Rms(s, 0, 4410), whole = Rms(s);
        EXPECT_GT(end, 0.4 * whole);
        EXPECT_GT(start, 0.4 * whole);
    }
    // The level's piece drives harder than the menu's: more of its energy is in short, bright hits.
    EXPECT_GT(Brightness(Values(*Entry(SoundType::Level1Music).Clips()[0])),
              Brightness(Values(*Entry(SoundType::MainMenuMusic).Clips()[0])));
}

TEST(Sounds, AFullFightOverTheLevelMusicStaysBelowClipping) {
    TestApp t(Content::BuildList());
    if (!AudioSystem::Current().OpenLoopback(44100)) GTEST_SKIP() << "OpenAL Soft's loopback output is missing";
    t.Frames(2);
    auto audio = Managers::AudioManager::Instance();
    audio->PlaySound(SoundType::Level1Music, true);
    const double music = Rms(AudioSystem::Current().RenderSamples(44100));

    // Two players at full tilt for two seconds, each on their own source: one fires the submachine gun, the
    // other the pistol, every shot hitting something; two explosions go off together, a special shot flies, an
    // enemy is hit and another dies, a player is hurt.
    AudioSource& smg = t->ActiveScene().AddObject("Smg Player").AddComponent<AudioSource>();
    AudioSource& pistol = t->ActiveScene().AddObject("Pistol Player").AddComponent<AudioSource>();
    const SoundType surfaces[] = {SoundType::Metal, SoundType::Gravel, SoundType::Rock, SoundType::Wood};
    float peak = 0;
    double fight = 0;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 6 == 0) {
            audio->PlaySfx(SoundType::SmgShot, &smg, 1);
            audio->PlaySfx(surfaces[frame / 6 % 4], &smg, 0.4f);
        }
        if (frame % 20 == 3) {
            audio->PlaySfx(SoundType::PistolShot, &pistol, 1);
            audio->PlaySfx(surfaces[frame / 20 % 4], &pistol, 0.4f);
        }
        if (frame == 30) {
            audio->PlaySfx(SoundType::Explosion, nullptr, 1);
            audio->PlaySfx(SoundType::Explosion, nullptr, 1);
            audio->PlaySfx(SoundType::SpecialWeaponShot, &pistol, 1);
        }
        if (frame == 33) {
            audio->PlaySfx(SoundType::Body, &smg, 0.5f);
            audio->PlaySfx(SoundType::Flesh, &pistol, 1.2f);
            audio->PlaySfx(SoundType::PlayerHurt, &smg, 1);
        }
        t.Frame();
        const std::vector<float> samples = AudioSystem::Current().RenderSamples(44100 / 60);
        peak = std::max(peak, Peak(samples));
        fight = std::max(fight, Rms(samples));
    }
    EXPECT_LT(peak, 0.99f);
    EXPECT_GT(music, 0.03) << "the music is heard";
    EXPECT_GT(fight, 2 * music) << "the fight is heard over it";
}

}  // namespace
