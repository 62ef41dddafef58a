/*
 * Checks how a level ends: PlayerTracker decides between offering a second chance and ending the
 * game, and VictoryTrigger decides the win. The helpers act on one device's copy of a character
 * and let no time pass, so a test runs the rig afterwards before it looks at the notes. Those
 * notes are the game-flow events each device heard, in order, which shows both what was announced
 * and how often.
 */
#include <gtest/gtest.h>

#include "LevelRig.h"

using Character::HealthSystem;
using Character::PlayerTracker;
using Character::WeaponType;

namespace {

using Notes = std::vector<std::string>;

// 999 is far above the maximum of 100, so one request is enough from any health.
void Kill(TestApp& t, NetworkedObjectId id) {
    HealthSystem* h = LevelRig::Health(t, id);
    t.In([&] { h->RequestTakeDamageServerRpc(999, Vector3(), 0, WeaponType::Pistol); });
}
// Marks the chance as spent without reviving, which leaves a dead character dead.
void SpendSecondChance(TestApp& t, NetworkedObjectId id) {
    HealthSystem* h = LevelRig::Health(t, id);
    t.In([&] { h->SetIsSecondChanceUsed(true); });
}
void Revive(TestApp& t, NetworkedObjectId id) {
    HealthSystem* h = LevelRig::Health(t, id);
    t.In([&] { h->RequestReviveServerRpc(0.25f); });
}

}  // namespace

TEST(PlayerTracker, OnePlayerDownIsOfferedASecondChanceThenTheGameIsOverOnce) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto player = rig.SpawnPlayer(1);

    Kill(client, player);
    rig.RunFor(0.5);
    EXPECT_TRUE(host.log().Contains("[PlayerTracker] Death check - Alive: 0/1, Dead: 1/1, AllSecondChanceUsed: False",
                                    LogLevel::Info));
    EXPECT_EQ(rig.events[&host], Notes{"all down"});
    // The client hears the announcement too, although the host alone decides.
    EXPECT_EQ(rig.events[&client], Notes{"all down"});

    SpendSecondChance(client, player);  // the offer ran out
    rig.RunFor(0.5);
    EXPECT_TRUE(host.log().Contains("[HealthSystem] Second chance used set to: True", LogLevel::Info));
    EXPECT_EQ(rig.events[&host], (Notes{"all down", "game over"}));
    EXPECT_EQ(rig.events[&client], (Notes{"all down", "game over"}));

    // Nothing more in this level: a revive that comes late raises nobody, and the game is over once.
    host.log().Clear();
    Revive(client, player);
    rig.RunFor(3);
    EXPECT_TRUE(host.log().Contains("[HealthSystem] Revive ignored: the game is over", LogLevel::Info));
    EXPECT_TRUE(LevelRig::Health(host, player)->NetworkIsDead());
    // Asks for the decision once more by hand; the tracker must remember that it has already ended
    // the game.
    host.In([] { PlayerTracker::Instance()->CheckGameOverCondition(); });
    EXPECT_TRUE(host.log().Contains("[PlayerTracker] Game over already triggered", LogLevel::Info));
    EXPECT_EQ(rig.events[&client], (Notes{"all down", "game over"}));
}

TEST(PlayerTracker, TwoPlayersAreAllDownOnlyTogetherAndTheOfferIsRepeatedUntilBothAreSpent) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    const auto mine = rig.SpawnPlayer(0);
    const auto theirs = rig.SpawnPlayer(1);
    // A living enemy must not keep the players from counting as all down.
    rig.SpawnEnemy();
    Notes& notes = rig.events[&host];

    // One of two down decides nothing. With both down the offer is made, with one chance spent it
    // is made again, and only with both spent is the game over.
    Kill(host, mine);
    rig.RunFor(0.5);
    EXPECT_EQ(notes, Notes{});
    Kill(host, theirs);
    rig.RunFor(0.5);
    EXPECT_EQ(notes, Notes{"all down"});
    SpendSecondChance(host, mine);  // the other still has one
    rig.RunFor(0.5);
    EXPECT_EQ(notes, (Notes{"all down", "all down"}));
    SpendSecondChance(host, theirs);
    rig.RunFor(0.5);
    EXPECT_EQ(notes, (Notes{"all down", "all down", "game over"}));
}

// The order inside a revive matters here: were the flag set while the player still counted as
// dead, the tracker would see everyone down with no chance left and end the game.
TEST(PlayerTracker, ARevivedPlayerIsAliveWhenItsSecondChanceIsSpent) {
    LevelRig rig;
    TestApp& host = rig.Host();
    const auto player = rig.SpawnPlayer(0);
    Kill(host, player);
    rig.RunFor(0.5);
    Revive(host, player);  // health first, then the flag
    rig.RunFor(0.5);
    EXPECT_TRUE(host.log().Contains("Dead=False, SecondChanceUsed=True", LogLevel::Info));
    EXPECT_EQ(rig.events[&host], Notes{"all down"});
}

TEST(PlayerTracker, WhenTheLastLivingPlayerLeavesThoseDownAreDecidedAtOnce) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto mine = rig.SpawnPlayer(0);
    rig.SpawnPlayer(1);
    Kill(host, mine);
    // The host's player is down for good, but the client's still lives, so nothing is announced
    // yet.
    SpendSecondChance(host, mine);
    rig.RunFor(0.5);
    EXPECT_EQ(rig.events[&host], Notes{});

    // The host removes the character of a client who left, and that removal must trigger a new
    // decision. No offer comes before the end, since the one remaining player has spent its
    // chance.
    NetworkRig::Net(client, [](NetworkController& n) {
        n.Shutdown();
        return true;
    });
    rig.RunFor(1);
    EXPECT_TRUE(host.log().Contains("[PlayerTracker] Player unregistered", LogLevel::Info));
    EXPECT_EQ(rig.events[&host], Notes{"game over"});
}

TEST(PlayerTracker, RegistersEachPlayerOnceAndOnlyOnTheHost) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto player = rig.SpawnPlayer(1);
    host.log().ExpectWarning("already registered");
    host.In([&] {
        auto& tracker = *PlayerTracker::Instance();
        auto* hub = NetworkController::Instance()->SpawnedObject(player)->GetComponent<Character::CharacterBasic>();
        tracker.RegisterPlayer(hub);
        // Still 1: the player was registered when it spawned, and the second call adds nothing.
        EXPECT_EQ(tracker.PlayerCount(), 1);
    });
    client.In([&] {
        auto& tracker = *PlayerTracker::Instance();
        EXPECT_FALSE(tracker.Enabled());
        tracker.CheckGameOverCondition();  // the host alone decides
    });
    rig.RunFor(0.5);
    EXPECT_EQ(rig.events[&client], Notes{});

    // A second tracker in the scene removes itself.
    host.In([&] {
        SceneObject& second = host->ActiveScene().AddObject("Another tracker");
        second.AddComponent<PlayerTracker>();
    });
    // Gives the second tracker a frame in which to remove itself.
    host.Frame();
    host.In([&] { EXPECT_EQ(host->FindObject("Another tracker"), nullptr); });
}

TEST(VictoryTrigger, WinsOnceWhenAsManyPlayersStandInTheZoneAsPeersAreConnected) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto mine = rig.SpawnPlayer(0);
    const auto theirs = rig.SpawnPlayer(1);
    const auto enemy = rig.SpawnEnemy();
    // Places a character on the given device, then runs the rig for a moment so that physics can
    // notice it entering or leaving the zone.
    auto move = [&](TestApp& t, NetworkedObjectId id, Vector3 to) {
        t.In([&] { NetworkController::Instance()->SpawnedObject(id)->Object().SetPosition(to); });
        rig.RunFor(0.2);
    };
    // The rig's zone is 10 deep around z = 50, so it spans z 45 to 55 and the origin lies well
    // outside.
    const Vector3 inside{0, 0, 50}, outside{0, 0, 0};

    // An enemy in the zone is no player.
    move(host, enemy, inside);
    move(host, mine, inside);
    // One player stands here while two peers are connected.
    EXPECT_EQ(rig.events[&host], Notes{});
    // Both players: victory, on the host alone.
    move(host, theirs, inside);
    EXPECT_EQ(rig.events[&host], Notes{"victory"});
    EXPECT_EQ(rig.events[&client], Notes{});
    // Leaving and coming back wins nothing more.
    move(host, mine, outside);
    move(host, mine, inside);
    EXPECT_EQ(rig.events[&host], Notes{"victory"});
}

// The number needed falls from three to two when a client leaves, so a reference left over from
// that client's character would be enough, with the host's, for a false victory.
TEST(VictoryTrigger, APlayerWhoLeftTheSessionNoLongerCountsInTheZone) {
    LevelRig rig;
    TestApp& host = rig.Host(2);
    const auto first = rig.SpawnPlayer(1);
    rig.SpawnPlayer(2);
    const auto mine = rig.SpawnPlayer(0);
    // The character stands in the zone before its client leaves, which makes it one that the
    // trigger has to forget.
    host.In([&] { NetworkController::Instance()->SpawnedObject(first)->Object().SetPosition({0, 0, 50}); });
    rig.RunFor(0.2);
    NetworkRig::Net(*rig.apps[1], [](NetworkController& n) {
        n.Shutdown();
        return true;
    });
    rig.RunFor(1);
    // Two peers are left; the one who left and the host make two references, but only one stands here.
    host.In([&] { NetworkController::Instance()->SpawnedObject(mine)->Object().SetPosition({0, 0, 50}); });
    rig.RunFor(0.2);
    EXPECT_EQ(rig.events[&host], Notes{});
}
