/*
 * Drives whole characters inside simulated devices and checks what the hub component wires up:
 * ownership effects, debug keys, animation events, error reports and editor drawing. The network
 * tests build a LevelRig, whose first app is the host and whose later apps are clients, then
 * compare the copies of one character by its network id. Singletons differ per device, so code
 * that reads them runs inside that app's In block. Expected log lines are announced before the
 * step that writes them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "characters/health/LevelRig.h"
#include "engine/scene/EditorAids.h"

using Character::CharacterBasic;
using Character::HealthSystem;
using UI::PlayerHUD::HUDManager;

namespace {

CharacterBasic* Hub(TestApp& t, NetworkedObjectId id) { return LevelRig::Find<CharacterBasic>(t, id); }

// Takes the head's rigid body as the sign for the whole ragdoll: kinematic while animated,
// simulated once fallen. The chain has no null checks, so it needs a character with a "Head" that
// carries a RigidBody.
bool Ragdolled(TestApp& t, NetworkedObjectId id) {
    return !Hub(t, id)->Object().Find("Head")->GetComponent<RigidBody>()->IsKinematic();
}

bool Dead(TestApp& t, NetworkedObjectId id) { return LevelRig::Health(t, id)->NetworkIsDead(); }

// Takes the key as a pointer to an event member, so one helper serves both keys. The event is
// raised inside In, where Instance() yields the input manager of that device and no other.
void Press(TestApp& t, Event<> Services::InputManager::*key) {
    t.In([&] { (Services::InputManager::Instance().Get()->*key).Raise(); });
}

}  // namespace

TEST(CharacterHub, APlayersOwnerTakesTheGameWhileTheOtherPeersDressItAndShowItsBar) {
    LevelRig rig;
    TestApp& host = rig.Host(2);
    TestApp& owner = *rig.apps[1];
    TestApp& other = *rig.apps[2];
    std::vector<int> starts;
    owner.In([&] {
        auto& flow = *Managers::GameManager::Instance();
        // Subscribed before the spawn, because the owner's game starts as its player appears; a
        // later listener would find the list empty.
        flow.OnGameStart.Add(&flow, [&starts](std::int32_t level) { starts.push_back(level); });
    });
    const auto id = rig.SpawnPlayer(1);

    owner.In([&] {
        // The owner's energy reads 20 while the other devices still read 30, so starting the game
        // costs 10 and is charged on the owning device alone.
        EXPECT_EQ(CloudSaveManager::Instance()->GetCurrentEnergy(), 20);
        EXPECT_EQ(HUDManager::Instance()->MainCharacterBasic(), Hub(owner, id));
        EXPECT_EQ(owner->FindObject("Safe Area")->Children().size(), 1u);
        EXPECT_NE(Hub(owner, id)->GetComponent<AudioListener>(), nullptr);
        EXPECT_EQ(owner->FindObject("Overhead bar"), nullptr);
    });
    // Comparing the whole list checks both the level number and that the start was raised once,
    // not once per peer.
    EXPECT_EQ(starts, std::vector<int>{1});
    for (TestApp* t : {&host, &other})
        t->In([&] {
            EXPECT_EQ(CloudSaveManager::Instance()->GetCurrentEnergy(), 30);
            EXPECT_EQ(HUDManager::Instance()->MainCharacterBasic(), nullptr);
            EXPECT_EQ(Hub(*t, id)->GetComponent<AudioListener>(), nullptr);
            SceneObject* bar = (*t)->FindObject("Overhead bar");
            // ASSERT leaves the lambda here, which keeps the next line from dereferencing null.
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->Find("Name")->GetComponent<Label>()->Text(), "Guest");
        });
    host.In([] { EXPECT_EQ(Character::PlayerTracker::Instance()->PlayerCount(), 1); });
}

TEST(CharacterHub, KKillsWhatTheDeviceOwnsAndTRagdollsEveryCharacterOnlyFromTheHost) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto hostPlayer = rig.SpawnPlayer(0);
    const auto clientPlayer = rig.SpawnPlayer(1);
    const auto enemy = rig.SpawnEnemy({5, 0, 0});
    const std::vector<NetworkedObjectId> all{hostPlayer, clientPlayer, enemy};

    // The client's T comes first, while nobody has fallen; after the host's T the characters would
    // be down and this check could prove nothing.
    Press(client, &Services::InputManager::OnTPressed);
    rig.RunFor(0.5);
    for (auto id : all) EXPECT_FALSE(Ragdolled(client, id));

    Press(client, &Services::InputManager::OnKPressed);
    rig.RunFor(0.5);
    // Death is read on the host although the key was pressed on the client, so the kill has to
    // have crossed the network. The host also owns the enemy, which is why the enemy outlives the
    // client's K.
    EXPECT_TRUE(Dead(host, clientPlayer));
    EXPECT_FALSE(Dead(host, hostPlayer));
    EXPECT_FALSE(Dead(host, enemy));

    Press(host, &Services::InputManager::OnTPressed);
    rig.RunFor(0.5);
    for (auto id : all) {
        EXPECT_TRUE(Ragdolled(host, id));
        EXPECT_TRUE(Ragdolled(client, id));
    }

    Press(host, &Services::InputManager::OnKPressed);
    rig.RunFor(0.5);
    EXPECT_TRUE(Dead(client, hostPlayer));
    EXPECT_TRUE(Dead(client, enemy));
    // A kill by key has no shooter, so the recorded hit direction stays zero.
    EXPECT_EQ(LevelRig::Health(host, enemy)->RecentHitDirection(), Vector3(0, 0, 0));
}

TEST(CharacterHub, AnInstantiationEventMakesItsObjectWhereTheCharacterStands) {
    LevelRig rig;
    TestApp& host = rig.Host();
    const auto id = rig.SpawnEnemy({3, 0, 4}, LevelRig::Brute());
    // Belongs to the last call of the test, which passes an empty template.
    host.log().ExpectWarning("Instantiation template is missing on Character Brute");
    host.In([&] {
        CharacterBasic* hub = Hub(host, id);
        // The character is turned by 90 degrees so that the identity rotation checked below means
        // something: the new object takes the character's position but not its rotation.
        hub->Object().SetRotation(Math::AngleAxis(90, {0, 1, 0}));
        AnimationEvent event;
        event.name = "Instantiation";
        event.objectParameter = Template("Dust", [](SceneObject&) {});
        hub->GetComponent<Animator>()->OnEvent.Raise(event);
        SceneObject* dust = host->FindObject("Dust");
        ASSERT_NE(dust, nullptr);
        EXPECT_EQ(dust->Position(), hub->Object().Position());  // where it landed
        EXPECT_EQ(dust->Rotation(), Math::Identity);
        EXPECT_EQ(hub->Instantiation(Template()), nullptr);
    });
}

TEST(CharacterHub, EveryMissingCompanionIsReportedWithTheCharactersName) {
    TestApp t{{{"Arena", [](Scene& s) { s.AddObject("Bare").AddComponent<CharacterBasic>(); }}}};
    // Its first frame already misses the network and the animator that its first state plays.
    t.log().ExpectError("DisableRagDollServerRpc cannot be made: there is no network session");
    // This error is expected here for the first frame and again in the loop below, because the
    // accessor reports on a later call too.
    t.log().ExpectError("CharacterAnimator component is missing on Character Bare!");
    t.Frame();
    CharacterBasic* hub = t->FindObject("Bare")->GetComponent<CharacterBasic>();
    // Each name matches one accessor call below, and each of those calls logs its error and
    // returns null. The component's type name is what gets logged, so Controller() reports as
    // CharacterController.
    for (const char* name : {"HealthSystem", "CharacterAnimator", "ProjectileSpawner", "WeaponSelector",
                             "CharacterAbilityPoints", "CharacterController"})
        t.log().ExpectError(std::string(name) + " component is missing on Character Bare!");
    EXPECT_EQ(hub->HealthSystem(), nullptr);
    EXPECT_EQ(hub->CharacterAnimator(), nullptr);
    EXPECT_EQ(hub->ProjectileSpawner(), nullptr);
    EXPECT_EQ(hub->WeaponSelector(), nullptr);
    EXPECT_EQ(hub->CharacterAbilityPoints(), nullptr);
    EXPECT_EQ(hub->Controller(), nullptr);
}

TEST(CharacterHub, TheSelectedCharacterDrawsItsAttackHemisphere) {
    TestApp t{{{"Arena", [](Scene& s) {
                    auto& hub = s.AddObject("Walker").AddComponent<CharacterBasic>();
                    hub.attackRadius = 2;
                    // The angle is the full opening, so the two edge lines lie 45 degrees to each
                    // side of forward. With radius 2 each ends 2 * sin 45 = 1.414 sideways and 2 *
                    // cos 45 = 1.414 ahead of the centre, which is drawn 0.5 above the character's
                    // position.
                    hub.attackHemisphereAngle = 90;
                    hub.Object().SetPosition({1, 0, 1});
                }}}};
    t.log().ExpectError("DisableRagDollServerRpc cannot be made: there is no network session");
    t.log().ExpectError("CharacterAnimator component is missing on Character Walker!");
    t.Frame();
    EditorAids aids;
    t->DrawEditorAids(*t->FindObject("Walker"), aids);
    ASSERT_EQ(aids.Spheres().size(), 1u);
    EXPECT_EQ(aids.Spheres()[0].centre, Vector3(1, 0.5f, 1));
    EXPECT_EQ(aids.Spheres()[0].radius, 2);
    EXPECT_EQ(aids.Spheres()[0].color, Color::Red().WithAlpha(0.15f));
    ASSERT_EQ(aids.Lines().size(), 2u);
    std::vector<float> xs;
    for (const auto& line : aids.Lines()) {
        EXPECT_EQ(line.from, Vector3(1, 0.5f, 1));
        EXPECT_EQ(line.color, Color::Red());
        const Vector3 d = line.to - line.from;
        EXPECT_NEAR(d.z, 2 * std::sqrt(0.5f), 1e-5);  // 45 degrees either side of forward
        EXPECT_NEAR(d.y, 0, 1e-5);
        xs.push_back(d.x);
    }
    // Sorting puts the left edge first, so the test doesn't depend on the order in which the lines
    // are drawn.
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], -2 * std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(xs[1], 2 * std::sqrt(0.5f), 1e-5);
}
