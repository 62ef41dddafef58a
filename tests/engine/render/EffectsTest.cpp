/*
 * Runs particle systems, trails and video playback against simulated time and checks their state,
 * not their pixels. Each test builds a fresh TestApp, sets up components on scene objects, then
 * advances the clock with Frame or RunFor and reads the components back. Expected values follow
 * from the elapsed seconds, so changing a step length means working the bounds out again.
 */
#include "engine/render/Effects.h"

#include <gtest/gtest.h>

#include "support/TestApp.h"

namespace {

TEST(ParticleSystem, BurstsLiveTheirLifetimeAndLoopsBurstAgain) {
    TestApp t;
    auto& ps = t->CreateObject("Sparks").AddComponent<ParticleSystem>();
    ps.burstCount = 10;
    ps.startLifetime = 0.3f;
    ps.duration = 0.5f;
    ps.spread = 10;
    ps.Play();
    EXPECT_EQ(ps.Particles().size(), 10u);
    t.RunFor(0.1);
    for (const auto& p : ps.Particles()) EXPECT_GT(p.position.z, 0.1f) << "thrown along the forward";
    // 0.4 s in total: past the 0.3 s lifetime but short of the 0.5 s duration, so the particles
    // die before the system stops.
    t.RunFor(0.3);
    EXPECT_TRUE(ps.Particles().empty());
    t.RunFor(0.2);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.HasParticles());

    ps.looping = true;
    ps.rateOverTime = 100;
    ps.Play();
    t.RunFor(0.6);
    EXPECT_TRUE(ps.IsPlaying());
    // At 100 a second and a 0.3 s life, about 30 particles from the rate alone are alive at once.
    EXPECT_GT(ps.Particles().size(), 20u);
    ps.Stop(true);
    EXPECT_TRUE(ps.Particles().empty());
}

TEST(ParticleSystem, PlayStartsTheSystemsBelowItWithIt) {
    TestApp t;
    SceneObject& blast = t->CreateObject("Blast");
    auto& fire = blast.AddComponent<ParticleSystem>();
    auto& smoke = blast.AddChild("Smoke").AddComponent<ParticleSystem>();
    auto& sparks = blast.AddChild("Embers").AddChild("Sparks").AddComponent<ParticleSystem>();
    smoke.burstCount = 4;
    smoke.Play();  // a part alone plays alone
    EXPECT_FALSE(fire.IsPlaying());
    EXPECT_FALSE(sparks.IsPlaying());
    fire.Play();
    EXPECT_TRUE(fire.IsPlaying() && smoke.IsPlaying() && sparks.IsPlaying());
    // Four from its own Play and four more from the parent's, which adds a burst without clearing
    // the first.
    EXPECT_EQ(smoke.Particles().size(), 8u);
}

TEST(TrailRenderer, KeepsRecentPointsWhileEmitting) {
    TestApp t;
    SceneObject& o = t->CreateObject("Runner");
    auto& trail = o.AddComponent<TrailRenderer>();
    trail.time = 0.2f;
    trail.emitting = false;
    for (int i = 0; i < 5; ++i) {
        o.SetPosition({static_cast<float>(i), 0, 0});
        t.Frame(0.02);
    }
    EXPECT_TRUE(trail.Points().empty());
    trail.emitting = true;
    for (int i = 0; i < 30; ++i) {
        o.SetPosition({static_cast<float>(i), 0, 0});
        t.Frame(0.02);
    }
    // 0.2 s at 0.02 s a frame is ten points; the slack covers those at either end.
    EXPECT_GE(trail.Points().size(), 10u);
    EXPECT_LE(trail.Points().size(), 12u) << "older than 0.2 s drops";
    trail.emitting = false;
    t.RunFor(0.3, 0.02);
    EXPECT_TRUE(trail.Points().empty());
}

TEST(VideoPlayer, ShowsItsFramesInTurnOnTheImage) {
    TestApp t;
    auto clip = std::make_shared<VideoClip>();
    for (int i = 0; i < 4; ++i) clip->frames.push_back(std::make_shared<Texture>(2, 2));
    clip->frameRate = 10;
    SceneObject& o = t->CreateObject("Tutorial");
    // Inactive during setup, so playback starts at SetActive(true) with the clip and target
    // already in place.
    o.SetActive(false);
    o.AddComponent<RectTransform>();
    auto& image = o.AddComponent<Image>();
    auto& video = o.AddComponent<VideoPlayer>();
    video.clip = clip;
    video.targetImage = &image;
    video.isLooping = false;
    o.SetActive(true);
    t.Frame(0.01);
    EXPECT_EQ(image.sprite, clip->frames[0]);
    t.Frame(0.1);
    EXPECT_EQ(image.sprite, clip->frames[1]);
    // Four frames at 10 a second last 0.4 s, so another second runs well past the end.
    t.RunFor(1);
    EXPECT_EQ(image.sprite, clip->frames[3]) << "holds the last frame";
    EXPECT_FALSE(video.IsPlaying());
    o.SetActive(false);
    EXPECT_EQ(video.Time(), 0);
}

}  // namespace
