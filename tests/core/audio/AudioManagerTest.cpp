/*
 * Checks how the audio manager builds its catalogue, picks music by scene, routes effects, and
 * reports missing sounds or sources. The rig builds a scene whose manager has separate music and
 * effects sources, and the tests read the outcome from those sources and from the log. The manager
 * is reached through its singleton, so a test runs a frame to bring the scene up before using it.
 * Expected warnings and errors are registered ahead of the call or frame that logs them.
 */
#include "core/audio/AudioManager.h"

#include <gtest/gtest.h>

#include "support/TestApp.h"

namespace {

using Managers::AudioManager;
using Managers::SoundData;
using Managers::SoundType;

// Length is seconds times the clip's own rate, so the 0.05 second click has a tenth of the samples
// of a default clip. The constant non-zero level keeps it from being silent.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds = 0.5f) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<std::size_t>(seconds * clip->sampleRate), 3277);
    return clip;
}

/// A scene with an audio manager of two sources and the given catalogue.
struct Rig {
    explicit Rig(std::vector<std::shared_ptr<SoundData>> catalogue, std::string sceneName = "Main Menu",
                 bool sources = true)
        : t({{sceneName,
              [=](Scene& s) {
                  // This runs when the scene is built, perhaps after the constructor's arguments
                  // are gone, so the lambda captures them by copy.
                  SceneObject& o = s.AddObject("AudioManager");
                  auto& m = o.AddComponent<AudioManager>();
                  if (sources) {
                      m.musicSource = &o.AddChild("Music").AddComponent<AudioSource>();
                      m.sfxSource = &o.AddChild("Sfx").AddComponent<AudioSource>();
                  }
                  // Sources and catalogue are filled in after the component is added, so the
                  // manager can rely on them only from its start-up on, not in its constructor.
                  m.soundData = catalogue;
              }},
             {"Level 1", nullptr},
             {"Level 2", nullptr}}) {}
    TestApp t;
    AudioManager& Manager() { return *AudioManager::Instance(); }
};

// Metal and Flesh are left out on purpose: the test for missing sounds relies on their absence.
// Dash has two clips, so a request for it has a choice to make.
std::vector<std::shared_ptr<SoundData>> Catalogue() {
    return {std::make_shared<SoundData>(SoundType::MainMenuMusic, std::vector{Clip("menu")}),
            std::make_shared<SoundData>(SoundType::Level1Music, std::vector{Clip("level")}),
            std::make_shared<SoundData>(SoundType::Dash, std::vector{Clip("dash 1"), Clip("dash 2")}),
            std::make_shared<SoundData>(SoundType::ButtonClick, std::vector{Clip("click", 0.05f)})};
}

TEST(AudioManager, BuildsItsCatalogueFirstEntryWinningWithAWarningPerFault) {
    auto catalogue = Catalogue();
    auto second = std::make_shared<SoundData>(SoundType::Dash, std::vector{Clip("other dash")});
    catalogue.push_back(nullptr);
    // Comes after the catalogue's own Dash entry, which makes this the one to be skipped.
    catalogue.push_back(second);
    Rig r(catalogue, "Main Menu");
    r.t.log().ExpectWarning("AudioManager: Null sound data found!");
    r.t.log().ExpectWarning("AudioManager: Duplicate sound type 'Dash' found. Skipping.");
    r.t.Frame();
    for (int i = 0; i < 20; ++i) r.Manager().PlaySound(SoundType::Dash, false, nullptr);
    // PlaySound puts its clip on the music source, so the name found there tells which entry
    // supplied it.
    EXPECT_NE(r.Manager().musicSource->clip->name, "other dash");
}

TEST(AudioManager, PlaysTheSceneMusicLoopedAndRestartsItOnEachLoad) {
    Rig r(Catalogue());
    r.t.Frame();
    // The reference is used across the scene loads below, which works because the manager and its
    // sources outlive them.
    AudioSource& music = *r.Manager().musicSource;
    EXPECT_EQ(music.clip->name, "menu");
    EXPECT_TRUE(music.loop);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(r.t.log().Contains("Scene Loaded: Main Menu", LogLevel::Info));
    r.t->LoadScene("Level 1");
    r.t.Frame();
    EXPECT_EQ(music.clip->name, "level");
    EXPECT_TRUE(AudioManager::Instance()) << "kept across loads";
    // The scene exists but has no music assigned, so the manager logs an error and leaves the
    // level's clip in place.
    r.t.log().ExpectError("No music is defined for the scene 'Level 2'");
    r.t->LoadScene("Level 2");
    r.t.Frame();
    EXPECT_EQ(music.clip->name, "level") << "no music change";
}

TEST(AudioManager, EffectsGoToTheCustomSourceOrTheSharedOne) {
    Rig r(Catalogue());
    r.t.Frame();
    AudioManager& m = r.Manager();
    auto& own = r.t->CreateObject("Character").AddComponent<AudioSource>();
    m.PlaySfx(SoundType::Dash, &own, 1.2f);
    EXPECT_EQ(own.PlayingOneShots(), 1);
    // No source is passed, so the click goes to the shared effects source.
    m.PlayClickSound();
    EXPECT_EQ(m.sfxSource->PlayingOneShots(), 1);
    EXPECT_EQ(m.sfxSource->clip, nullptr) << "a one-shot leaves the source's clip alone";

    m.sfxSource = nullptr;
    m.PlaySfx(SoundType::Dash, &own, 1);
    // The count is 2 because the first dash is still playing: no frame has run since it began. A
    // custom source works even without the shared one.
    EXPECT_EQ(own.PlayingOneShots(), 2);
    r.t.log().ExpectError("AudioManager: No SFX audio source available!");
    m.PlaySfx(SoundType::Dash);
    m.musicSource = nullptr;
    r.t.log().ExpectError("AudioManager: No audio source available!");
    // PlaySound falls back on the music source, not the effects source, hence the different error.
    m.PlaySound(SoundType::Dash);
}

TEST(AudioManager, RequestsForMissingSoundsWarnAndPlayNothing) {
    auto catalogue = Catalogue();
    // An entry without clips is found but has nothing to play, whereas Metal has no entry at all;
    // the two cases give different warnings.
    catalogue.push_back(std::make_shared<SoundData>(SoundType::Flesh));
    Rig r(catalogue);
    r.t.Frame();
    AudioManager& m = r.Manager();
    r.t.log().ExpectWarning("AudioManager: Sound type 'Metal' not found!");
    m.PlaySfx(SoundType::Metal);
    r.t.log().ExpectWarning("AudioManager: No clips assigned for sound type 'Flesh'!");
    m.PlaySfx(SoundType::Flesh);
    EXPECT_EQ(m.sfxSource->PlayingOneShots(), 0);
}

TEST(AudioManager, AnEmptyCatalogueWarnsAtCreationAndAtEachRequest) {
    Rig r({});
    r.t.log().ExpectWarning("AudioManager: No sound data assigned!");
    r.t.log().ExpectWarning("AudioManager: Sound dictionary is empty!");  // the first scene's music
    r.t.log().ExpectWarning("AudioManager: Sound dictionary is empty!");  // and again at its load notice
    r.t.Frame();
    // The click is a third request on the empty catalogue and warns again, as the warning is not
    // limited to once.
    r.t.log().ExpectWarning("AudioManager: Sound dictionary is empty!");
    r.Manager().PlayClickSound();
}

TEST(AudioManager, VolumesClampAndStopsReachTheSources) {
    Rig r(Catalogue());
    r.t.Frame();
    AudioManager& m = r.Manager();
    // Volumes are held between 0 and 1: 1.5 becomes 1, and -0.2 becomes 0.
    m.SetMusicVolume(1.5f);
    EXPECT_EQ(m.musicSource->volume, 1);
    m.SetMusicVolume(-0.2f);
    EXPECT_EQ(m.musicSource->volume, 0);
    m.SetSfxVolume(0.3f);
    EXPECT_FLOAT_EQ(m.sfxSource->volume, 0.3f);
    m.StopSound();
    EXPECT_FALSE(m.musicSource->IsPlaying());
    m.StopSound();  // not playing: nothing happens
    // Starts an effect so that StopAllSounds has a one-shot to cut off.
    m.PlaySfx(SoundType::Dash);
    m.StopAllSounds();
    EXPECT_EQ(m.sfxSource->PlayingOneShots(), 0);
    m.musicSource = nullptr;
    m.SetMusicVolume(0.5f);  // no source: nothing, and nothing logged
}

TEST(AudioManager, ASecondCopyDestroysItsOwnObject) {
    Rig r(Catalogue());
    r.t.Frame();
    // Held so that the singleton can be compared afterwards: the newcomer must not take its place.
    Ref<AudioManager> first = AudioManager::Instance();
    SceneObject& copy = r.t->CreateObject("Copy");
    r.t.log().ExpectWarning("AudioManager: No sound data assigned!");  // it still checks its own list
    copy.AddComponent<AudioManager>();
    // The copy's removal is checked after a frame, by which time its object can no longer be
    // found.
    r.t.Frame();
    EXPECT_EQ(AudioManager::Instance(), first);
    EXPECT_EQ(r.t->FindObject("Copy"), nullptr);
    // Removing the copy must not disturb the music of the manager that stays.
    EXPECT_TRUE(first->musicSource->IsPlaying());
}

}  // namespace
