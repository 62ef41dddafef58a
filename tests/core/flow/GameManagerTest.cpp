/*
 * Runs the hub of game events through scene loads and direct triggers. Each test builds an
 * application from a small scene list, lets frames carry out loads and first-frame subscriptions,
 * and compares the strings noted by a listener component or the messages in the log. The hub
 * outlives the scene that made it, so tests that load scenes also keep their listener across loads
 * and check that later copies of the hub give way to the first.
 */
#include "core/flow/GameManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestApp.h"

using Managers::GameManager;

namespace {

/// Notes every event of the hub in order.
class Listener : public Component {
public:
    std::vector<std::string> heard;

protected:
    // Subscribing here means the hub must exist by the listener's first frame, and that the
    // listener hears nothing until a frame has run after its creation. Tests therefore step a
    // frame before they trigger anything it should note.
    void OnFirstFrame() override {
        auto hub = GameManager::Instance();
        hub->OnGameStart.Add(this, [this](std::int32_t level) { heard.push_back("start " + std::to_string(level)); });
        hub->OnNewSceneLoaded.Add(this, [this](Scene& s, LoadSceneMode) { heard.push_back("loaded " + s.Name()); });
        hub->OnReturnedToMainMenu.Add(this, [this] { heard.push_back("returned"); });
        hub->OnGameOver.Add(this, [this] { heard.push_back("over"); });
    }
};

// The first definition returned is the scene the run starts in. The entries "Level 7" and "level
// 1" are loadable scenes without a level number, needed to reach the refusal in GetCurrentLevel.
std::vector<SceneDefinition> Scenes(bool menuFirst) {
    SceneDefinition menu{"Main Menu", [](Scene& s) { s.AddObject("GameManager").AddComponent<GameManager>(); }};
    SceneDefinition level{"Level 1", [](Scene& s) { s.AddObject("Ground"); }};
    SceneDefinition sixth{"Level 6", nullptr}, seventh{"Level 7", nullptr}, lower{"level 1", nullptr};
    if (menuFirst) return {menu, level, sixth, seventh, lower};
    level.build = menu.build;  // a run that starts in a level brings its own hub
    return {level, menu};
}

TEST(GameManager, OnlyTheFirstMenuLoadIsSilent) {
    TestApp t(Scenes(true));
    t.Frame();
    // Drops the startup messages, so the log check at the end can be met only by the later loads.
    t.log().Clear();
    Ref<GameManager> hub = GameManager::Instance();
    auto& listener = t->CreateObject("Listener").AddComponent<Listener>();
    // Without this the listener would go away with the scene it was created in, at the first load
    // below.
    t->KeepAcrossLoads(listener.Object());
    t.Frame();

    t->LoadScene("Level 1");
    t.Frame();
    t->LoadScene("Main Menu");
    t.Frame();
    t->LoadScene("Main Menu");
    t.Frame();
    // On a menu load the hub raises the scene event before the return event. Going from the menu
    // to the menu counts as a return too, so the pair appears twice.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded Level 1", "loaded Main Menu", "returned",
                                                        "loaded Main Menu", "returned"}));
    EXPECT_EQ(GameManager::Instance(), hub);  // each menu's copy destroyed itself
    EXPECT_EQ(t->FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_TRUE(t.log().Contains("[GameManager] Returned to Main Menu", LogLevel::Info));
}

TEST(GameManager, ARunThatStartsInALevelHearsNoReturnAtItsFirstMenu) {
    TestApp t(Scenes(false));
    t.Frame();
    auto& listener = t->CreateObject("Listener").AddComponent<Listener>();
    t->KeepAcrossLoads(listener.Object());
    t.Frame();
    t->LoadScene("Main Menu");
    t.Frame();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"loaded Main Menu"}));
    EXPECT_TRUE(t.log().Contains("Initial Main Menu load - no event triggered", LogLevel::Info));
}

TEST(GameManager, MapsLevelScenesToNumbersAndRefusesTheRest) {
    TestApp t(Scenes(true));
    t.Frame();
    auto level = [&](const char* scene) {
        t->LoadScene(scene);
        // The frame completes the load, so that the current scene is the requested one when the
        // level is read.
        t.Frame();
        return GameManager::Instance()->GetCurrentLevel();
    };
    EXPECT_EQ(level("Level 1"), 1);
    EXPECT_EQ(level("Level 6"), 6);
    // The lower-case "level 1" shows that names are matched with their case. The failure line is
    // reached only if the lookup returns instead of throwing.
    for (const char* other : {"Main Menu", "Level 7", "level 1"}) {
        try {
            level(other);
            ADD_FAILURE() << other;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Scene '") + other + "' is not mapped to a level index.");
        }
    }
}

TEST(GameManager, TriggersLogAndRaiseSynchronously) {
    TestApp t(Scenes(true));
    t.Frame();
    auto hub = GameManager::Instance();
    hub->TriggerGameStart(3);  // no subscriber: only logs
    EXPECT_TRUE(t.log().Contains("[GameManager] Game Start triggered for level 3", LogLevel::Info));

    auto& listener = t->CreateObject("Listener").AddComponent<Listener>();
    t.Frame();
    // Added after the listener's own subscription from its first frame, so "over" is noted before
    // this handler raises the nested start. That gives "over", then "start 4". The earlier start
    // for level 3 had no subscriber and left no entry.
    hub->OnGameOver.Add(&listener, [&] { hub->TriggerGameStart(4); });  // nests inside the first raise
    hub->TriggerGameStart(3);
    hub->TriggerGameOver();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"start 3", "over", "start 4"}));

    hub->QuitApplication();
    EXPECT_TRUE(t->QuitRequested());
}

TEST(GameManager, ASecondHubChangesNothingAndItsEndLeavesTheInstance) {
    TestApp t(Scenes(true));
    t.Frame();
    auto hub = GameManager::Instance();
    auto& listener = t->CreateObject("Listener").AddComponent<Listener>();
    t.Frame();
    Ref<SceneObject> copy = t->CreateObject("Copy");
    copy->AddComponent<GameManager>();
    t.Frame();
    // The reference turns false once its object is gone: the second hub took its whole object with
    // it, not just the component.
    EXPECT_FALSE(copy);
    EXPECT_EQ(GameManager::Instance(), hub);
    // A single "over" shows that the first hub still holds the listener's subscription and raises
    // it once.
    hub->TriggerGameOver();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"over"}));

    Destroy(hub->Object());
    t.Frame();
    EXPECT_FALSE(GameManager::Instance());
}

}  // namespace
