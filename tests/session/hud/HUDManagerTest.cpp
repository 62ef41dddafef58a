/*
 * Checks how HUDManager builds the in-game interface when it is given a character, and which
 * manager holds the instance. Assigning the character is the trigger: the interface goes under the
 * safe area and OnInitialized is raised, even when there was nothing to build. Listeners therefore
 * have to be added before the character is set.
 */
#include "session/hud/HUDManager.h"

#include <gtest/gtest.h>

#include "characters/hub/CharacterBasic.h"
#include "support/TestApp.h"

using UI::PlayerHUD::HUDManager;

namespace {

/// A level with an interface manager; `complete` gives it its template and safe area.
SceneDefinition Level(const char* name, bool complete) {
    return {name, [complete](Scene& s) {
                auto& hud = s.AddObject("HUDManager").AddComponent<HUDManager>();
                if (!complete) return;
                hud.inGameUITemplate = Template("In-game UI", [](SceneObject&) {});
                hud.safeArea = &s.AddObject("Safe Area");
            }};
}

}  // namespace

TEST(HUDManager, EachCharacterWriteBuildsTheInterfaceAndIsAnnounced) {
    TestApp t{{Level("Level 1", true)}};
    t.Frame();
    int announced = 0;
    auto hud = HUDManager::Instance();
    ASSERT_TRUE(hud);
    hud->OnInitialized.Add(hud.Get(), [&] { ++announced; });
    auto& character = t->CreateObject("Player").AddComponent<Character::CharacterBasic>();
    hud->SetMainCharacterBasic(&character);
    // The same character again is not filtered out: a second interface joins the first under the
    // safe area, and the listener is called twice.
    hud->SetMainCharacterBasic(&character);
    EXPECT_EQ(hud->MainCharacterBasic(), &character);
    EXPECT_EQ(t->FindObject("Safe Area")->Children().size(), 2u);
    EXPECT_EQ(announced, 2);
}

TEST(HUDManager, WithoutItsTemplateItBuildsNothingButStillAnnounces) {
    TestApp t{{Level("Level 1", false)}};
    t.Frame();
    t.log().ExpectError("[HUDManager] The in-game UI template or the safe area is not assigned in the HUDManager.");
    int announced = 0;
    auto hud = HUDManager::Instance();
    hud->OnInitialized.Add(hud.Get(), [&] { ++announced; });
    // A null character is accepted, and the announcement still comes.
    hud->SetMainCharacterBasic(nullptr);
    EXPECT_EQ(announced, 1);
}

TEST(HUDManager, ASecondManagerGoesAndTheNextLevelsTakesOver) {
    TestApp t{{{"Level 1",
                [](Scene& s) {
                    s.AddObject("First").AddComponent<HUDManager>();
                    s.AddObject("Second").AddComponent<HUDManager>();
                }},
               Level("Level 2", true)}};
    t.Frame();
    EXPECT_EQ(HUDManager::Instance()->Object().Name(), "First");
    // By the end of the first frame the later manager's object is gone and the earlier one keeps
    // the instance.
    EXPECT_EQ(t->FindObject("Second"), nullptr);
    t->LoadScene("Level 2");
    t.Frame();
    // The first level's manager must not block the one that arrives with Level 2.
    ASSERT_TRUE(HUDManager::Instance());
    EXPECT_EQ(HUDManager::Instance()->Object().GetScene().Name(), "Level 2");
}
