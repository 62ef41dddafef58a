/*
 * Starts the game twice over one temporary data folder and checks that the first start writes a
 * save file and the second reads it back. The frame helper gathers toasts while it waits, and
 * their texts tell which of the two paths the game took. Changes made just before the first quit
 * are what the second start looks for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "content/Scenes.h"
#include "core/ui/PopupMessageManager.h"
#include "engine/ui/Graphic.h"
#include "platform/DataFolder.h"
#include "platform/PlatformServices.h"
#include "platform/RealTime.h"
#include "platform/TempFolder.h"
#include "progression/save/CloudSaveManager.h"

namespace {

/// The texts of the toasts on the screen.
std::vector<std::string> Toasts(TestApp& t) {
    std::vector<std::string> texts;
    // A toast's label sits directly under an object whose name begins with "PopupMessage"; `rfind`
    // at position 0 tests just that prefix.
    for (Label* label : t->FindObjectsOfType<Label>())
        if (label->Object().Parent() && label->Object().Parent()->Name().rfind("PopupMessage", 0) == 0)
            texts.push_back(label->Text());
    return texts;
}

/// Runs frames until `done` holds, noting every toast that shows meanwhile: a toast closes itself after a
/// couple of seconds of game time, which a slow disk can outlast.
bool FramesUntilNoting(TestApp& t, std::vector<std::string>& toasts, const std::function<bool()>& done) {
    // Toasts are noted before `done` is asked, so one that appears on the last frame still counts.
    // A text seen again is not added twice.
    return FramesUntil(t, [&] {
        for (const std::string& text : Toasts(t))
            if (std::find(toasts.begin(), toasts.end(), text) == toasts.end()) toasts.push_back(text);
        return done();
    });
}

// The caller polls this and takes an empty result to mean that no save has been written yet.
std::string SavedText(const std::filesystem::path& folder) {
    std::string content, error;
    DataFolder::ReadFile(folder / "GameSave.json", 1 << 20, content, error);
    return content;
}

TEST(SavedGame, TheMenuMakesTheSavedGameAtTheFirstStartAndReadsItAtTheNext) {
    TempFolder data;
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    const auto folder = data.path() / "exitzone";
    {
        // The inner scope destroys the first app before the second is built, leaving the file as
        // the way for progress to pass between them.
        TestApp t(Content::BuildList());
        PlatformServices::Of(t.app()) = PlatformServices::Local();
        t.Frame();
        std::vector<std::string> toasts;
        ASSERT_TRUE(FramesUntilNoting(t, toasts, [&] { return !SavedText(folder).empty(); }));
        EXPECT_EQ(toasts, (std::vector<std::string>{"No cloud save found. Saving current progress..."}));
        auto manager = CloudSaveManager::Instance();
        EXPECT_EQ(SavedText(folder), manager->GetCurrentGameData().ToJson());

        manager->AddDiamonds(7);
        manager->AddKill();
        t->Quit();  // inside the debounce: the quit saves first
        // Quitting takes effect over later frames, so the app must be run until it says that it is
        // ready to end.
        ASSERT_TRUE(FramesUntil(t, [&] { return t->ReadyToEnd(); }));
    }
    TestApp t(Content::BuildList());
    PlatformServices::Of(t.app()) = PlatformServices::Local();
    t.Frame();
    std::vector<std::string> toasts;
    ASSERT_TRUE(FramesUntilNoting(t, toasts, [&] { return CloudSaveManager::Instance()->GetDiamonds() == 7; }));
    EXPECT_EQ(CloudSaveManager::Instance()->GetCurrentGameData().kills, 1);
    // The whole list is compared, so a repeat of the first start's "No cloud save found" would
    // fail here.
    EXPECT_EQ(toasts, (std::vector<std::string>{"Cloud save loaded successfully!"}));
}

}  // namespace
