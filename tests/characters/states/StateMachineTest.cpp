/*
 * Exercises the character state machine on a host and, where replication matters, on a client.
 * Probe states record the calls that the hub makes on them, while a StateJournal attached to the
 * hub's object records what the hub announces to its listeners. Tests set input, health or
 * positions, let frames pass, then compare the journal with the expected sequence. Take empties
 * the journal, so each comparison covers only what happened since the one before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "../health/LevelRig.h"
#include "allocations/Allocations.h"
#include "characters/states/SpecialAttackStates.h"

using Character::CharacterBasic;
using Character::CharacterType;
using namespace Character::States;

namespace {

using Lines = std::vector<std::string>;

/// A state that notes what the hub does with it.
struct Probe : IState {
    // A reference, so that several probes write into one list and the order of calls between them
    // can be checked.
    Lines& log;
    std::string name;
    Probe(Lines& l, std::string n) : log(l), name(std::move(n)) {}
    Character::CharacterType CharacterType() const override { return Character::CharacterType::Player; }
    void Enter(CharacterBasic&, Character::CharacterAbilityPoints*) override { log.push_back("enter " + name); }
    void Update(CharacterBasic&, Character::CharacterAbilityPoints*) override {}
    void LateUpdate(CharacterBasic&, float) override {}
    void Exit(CharacterBasic&) override { log.push_back("exit " + name); }
};

/// Notes each state change of a hub by the class of the new state.
struct StateJournal : Component {
    Lines lines;
    // State changes and the dash and special attack events go into the same list, which keeps
    // their order relative to each other. The state that is current at this moment is not noted,
    // only later changes.
    void Follow(CharacterBasic& hub) {
        hub.OnStateChanged.Add(this, [this](IState* s) { lines.push_back(Name(s)); });
        hub.OnSpecialAttackStart.Add(this, [this] { lines.push_back("special start"); });
        hub.OnSpecialAttackEnd.Add(this, [this] { lines.push_back("special end"); });
        hub.OnDashStart.Add(this, [this] { lines.push_back("dash start"); });
        hub.OnDashEnd.Add(this, [this] { lines.push_back("dash end"); });
    }
    // Both special attack classes share one name. Walking, attacking, probe and null states match
    // no cast and come out as "other".
    static std::string Name(IState* s) {
        if (dynamic_cast<IdleState*>(s)) return "Idle";
        if (dynamic_cast<RunState*>(s)) return "Run";
        if (dynamic_cast<DashState*>(s)) return "Dash";
        if (dynamic_cast<DeadState*>(s)) return "Dead";
        if (dynamic_cast<FallingState*>(s)) return "Falling";
        if (dynamic_cast<SpinningJumpSpecialAttackState*>(s) || dynamic_cast<BackSlideSpecialAttackState*>(s))
            return "Special";
        return "other";
    }
    Lines Take() { return std::exchange(lines, {}); }
};

// The journal is a component on the hub's own object, so the returned reference is valid only as
// long as that character exists.
StateJournal& Follow(TestApp& t, CharacterBasic* hub) {
    StateJournal* j = nullptr;
    t.In([&] {
        j = &hub->Object().AddComponent<StateJournal>();
        j->Follow(*hub);
    });
    return *j;
}

std::string Current(TestApp& t, CharacterBasic* hub) {
    std::string name;
    t.In([&] { name = StateJournal::Name(hub->CurrentState().get()); });
    return name;
}

}  // namespace

TEST(StateMachine, SetStateExitsEntersAndAnnouncesOnlyARealChange) {
    LevelRig rig;
    TestApp& host = rig.Host();
    auto id = rig.SpawnPlayer(NetworkController::HostClientId);
    CharacterBasic* hub = LevelRig::Find<CharacterBasic>(host, id);
    ASSERT_NE(hub, nullptr);
    // The first state is entered at the first frame without an announcement.
    EXPECT_EQ(Current(host, hub), "Idle");
    StateJournal& journal = Follow(host, hub);
    // The animator bridge knows only the game's own states.
    host.In([&] { Destroy(*hub->characterAnimator); });
    host.Frame();

    Lines log;
    host.In([&] {
        auto a = std::make_shared<Probe>(log, "a");
        hub->SetState(a);
        hub->SetState(a);  // already current: nothing
        hub->SetState(std::make_shared<Probe>(log, "b"));
        // The hub still holds the replaced state, so it can be compared by identity with the one
        // set earlier.
        EXPECT_EQ(hub->PreviousState(), a);
    });
    EXPECT_EQ(log, (Lines{"enter a", "exit a", "enter b"}));
    // Three calls to SetState give two announcements, because the repeated one is ignored. Both
    // probes read as "other".
    EXPECT_EQ(journal.Take(), (Lines{"other", "other"}));
}

TEST(StateMachine, APlayerDashesOnAWholeChargeAndRunsOnWithATimeStart) {
    LevelRig rig;
    TestApp& host = rig.Host();
    auto id = rig.SpawnGunner(NetworkController::HostClientId);
    CharacterBasic* hub = LevelRig::Find<CharacterBasic>(host, id);
    auto* points = LevelRig::Find<Character::CharacterAbilityPoints>(host, id);
    ASSERT_NE(points, nullptr);
    StateJournal& journal = Follow(host, hub);
    auto& input = *Services::InputManager::Instance();

    host.In([&] {
        input.moveInput = {1, 0};
        hub->SetState(std::make_shared<RunState>(CharacterType::Player));
        points->SetCurrentDashes(2.7f);
    });
    host.Frame();
    host.In([&] { input.dashInput = true; });
    host.Frame();
    // A charge is still left after this dash, so the input is dropped after one frame to keep it
    // from asking for another.
    host.In([&] { input.dashInput = false; });
    EXPECT_EQ(Current(host, hub), "Dash");
    // The dash event comes before the announcement of the new state, so its listeners run first.
    EXPECT_EQ(journal.Take(), (Lines{"Run", "dash start", "Dash"}));
    // The fraction is lost, and no charge comes back while the dash lasts.
    host.Frames(5);
    EXPECT_EQ(Current(host, hub), "Dash");
    // 2.7 counts as two whole charges, and the dash spends one of them, leaving exactly 1.
    EXPECT_EQ(points->CurrentDashes(), 1.0f);

    // Some frames of the dash have already passed, so waiting its full duration again is certain
    // to reach the end.
    rig.RunFor(points->DashDuration());
    EXPECT_EQ(Current(host, hub), "Run");
    EXPECT_EQ(journal.Take(), (Lines{"dash end", "Run"}));
    host.In([&] {
        auto* run = dynamic_cast<RunState*>(hub->CurrentState().get());
        // The run after a dash starts its clock at 0.3 instead of 0. The dash was still going when
        // the wait began, so less than one dash duration can have been added since.
        EXPECT_GE(run->StateTime, 0.3f);
        EXPECT_LT(run->StateTime, 0.3f + points->DashDuration());
        input.moveInput = {0, 0};
    });
    host.Frame();
    EXPECT_EQ(Current(host, hub), "Idle");
}

TEST(StateMachine, OneRunningFrameCanPassThroughIdleAndASpecialAttackIntoADash) {
    LevelRig rig;
    TestApp& host = rig.Host();
    auto id = rig.SpawnGunner(NetworkController::HostClientId);
    CharacterBasic* hub = LevelRig::Find<CharacterBasic>(host, id);
    StateJournal& journal = Follow(host, hub);
    auto& input = *Services::InputManager::Instance();

    host.In([&] {
        input.moveInput = {1, 0};
        hub->SetState(std::make_shared<RunState>(CharacterType::Player));
    });
    rig.RunFor(0.6);
    // Discards the entry for the run, so that the comparison below holds only the chain from the
    // single frame.
    journal.Take();
    host.In([&] {
        // All three inputs change together before the next frame. Stopping leads to idle, idle
        // accepts the special attack, and the dash cuts that short, so the special attack's end is
        // noted before the dash starts.
        input.moveInput = {0, 0};
        input.specialAttackInput = true;
        input.dashInput = true;
    });
    host.Frame();
    host.In([&] {
        input.specialAttackInput = false;
        input.dashInput = false;
    });
    EXPECT_EQ(journal.Take(), (Lines{"Idle", "special start", "Special", "special end", "dash start", "Dash"}));
}

TEST(StateMachine, DeathAndReviveChangeTheStateOnEveryPeer) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    // The character belongs to client 1 while the damage is applied on the host, so the death has
    // to cross the network to reach its owner.
    auto id = rig.SpawnPlayer(1);
    CharacterBasic* onHost = LevelRig::Find<CharacterBasic>(host, id);
    CharacterBasic* onClient = LevelRig::Find<CharacterBasic>(client, id);
    ASSERT_TRUE(onHost && onClient);
    StateJournal& hostJournal = Follow(host, onHost);
    StateJournal& clientJournal = Follow(client, onClient);

    rig.On(host,
           [&] { LevelRig::Health(host, id)->RequestTakeDamageServerRpc(999, {}, 0, Character::WeaponType::Pistol); });
    EXPECT_EQ(hostJournal.Take(), (Lines{"Dead"}));
    EXPECT_EQ(clientJournal.Take(), (Lines{"Dead"}));
    // Another death notice while dead changes nothing.
    host.In([&] { onHost->healthSystem->OnDeath.Raise(); });
    EXPECT_EQ(hostJournal.Take(), Lines{});

    // A dead player is neither thrown away nor destroyed.
    rig.RunFor(9);
    // Nine seconds is longer than the eight after which a dead enemy is removed, so a player
    // treated the same way would be gone by now.
    ASSERT_NE(LevelRig::Find<CharacterBasic>(client, id), nullptr);
    rig.On(host, [&] { LevelRig::Health(host, id)->RequestReviveServerRpc(0.25f); });
    EXPECT_EQ(hostJournal.Take(), (Lines{"Idle"}));
    EXPECT_EQ(clientJournal.Take(), (Lines{"Idle"}));
    // A revive enters a fresh idle state whatever the state was.
    host.In([&] { onHost->healthSystem->OnRevive.Raise(); });
    // Idle follows idle here and is still announced, since SetState skips only the very same state
    // object and a revive brings a new one.
    EXPECT_EQ(hostJournal.Take(), (Lines{"Idle"}));
}

TEST(StateMachine, ADeadEnemyIsRemovedFromEveryPeerEightSecondsLater) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    auto id = rig.SpawnEnemy({0, 0, 20});
    rig.On(host,
           [&] { LevelRig::Health(host, id)->RequestTakeDamageServerRpc(999, {}, 0, Character::WeaponType::Pistol); });
    EXPECT_EQ(Current(client, LevelRig::Find<CharacterBasic>(client, id)), "Dead");
    // Seven seconds stays short of the removal at eight, and the further 1.5 s goes past it.
    rig.RunFor(7);
    EXPECT_NE(LevelRig::Find<CharacterBasic>(client, id), nullptr);
    rig.RunFor(1.5);
    EXPECT_EQ(LevelRig::Find<CharacterBasic>(host, id), nullptr);
    EXPECT_EQ(LevelRig::Find<CharacterBasic>(client, id), nullptr);
}

TEST(StateMachine, AWalkerLandsFindsItsOpponentAndAttacksOnlyWithinReachInFront) {
    constexpr int OpponentLayer = 10;
    LevelRig rig;
    TestApp& host = rig.Host();
    auto playerId = rig.SpawnPlayer(NetworkController::HostClientId, {0, 0, 30});
    CharacterBasic* player = LevelRig::Find<CharacterBasic>(host, playerId);
    CharacterBasic* enemy = nullptr;
    StateJournal* journal = nullptr;
    host.In([&] {
        // Starting at height 3 puts the walker in the air, which is why its first state is falling
        // and its landing can be observed.
        SceneObject& o = Instantiate(LevelRig::Walker(), {0, 3, 0}, Math::Identity);
        o.GetComponent<NetworkedObject>()->Spawn();
        enemy = o.GetComponent<CharacterBasic>();
        journal = &o.AddComponent<StateJournal>();
        journal->Follow(*enemy);
        player->Object().SetLayer(OpponentLayer);
        // The mask holds only the bit of layer 10, so the scan can match the player just moved to
        // that layer, and changing the player's layer later takes it out of reach.
        enemy->opponentLayerMask = 1u << OpponentLayer;
    });
    EXPECT_EQ(Current(host, enemy), "Falling");
    // It drops to the floor and lands there.
    rig.RunFor(0.5);
    EXPECT_EQ(journal->Take(), (Lines{"Idle"}));
    host.In([&] {
        EXPECT_NEAR(enemy->Object().Position().y, 0.5f, 1e-4f);
        enemy->chaseRadius = 10;  // the random addition is already made: a plain radius from here
    });

    // Out of the chase radius nothing is found, by scans that allocate nothing; within it the scan picks the
    // player on its next round.
    rig.RunFor(1);
    EXPECT_EQ(journal->Take(), Lines{});
    host.In([&] {
        // The counter is created and read inside the same block, so only the forty direct updates
        // fall between, without the allocations of whole frames.
        const AllocationCount count;
        for (int frame = 0; frame < 40; ++frame) enemy->CurrentState()->Update(*enemy, nullptr);
        EXPECT_EQ(count.Made(), 0);
    });
    // This brings the player from a distance of 30 to about 8, inside the chase radius of 10.
    host.In([&] { player->Object().SetPosition({0, 0, 8}); });
    rig.RunFor(0.6);
    // The journal has no name of its own for walking, so the start of the chase appears as
    // "other".
    EXPECT_EQ(journal->Take(), (Lines{"other"}));
    host.In([&] { EXPECT_EQ(enemy->NearbyTarget.Get(), &player->Object()); });

    // The order of the cases matters, as each starts from the state that the previous one left.
    // 1.55 lies between the two limits: reached from an attack at 1.2 it keeps attacking, but
    // reached from walking at 1.7 it does not start one.
    struct Case {
        Vector3 at;
        std::string state;
    };
    // The player's capsule is 0.5 wide: an attack starts within 1.5 of the enemy and goes on within 1.6.
    for (const Case& c : std::vector<Case>{{{0, 0, -1.2f}, "walk"},  // behind
                                           {{0, 0, 1.2f}, "attack"},
                                           {{0, 0, 1.55f}, "attack"},
                                           {{0, 0, 1.7f}, "walk"},
                                           {{0, 0, 1.55f}, "walk"}}) {
        host.In([&] { player->Object().SetPosition(c.at); });
        // A single frame for each position, so the change of state has to happen at the first
        // update that sees it.
        host.Frame();
        host.In([&] {
            IState* s = enemy->CurrentState().get();
            EXPECT_EQ(dynamic_cast<AttackState*>(s) ? "attack"
                      : dynamic_cast<WalkState*>(s) ? "walk"
                                                    : "?",
                      c.state)
                << c.at.z;
        });
    }
    // A target that moves to another layer is dropped.
    host.In([&] { player->Object().SetLayer(LevelRig::DeadLayer); });
    host.Frame();
    EXPECT_EQ(Current(host, enemy), "Idle");
    // Returning to idle is not enough; the target itself must be let go as well.
    host.In([&] { EXPECT_FALSE(enemy->NearbyTarget); });
}
