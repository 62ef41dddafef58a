/*
 * Plays generated tones through audio sources and measures the loudness of the samples mixed from
 * them. The device tests open a loopback output, step a frame so that the sources' changes are
 * taken up, and then ask for as many samples as they need. A last test opens no output and checks
 * that playback still runs by the app's time.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/TestApp.h"

namespace {

constexpr int Rate = 44100;

// A 440 Hz sine. The low amplitude leaves room for two at once, or for one at double scale, to
// reach about 0.5 without clipping at 1.
std::shared_ptr<AudioClip> Tone(float seconds, float amplitude = 0.25f) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = Rate;
    std::vector<float> values(static_cast<std::size_t>(seconds * Rate));
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = amplitude * std::sin(6.2831853f * 440 * static_cast<float>(i) / Rate);
    clip->SetSamples(values);
    return clip;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

/// A device whose sound goes to a loopback output, mixed when the test asks.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip also returns from SetUp, so source stays null; the test body is not run then.
        if (!AudioSystem::Current().OpenLoopback(Rate)) GTEST_SKIP() << "OpenAL Soft's loopback output is missing";
        source = &t->CreateObject("Speaker").AddComponent<AudioSource>();
    }
    // Mixed time moves only by the samples asked for: 0.1 seconds are 4410 of them.
    std::vector<float> Mix(float seconds) {
        t.Frame();
        return AudioSystem::Current().RenderSamples(static_cast<int>(seconds * Rate));
    }
    TestApp t;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, OneShotsSoundOverlapAndScaleBeyondOne) {
    EXPECT_EQ(Peak(Mix(0.05f)), 0) << "silence before anything plays";
    const auto clip = Tone(0.3f);
    source->PlayOneShot(clip);
    const float one = Peak(Mix(0.1f));
    EXPECT_GT(one, 0.05f);
    Mix(0.5f);  // let it end

    source->PlayOneShot(clip);
    source->PlayOneShot(clip);
    const float two = Peak(Mix(0.1f));
    EXPECT_NEAR(two, one * 2, one * 0.15f) << "two at once add up";
    Mix(0.5f);

    source->PlayOneShot(clip, 2);
    EXPECT_NEAR(Peak(Mix(0.1f)), one * 2, one * 0.15f) << "a scale of 2 plays twice as loud";
    Mix(0.5f);
    EXPECT_EQ(Peak(Mix(0.05f)), 0) << "one-shots end with their clips";
}

TEST_F(AudioTest, LoopedMusicKeepsPlayingUntilStopped) {
    source->clip = Tone(0.2f);
    source->loop = true;
    source->Play();
    Mix(0.5f);  // longer than the clip
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(Peak(Mix(0.1f)), 0.05f);
    source->volume = 0.5f;
    t.Frame();
    const float half = Peak(AudioSystem::Current().RenderSamples(4410));
    // The volume of 0.5 times the tone's amplitude of 0.25 gives 0.125.
    EXPECT_NEAR(half, 0.5f * 0.25f, 0.03f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Drops the first moments after the stop, so that the silence is measured once any tail is
    // gone.
    Mix(0.02f);
    EXPECT_EQ(Peak(Mix(0.05f)), 0);
}

TEST_F(AudioTest, AClipPlayedAtAPointIsHeardAndItsObjectEnds) {
    SceneObject& ears = t->CreateObject("Listener");
    ears.AddComponent<AudioListener>();
    AudioSource::PlayClipAtPoint(Tone(0.1f), {1, 0, 0}, 1);
    EXPECT_NE(t->FindObject("One shot audio"), nullptr);
    EXPECT_GT(Peak(Mix(0.05f)), 0.05f);
    // Far longer than the clip of 0.1, so the object made for it has to be gone.
    t.RunFor(0.5);
    EXPECT_EQ(t->FindObject("One shot audio"), nullptr);
}

TEST(AudioWithoutOutput, SourcesKeepTheirStateSilently) {
    TestApp t;
    auto& source = t->CreateObject("Speaker").AddComponent<AudioSource>();
    source.clip = Tone(0.5f);
    source.Play();
    source.PlayOneShot(Tone(0.2f));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PlayingOneShots(), 1);
    // After 0.3 the one-shot of 0.2 has run out and the clip of 0.5 has not; another 0.3 ends that
    // too.
    t.RunFor(0.3);
    EXPECT_EQ(source.PlayingOneShots(), 0);
    EXPECT_TRUE(source.IsPlaying());
    t.RunFor(0.3);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
