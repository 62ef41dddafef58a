/*
 * Tests the toasts and popup windows shown over the game. A menu scene creates the event hub, the
 * save manager and both popup managers; toasts and windows are instantiated from templates under
 * the "Safe Area" object of the current scene. The managers survive a scene load but the panel
 * does not, so several cases check how a new or missing panel is handled. Toast expectations are
 * strings combining name, text and height, which show the stacking order at a glance.
 */
#include <gtest/gtest.h>

#include "core/flow/GameManager.h"
#include "core/ui/PopupMessageManager.h"
#include "core/ui/PopupWindow.h"
#include "core/ui/UIAnimator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/save/CloudSaveManager.h"
#include "support/TestApp.h"

using UI::PopupMessageManager;
using UI::PopupWindow;
using UI::PopupWindowMessageManager;

namespace {

// Serves as the whole of "Level 1" and as a part of the menu, so a panel with the same name can be
// found after either load.
void SafeAreaCanvas(Scene& s) {
    SceneObject& canvas = s.AddObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    SceneObject& safe = canvas.AddChild("Safe Area");
    safe.AddComponent<RectTransform>().Stretch();
    safe.AddComponent<SafeArea>();
}

/// A toast at (0, -300) that closes itself after `seconds`.
Template Toast(const char* name, float seconds) {
    return Template(name, [seconds](SceneObject& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.anchoredPosition = {0, -300};
        root.AddChild("Text").AddComponent<Label>();
        auto& animator = root.AddComponent<UI::Animator::PopupAnimator>();
        // The toast's own root is the single item, so the whole toast grows in and shrinks out.
        animator.itemsToPopUp = std::vector<Ref<RectTransform>>{&rect};
        animator.autoCloseIn = seconds;
        // Destroying closed toasts takes them out of the panel's children, while deactivated ones
        // would stay there and still be listed by Shown.
        animator.destroyOnClose = true;
    });
}

// The level scene has none of these services, so tests that load it rely on the ones made here
// living on.
void Menu(Scene& s) {
    s.AddObject("GameManager").AddComponent<Managers::GameManager>();
    s.AddObject("CloudSaveManager").AddComponent<CloudSaveManager>();
    SafeAreaCanvas(s);
    SceneObject& services = s.AddObject("Popups");
    auto& toasts = services.AddComponent<PopupMessageManager>();
    // The two kinds carry different times, 2 and 3 seconds, but start at the same height of -300,
    // so they stack together.
    toasts.textOnlyPopupTemplate = Toast("Toast", 2);
    toasts.textWithBackgroundPopupTemplate = Toast("Banner", 3);
    services.AddComponent<PopupWindowMessageManager>().popupWindowTemplate = Template("Window", [](SceneObject& root) {
        root.AddComponent<RectTransform>();
        auto& window = root.AddComponent<PopupWindow>();
        window.titleText = &root.AddChild("Title").AddComponent<Label>();
        window.messageText = &root.AddChild("Message").AddComponent<Label>();
        window.closeButton = &root.AddChild("Close").AddComponent<Button>();
        window.okButton = &root.AddChild("OK").AddComponent<Button>();
    });
}

class Popups : public ::testing::Test {
protected:
    // The application member is initialised before this body runs, although it is declared further
    // down. The frame gets the menu scene and its managers running before a test uses them.
    Popups() { t.Frame(); }

    PopupMessageManager& toasts() { return *PopupMessageManager::Instance(); }
    /// Each toast on the screen as "name: text @ height", oldest first.
    std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        SceneObject* safe = t->FindObject("Safe Area");
        if (!safe) return shown;
        for (SceneObject* toast : safe->Children()) {
            // Toasts already marked for destruction are left out even though they remain children
            // until the frame completes. `rfind` at position 0 is a prefix test, which also skips
            // other children of the panel.
            if (toast->IsDestroying() || toast->Name().rfind("PopupMessage", 0) != 0) continue;
            shown.push_back(toast->Name() + ": " + toast->GetComponentInChildren<Label>()->Text() + " @ " +
                            std::to_string(static_cast<int>(toast->GetComponent<RectTransform>()->anchoredPosition.y)));
        }
        return shown;
    }

    TestApp t{{{"Main Menu", Menu}, {"Level 1", SafeAreaCanvas}}};
};

TEST_F(Popups, NewToastsPushTheOlderOnesUp) {
    // Each new toast appears at -300 and lifts those already shown by 100, so after three messages
    // the first has gone from -300 through -200 to -100.
    toasts().ShowPopupMessage("one");
    toasts().ShowPopupMessage("two");
    toasts().ShowPopupMessage("three");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"PopupMessageTextOnly: one @ -100", "PopupMessageTextOnly: two @ -200",
                                                 "PopupMessageTextOnly: three @ -300"}));
    // They close by themselves; a later toast takes the template's place and moves nothing.
    t.RunFor(2.5);
    EXPECT_TRUE(Shown().empty());
    toasts().ShowPopupMessage("four");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"PopupMessageTextOnly: four @ -300"}));
}

TEST_F(Popups, ACustomDurationReplacesTheTemplatesTime) {
    // The times are 0.5, 6 and the template's 2 seconds. After 1 s the short toast is gone, after
    // 3 s the usual one too, and the long one stands at -200 because one toast came after it. By
    // 6.5 s it has closed as well.
    toasts().ShowPopupMessage("short", 0.5f);
    toasts().ShowPopupMessageWithBackground("long", 6);
    toasts().ShowPopupMessage("usual");
    t.RunFor(1);
    EXPECT_EQ(Shown().size(), 2u);
    t.RunFor(2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"PopupMessageWithBackground: long @ -200"}));
    t.RunFor(3.5);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Popups, GameEventsAndSaveStatusesBecomeToasts) {
    // The toasts must land in the level's own panel, since the menu's panel went away with its
    // scene.
    t->LoadScene("Level 1");
    t.Frame();
    Managers::GameManager::Instance()->TriggerGameStart(1);
    Managers::GameManager::Instance()->TriggerGameVictory();
    Managers::GameManager::Instance()->TriggerGameOver();
    CloudSaveManager::Instance()->LoadFromCloud();  // signed out: a status
    // Four toasts share one stack whatever their kind: the first has been lifted three times, from
    // -300 to 0, and the save status came last.
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"PopupMessageWithBackground: Level 1 @ 0",
                                        "PopupMessageWithBackground: Level Complete! @ -100",
                                        "PopupMessageWithBackground: Game Over! @ -200",
                                        "PopupMessageTextOnly: Not authenticated. Loading default data. @ -300"}));
    toasts().HideAllPopups();
    t.Frame();
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Popups, AnEmptyTextOrAMissingPanelShowsNothing) {
    t.log().ExpectWarning("Cannot show popup with empty message!");
    toasts().ShowPopupMessage("");
    // Destroying the canvas takes its safe area child along. Shown returns an empty list without a
    // panel, so the expected error is what proves that the manager noticed the loss.
    Destroy(*t->FindObject("Canvas"));
    t.Frame();
    t.log().ExpectError("SafeArea is not initialized!");
    toasts().ShowPopupMessage("lost");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(Popups, WindowsOpenUnderTheSafeAreaAndEachClosesByItself) {
    auto& windows = *PopupWindowMessageManager::Instance();
    // Expected although the panel exists: the first window finds no transform held yet, logs this
    // and then looks the panel up. The second window uses the one found, so there is a single
    // warning for two windows.
    t.log().ExpectWarning("SafeArea transform not found.");
    windows.ShowPopupWindow("First", "one");
    windows.ShowPopupWindow("Second", "two");
    auto open = t->FindObjectsOfType<PopupWindow>();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[1]->titleText->Text(), "Second");
    EXPECT_EQ(open[1]->messageText->Text(), "two");
    EXPECT_EQ(open[0]->Object().Parent(), t->FindObject("Safe Area"));
    // Raising the button's event stands in for a click. OK and Close each shut the window they
    // belong to and leave the other open.
    open[0]->okButton->onClick.Raise();
    t.Frame();
    // The list is fetched again because the earlier one still holds the window that has just been
    // destroyed.
    open = t->FindObjectsOfType<PopupWindow>();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->titleText->Text(), "Second");
    open[0]->closeButton->onClick.Raise();
    t.Frame();
    EXPECT_TRUE(t->FindObjectsOfType<PopupWindow>().empty());

    // A new scene: the first window looks for its panel again, once.
    t->LoadScene("Level 1");
    t.Frame();
    t.log().ExpectWarning("SafeArea transform not found.");
    windows.ShowPopupWindow("Third", "three");
    windows.ShowPopupWindow("Fourth", "four");
    EXPECT_EQ(t->FindObjectsOfType<PopupWindow>().size(), 2u);
    // The manager is the same object as before the load, so the `windows` reference taken at the
    // start of the test is still valid here.
    EXPECT_EQ(PopupWindowMessageManager::Instance(), &windows);
}

}  // namespace
