/*
 * Runs the game's scene list from the main menu and works it with presses, keys and passing time.
 * The tests follow its tabs and windows, its sound switches across a reload, its layout at three
 * screen shapes and the loudness of its music. Each test has its own app, which must run before
 * objects or services are looked up. FindObject gives null for hidden objects, and that is how the
 * tests tell which panel or window is showing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Press.h"
#include "content/Scenes.h"
#include "core/audio/AudioManager.h"
#include "core/input/InputManager.h"
#include "engine/audio/Audio.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UiSystem.h"
#include "support/TestApp.h"

namespace {

TEST(MainMenu, StartsWithMusicAndItsButtonsWork) {
    TestApp t(Content::BuildList());
    t.RunFor(1);
    auto audio = Managers::AudioManager::Instance();
    ASSERT_TRUE(audio);
    EXPECT_TRUE(audio->musicSource->IsPlaying());
    EXPECT_TRUE(audio->musicSource->loop);
    EXPECT_TRUE(Services::InputManager::Instance());

    // The menu opens on the play tab; each tab shows its own panel.
    EXPECT_NE(t->FindObject("Play Panel"), nullptr);
    Press(t, "Shop");
    // Counted straight after the press, while the click is still sounding.
    EXPECT_EQ(audio->sfxSource->PlayingOneShots(), 1) << "the click";
    t.RunFor(1);
    EXPECT_EQ(t->FindObject("Play Panel"), nullptr);
    EXPECT_NE(t->FindObject("Shop Panel"), nullptr);

    Press(t, "Settings");
    t.RunFor(1);
    EXPECT_NE(t->FindObject("Settings Window"), nullptr);
    Press(t, "Quit");  // under the modal window: nothing happens
    // Asked again at the end with no window open, where the same press does quit: the modal window
    // is what held it back.
    EXPECT_FALSE(t->QuitRequested());
    Press(t, "MUSIC");
    EXPECT_EQ(audio->musicSource->volume, 0);
    Press(t, "Close");
    // Time for the window to finish closing; until then it could still be found.
    t.RunFor(0.5);
    EXPECT_EQ(t->FindObject("Settings Window"), nullptr);

    // Escape closes the topmost window, then goes back to the play tab.
    Press(t, "Skins");
    Press(t, "Settings");
    t.RunFor(0.5);
    // Down and up fall in separate frames, as with a real key, and the wait lets a window close.
    // One call undoes one layer, so each is checked before the next.
    auto escape = [&] {
        InputSystem::Current().Feed(InputEvent::KeyDown(Key::Escape));
        t.Frame();
        InputSystem::Current().Feed(InputEvent::KeyUp(Key::Escape));
        t.RunFor(0.5);
    };
    escape();
    EXPECT_EQ(t->FindObject("Settings Window"), nullptr);
    EXPECT_NE(t->FindObject("Skins Panel"), nullptr);
    escape();
    EXPECT_EQ(t->FindObject("Skins Panel"), nullptr);
    EXPECT_NE(t->FindObject("Play Panel"), nullptr);
    Press(t, "Quit");
    EXPECT_TRUE(t->QuitRequested());
}

TEST(MainMenu, ItsSoundSwitchesShowTheServiceThatOutlivedTheLastMenu) {
    TestApp t(Content::BuildList());
    t.RunFor(1);
    auto label = [&](const char* button) { return t->FindObject(button)->GetComponentInChildren<Label>()->Text(); };
    Press(t, "Settings");
    t.RunFor(0.5);
    EXPECT_EQ(label("MUSIC"), "MUSIC: ON");
    Press(t, "MUSIC");
    EXPECT_EQ(label("MUSIC"), "MUSIC: OFF");

    t->LoadScene("Main Menu");  // as on the way back from a level
    t.RunFor(1);
    Press(t, "Settings");
    t.RunFor(0.5);
    // The reload built new buttons, while the audio service kept its state. The caption must come
    // from the service, or it would read ON over muted music.
    EXPECT_EQ(label("MUSIC"), "MUSIC: OFF");
    EXPECT_EQ(label("SOUND"), "SOUND: ON");
    Press(t, "MUSIC");
    EXPECT_EQ(label("MUSIC"), "MUSIC: ON");
    // Switching on brings back the music's own level of 0.55, not full volume.
    EXPECT_FLOAT_EQ(Managers::AudioManager::Instance()->musicSource->volume, 0.55f);
}

/// Whether `inner` lies within `outer`, to a pixel.
bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.width <= outer.x + outer.width + 1 &&
           inner.y + inner.height <= outer.y + outer.height + 1;
}

std::string Describe(const Rect& r) { return testing::PrintToString(std::vector<float>{r.x, r.y, r.width, r.height}); }

TEST(MainMenu, ItsPanelsStayOnScreenAndApartFrom4By3To21By9) {
    // These are 4:3, 16:9 and 21:9 at one height, so only the width changes between runs.
    for (auto [width, height] : {std::pair{1440, 1080}, std::pair{1920, 1080}, std::pair{2520, 1080}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        TestApp t(Content::BuildList());
        Screen::SetSize(width, height);
        t.RunFor(1);
        t.RunFor(1);
        UiSystem::Current().Layout();
        auto rect = [&](const char* name) { return t->FindObject(name)->GetComponent<RectTransform>()->ScreenRect(); };
        const Rect screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
        // The fixed point of this test: the other items are compared with this panel, not with one
        // another.
        const Rect levels = rect("Play Panel");
        EXPECT_TRUE(Within(levels, screen)) << Describe(levels);
        for (const char* other :
             {"Play", "Upgrades", "Skins", "Shop", "Settings", "Quit", "Title", "Tagline", "Version"}) {
            const Rect r = rect(other);
            EXPECT_TRUE(Within(r, screen)) << other << " " << Describe(r);
            const Rect overlap = levels.Intersect(r);
            EXPECT_LT(overlap.width * overlap.height, 1) << other << " " << Describe(r) << " " << Describe(levels);
        }
        for (const char* inside : {"Level 1", "Level 6", "Chosen Level", "Host", "Join", "Status", "Players"})
            EXPECT_TRUE(Within(rect(inside), levels)) << inside;
        const Rect host = rect("Host"), join = rect("Join");
        // Side by side: with no shared width they can't overlap, whatever their heights.
        EXPECT_LT(host.Intersect(join).width, 1);
    }
}

TEST(MainMenu, ItsMusicIsHeardNeitherSilentNorClipped) {
    TestApp t(Content::BuildList());
    // Loopback renders the mix into memory instead of a sound device, so the samples can be
    // measured.
    if (!AudioSystem::Current().OpenLoopback(44100)) GTEST_SKIP() << "OpenAL Soft's loopback output is missing";
    // The scene needs these frames to start its music before rendering begins.
    t.Frames(2);
    // Two seconds at 44,100 a second. The average below divides by samples.size(), which stays
    // right if each moment holds more than one channel.
    const std::vector<float> samples = AudioSystem::Current().RenderSamples(2 * 44100);
    double energy = 0;
    float peak = 0;
    for (float s : samples) {
        // Widened before multiplying, so that a long sum of small squares keeps its precision.
        energy += static_cast<double>(s) * s;
        peak = std::max(peak, std::abs(s));
    }
    const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
    EXPECT_GT(rms, 0.02);
    // Full scale is 1, which a clipped signal would reach.
    EXPECT_LT(peak, 0.99f);
}

}  // namespace
