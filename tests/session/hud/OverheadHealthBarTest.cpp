/*
 * Runs a host and a client side by side through LevelRig and judges the overhead bar by what
 * stands in the host's scene: its position, its name label and its fill image. The first test
 * spawns, damages, moves and removes a player, running the rig between steps so that each change
 * can reach the bar. The second builds bars by hand to see which unset references they report.
 */
#include "session/hud/OverheadHealthBar.h"

#include <gtest/gtest.h>

#include "characters/health/LevelRig.h"

using Character::CharacterBasic;

namespace {

// Yields null once the bar is gone, which the last check of the first test relies on. Name and
// Fill use the result without a test, so call them only while a bar exists.
SceneObject* Bar(TestApp& t) { return t->FindObject("Overhead bar"); }
std::string Name(TestApp& t) { return Bar(t)->Find("Name")->GetComponent<Label>()->Text(); }
float Fill(TestApp& t) { return Bar(t)->Find("Fill")->GetComponent<Image>()->fillAmount; }

}  // namespace

TEST(OverheadHealthBar, ShowsTheNameOnceItArrivesAndFollowsTheHealthAndTheCharacter) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    NetworkedObjectId id = 0;
    host.In([&] {
        SceneObject& o = Instantiate(LevelRig::Player(), {2, 0, 3}, Math::Identity);
        o.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(1, false);
        id = o.GetComponent<NetworkedObject>()->Id();
    });
    host.Frame();
    EXPECT_EQ(Name(host), "Player");  // the owner has not published its name yet
    rig.RunFor(0.5);
    EXPECT_EQ(Name(host), "Guest");
    EXPECT_EQ(Fill(host), 1.0f);
    host.In([&] { EXPECT_EQ(Bar(host)->Position(), Vector3(2, 2, 3)); });

    rig.On(client, [&] {
        LevelRig::Health(client, id)
            ->RequestTakeDamageServerRpc(75, Vector3(0, 0, 1), 0.0f, Character::WeaponType::Pistol);
    });
    // 75 damage leaves a quarter of the bar, which fits a full health of 100: (100 - 75) / 100 =
    // 0.25.
    EXPECT_FLOAT_EQ(Fill(host), 0.25f);

    host.In([&] { LevelRig::Find<CharacterBasic>(host, id)->Object().SetPosition({-1, 0, 0}); });
    // The bar catches up with its character during a frame, so one has to run between the move and
    // the check.
    host.Frame();
    host.In([&] { EXPECT_EQ(Bar(host)->Position(), Vector3(-1, 2, 0)); });

    // The player quits: the bar goes with the character, and the tracker is left with nobody.
    host.log().ExpectWarning("[PlayerTracker] No players to check");
    LevelRig::Net(client, [](NetworkController& n) {
        n.Shutdown();
        return true;
    });
    rig.RunFor(1, &client);
    host.In([&] { EXPECT_EQ(Bar(host), nullptr); });
}

TEST(OverheadHealthBar, ReportsEachMissingReferenceInTurn) {
    LevelRig rig;
    TestApp& host = rig.Host();
    const auto enemy = rig.SpawnEnemy();
    // The first three errors belong to the bar without a character, the last three to the one
    // given an enemy. Only the second reports the name label: the first gets no further than the
    // missing character.
    host.log().ExpectError("[OverheadHealthBar] Health Bar Canvas is not assigned.");
    host.log().ExpectError("[OverheadHealthBar] Health Bar Fill Image is not assigned.");
    host.log().ExpectError("[OverheadHealthBar] Character reference is not assigned.");
    host.log().ExpectError("[OverheadHealthBar] Health Bar Canvas is not assigned.");
    host.log().ExpectError("[OverheadHealthBar] Health Bar Fill Image is not assigned.");
    host.log().ExpectError("[OverheadHealthBar] Player Name Text is not assigned.");
    host.In([&] {
        auto& bare = host->CreateObject("Bare bar").AddComponent<UI::OverheadHealthBar>();
        bare.Initialize(nullptr);
        auto& unnamed = host->CreateObject("Unnamed bar").AddComponent<UI::OverheadHealthBar>();
        unnamed.Initialize(LevelRig::Find<CharacterBasic>(host, enemy));
    });
    rig.RunFor(0.5);
    // A bar that was never given a character stays; the other follows its character.
    host.In([&] {
        EXPECT_NE(host->FindObject("Bare bar"), nullptr);
        const Vector3 character = LevelRig::Find<CharacterBasic>(host, enemy)->Object().Position();
        EXPECT_EQ(host->FindObject("Unnamed bar")->Position(), character + Vector3(0, 2, 0));
    });
}
