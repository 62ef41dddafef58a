/*
 * Runs a host and its clients as separate apps and checks how a player finds a fallen one nearby
 * and raises it. Each test spawns players, fells some through a damage request on the host, lets
 * frames or seconds pass and compares what the devices report. The search, the revive state and
 * the tally of revives belong to the reviver's own device, while health is changed by requests
 * made on the host and read on either side. A frame has to pass after a fall or a move before the
 * search result is read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LevelRig.h"
#include "allocations/Allocations.h"
#include "characters/health/RevivalSystem.h"
#include "characters/states/ReviveState.h"

using Character::CharacterBasic;
using Character::RevivalSystem;
using Character::States::ReviveState;

namespace {

/// Players of the host and its clients in one level; each device holds the revive input of its own.
struct ReviveRig : LevelRig {
    TestApp& host;

    // The count leaves out the host, which is device 0: ReviveRig(2) gives the ids 0, 1 and 2.
    explicit ReviveRig(int clients) : host(Host(clients)) {}

    TestApp& Device(ClientId client) { return *apps[client]; }
    NetworkedObjectId Player(ClientId client, Vector3 at) { return SpawnPlayer(client, at); }
    void Kill(NetworkedObjectId id) {
        // One hit of 999 is far more than the 100 health of a fully raised player, so a single
        // request is enough to fell it.
        On(host, [&] { Health(host, id)->RequestTakeDamageServerRpc(999, {}, 0, Character::WeaponType::Pistol); });
    }
    void HoldRevive(ClientId client, bool held) {
        // Looked up inside the device's own scope, so that only this device's player hears the
        // input.
        Device(client).In([&] { Services::InputManager::Instance()->reviveInput = held; });
    }
    static bool Reviving(TestApp& t, NetworkedObjectId id) {
        // Judged by the concrete type of the state: no state at all, or a different one, counts as
        // not reviving. The character must already exist on the device asked, as the lookup is
        // dereferenced.
        return dynamic_cast<ReviveState*>(Find<CharacterBasic>(t, id)->CurrentState().get()) != nullptr;
    }
    static int Revives(TestApp& t) {
        int revives = 0;
        // Save data is per device, so the same call can give 1 on the client and 0 on the host.
        t.In([&] { revives = CloudSaveManager::Instance()->GetCurrentGameData().revives; });
        return revives;
    }
    static CharacterBasic* TargetOf(TestApp& t, NetworkedObjectId id) {
        return Find<RevivalSystem>(t, id)->TargetToRevive();
    }
    /// The client's player beside the host's fallen one, one frame into a revive of it.
    struct ClientRevive {
        NetworkedObjectId reviver, fallen;
    };
    ClientRevive StartClientRevive() {
        // The fallen lies 1.5 along x, within reach, and gives the facing check a known direction.
        ClientRevive r{Player(1, {0, 0, 0}), Player(0, {1.5f, 0, 0})};
        Kill(r.fallen);
        HoldRevive(1, true);
        // The input needs to be held for this one frame only: in it the client finds its target
        // and enters the revive.
        Device(1).Frame();
        HoldRevive(1, false);  // letting go does not end it
        return r;
    }
    void MoveTo(NetworkedObjectId id, Vector3 at) {
        host.In([&] { Find<CharacterBasic>(host, id)->Object().SetPosition(at); });
    }
};

}  // namespace

TEST(RevivalSystem, TheOwnerTargetsTheNearestFallenCharacterWhoseBodyReachesIntoRange) {
    ReviveRig rig(2);
    TestApp& host = rig.host;
    const auto reviver = rig.Player(0, {0, 0, 0});
    const auto near = rig.Player(1, {0, 0, 1});
    const auto far = rig.Player(2, {0, 0, 2.5f});
    RevivalSystem* search = LevelRig::Find<RevivalSystem>(host, reviver);
    EXPECT_FALSE(search->PlayerCanRevive()) << "nobody has fallen";
    rig.Kill(near);
    rig.Kill(far);
    host.Frame();
    EXPECT_TRUE(search->PlayerCanRevive());
    EXPECT_EQ(rig.TargetOf(host, reviver), LevelRig::Find<CharacterBasic>(host, near));

    struct Case {
        float nearAt;
        float farAt;
        NetworkedObjectId target;  ///< 0: none
    };
    // A body whose capsule reaches into the sphere is found, and measured to its position.
    for (const Case& c : {Case{3.2f, 2.5f, far}, Case{3.2f, 10, near}, Case{4, 10, 0}}) {
        rig.MoveTo(near, {0, 0, c.nearAt});
        rig.MoveTo(far, {0, 0, c.farAt});
        host.Frame();
        CharacterBasic* expected = c.target ? LevelRig::Find<CharacterBasic>(host, c.target) : nullptr;
        EXPECT_EQ(rig.TargetOf(host, reviver), expected) << c.nearAt << " " << c.farAt;
        EXPECT_EQ(search->PlayerCanRevive(), expected != nullptr);
    }
    // Holding the input with nobody in reach does nothing.
    rig.HoldRevive(0, true);
    host.Frames(3);
    EXPECT_FALSE(ReviveRig::Reviving(host, reviver));
    rig.HoldRevive(0, false);

    // The copies on other devices search nothing.
    rig.MoveTo(near, {0, 0, 1});
    rig.RunFor(0.5);
    EXPECT_FALSE(LevelRig::Find<RevivalSystem>(*rig.apps[1], reviver)->PlayerCanRevive());

    // A fallen reviver stops searching: what it found stays offered.
    EXPECT_TRUE(search->PlayerCanRevive());
    rig.Kill(reviver);
    // 10 is well past the 4 that was already out of reach, so a search still running would clear
    // the offer within these frames.
    rig.MoveTo(near, {0, 0, 10});
    host.Frames(3);
    EXPECT_TRUE(search->PlayerCanRevive());
}

TEST(RevivalSystem, AClientsReviveTurnsItToTheFallenAndRaisesItOnEveryPeerTwoSecondsLater) {
    ReviveRig rig(1);
    TestApp& host = rig.host;
    TestApp& client = rig.Device(1);
    const auto [reviver, fallen] = rig.StartClientRevive();
    ASSERT_TRUE(ReviveRig::Reviving(client, reviver));
    EXPECT_TRUE(LevelRig::Find<Animator>(client, reviver)->GetBool("Revive"));
    EXPECT_FALSE(ReviveRig::Reviving(host, reviver)) << "the revive runs on the reviver's own device";

    // The opening frame and 1.9 s stay just short of two seconds, so the body is still dead. The
    // 0.6 s further on passes the end and leaves about half a second for the result to reach both
    // devices.
    rig.RunFor(1.9);
    EXPECT_TRUE(ReviveRig::Reviving(client, reviver));
    EXPECT_TRUE(LevelRig::Health(host, fallen)->NetworkIsDead());
    client.In([&] {
        const Vector3 facing = LevelRig::Find<CharacterBasic>(client, reviver)->Object().Forward();
        // From (0, 0, 0) to (1.5, 0, 0) the direction is (1, 0, 0). A y near 0 means that the
        // reviver turns without tilting.
        EXPECT_NEAR(facing.x, 1, 0.01f);
        EXPECT_NEAR(facing.y, 0, 1e-4f);
    });

    rig.RunFor(0.6);
    EXPECT_FALSE(ReviveRig::Reviving(client, reviver));
    for (TestApp* t : {&host, &client}) {
        // A teammate's revive gives back 25 health, not the full 100, on both devices.
        EXPECT_EQ(LevelRig::Health(*t, fallen)->NetworkCurrentHealth(), 25);
        EXPECT_TRUE(dynamic_cast<Character::States::IdleState*>(
            LevelRig::Find<CharacterBasic>(*t, fallen)->CurrentState().get()));
    }
    EXPECT_FALSE(LevelRig::Find<RevivalSystem>(client, reviver)->PlayerCanRevive());
    EXPECT_EQ(ReviveRig::Revives(client), 1);
    EXPECT_EQ(ReviveRig::Revives(host), 0);
}

TEST(RevivalSystem, AReviveHeldThroughItsEndStartsOnTheNextFallenInReach) {
    ReviveRig rig(2);
    TestApp& host = rig.host;
    const auto reviver = rig.Player(0, {0, 0, 0});
    const auto first = rig.Player(1, {1, 0, 0});
    const auto second = rig.Player(2, {-2, 0, 0});
    // Both are in reach, at distances 1 and 2, so the order of the two revives follows from
    // distance and not from who fell first.
    rig.Kill(first);
    rig.Kill(second);
    rig.HoldRevive(0, true);
    host.Frame();
    EXPECT_EQ(rig.TargetOf(host, reviver), LevelRig::Find<CharacterBasic>(host, first));
    // The input is never let go. After 2.1 s the first revive is over and the next already runs;
    // another 2.1 s covers that one too, as two revives take about four seconds.
    rig.RunFor(2.1);
    EXPECT_FALSE(LevelRig::Health(host, first)->NetworkIsDead());
    EXPECT_TRUE(ReviveRig::Reviving(host, reviver));
    rig.RunFor(2.1);
    EXPECT_FALSE(LevelRig::Health(host, second)->NetworkIsDead());
    EXPECT_EQ(ReviveRig::Revives(host), 2);
}

TEST(RevivalSystem, AReviveThatEndsWithoutItsRequestCountsNothing) {
    struct Case {
        const char* what;
        bool reviverDies;  ///< otherwise the fallen is raised by another path
    };
    for (const Case& c : {Case{"raised by its second chance", false}, Case{"the reviver falls", true}}) {
        ReviveRig rig(1);
        TestApp& host = rig.host;
        TestApp& client = rig.Device(1);
        const auto [reviver, fallen] = rig.StartClientRevive();
        ASSERT_TRUE(ReviveRig::Reviving(client, reviver)) << c.what;
        // One second is about halfway, so the interruption lands inside the revive. The 1.5 s that
        // follow go past the point where it would have finished.
        rig.RunFor(1);
        if (c.reviverDies)
            rig.Kill(reviver);
        else
            rig.On(host, [&] { LevelRig::Health(host, fallen)->RequestReviveServerRpc(1.0f); });
        // Unless its reviver falls, a revive once begun lasts its two seconds.
        EXPECT_EQ(ReviveRig::Reviving(client, reviver), !c.reviverDies) << c.what;
        rig.RunFor(1.5);
        EXPECT_FALSE(ReviveRig::Reviving(client, reviver)) << c.what;
        // Neither outcome is the 25 of a completed revive: the full raise keeps its 100, and the
        // body whose reviver fell stays at 0.
        EXPECT_EQ(LevelRig::Health(host, fallen)->NetworkCurrentHealth(), c.reviverDies ? 0 : 100) << c.what;
        EXPECT_EQ(ReviveRig::Revives(client), 0) << c.what;
    }
}

TEST(RevivalSystem, AReviveWithoutItsSearchOrATargetEndsAtOnce) {
    ReviveRig rig(0);
    TestApp& host = rig.host;
    const auto id = rig.Player(0, {0, 0, 0});
    CharacterBasic* hub = LevelRig::Find<CharacterBasic>(host, id);
    auto revive = [&] {
        // Sets the state directly, without the input. No frame passes before the check, so the
        // state must hand over to idle within this very call.
        host.In([&] { hub->SetState(std::make_shared<ReviveState>(Character::CharacterType::Player)); });
        EXPECT_TRUE(dynamic_cast<Character::States::IdleState*>(hub->CurrentState().get()));
    };
    // The message is announced beforehand because it is logged as soon as the state is entered.
    // This first attempt has a search but nobody fallen; the second has no search component at
    // all.
    host.log().ExpectWarning("No target to revive found!");
    revive();
    host.In([&] { Destroy(*hub->Object().GetComponent<RevivalSystem>()); });
    host.Frame();
    host.log().ExpectError("RevivalSystem component not found on character!");
    revive();
    EXPECT_EQ(ReviveRig::Revives(host), 0);
}

TEST(RevivalSystem, TheEveryFrameSearchAllocatesNothing) {
    ReviveRig rig(1);
    TestApp& host = rig.host;
    const auto reviver = rig.Player(0, {0, 0, 0});
    const auto fallen = rig.Player(1, {0, 0, 1});
    rig.Kill(fallen);
    // An ordinary frame finds the target first, so anything allocated on first use falls before
    // the counting starts.
    host.Frame();
    host.In([&] {
        RevivalSystem* search = LevelRig::Find<RevivalSystem>(host, reviver);
        const AllocationCount count;
        // Steps the search alone, ten times over, which keeps the allocations of the rest of the
        // frame out of the count.
        for (int frame = 0; frame < 10; ++frame) RunFrameStep(*search);
        EXPECT_EQ(count.Made(), 0);
        EXPECT_TRUE(search->PlayerCanRevive());
    });
}
