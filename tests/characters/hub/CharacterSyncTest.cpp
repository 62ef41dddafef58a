/*
 * Checks that what a character's owner does shows alike on the other peers: dash events, skin,
 * name, aim rig weight and ragdoll. A typical test builds a rig with a host and clients, prepares
 * the owner's save, spawns a character and then looks up the copy on each device by the shared
 * network id. The save has to be prepared before the spawn, since the owner publishes its skin
 * when the character appears. Actions go through rig.On, after which the other peers are checked
 * directly.
 */
#include <gtest/gtest.h>

#include "characters/health/LevelRig.h"
#include "characters/states/SpecialAttackStates.h"

using Character::CharacterBasic;
using Character::WeaponType;

namespace {

CharacterBasic* Hub(TestApp& t, NetworkedObjectId id) { return LevelRig::Find<CharacterBasic>(t, id); }

// Meshes are compared by pointer, so a match means the very mesh of that database entry. The entry
// must be a valid index: a negative one would turn into a huge value in the cast.
std::shared_ptr<Mesh> SkinMesh(int entry) { return LevelRig::Skins()->skins[static_cast<std::size_t>(entry)].mesh; }

// Gives null for a character that still wears its template's own look, because that template's
// renderer has no mesh set.
std::shared_ptr<Mesh> Worn(TestApp& t, NetworkedObjectId id) { return Hub(t, id)->characterMeshRenderer->SharedMesh(); }

/// Counts the dash events that one copy of a character raises.
struct DashCount : Component {
    int starts = 0, ends = 0;
};

DashCount& CountDashes(TestApp& t, CharacterBasic* hub) {
    DashCount* count = nullptr;
    t.In([&] {
        count = &hub->Object().AddComponent<DashCount>();
        // The handlers copy the pointer instead of referring to the local variable, since they run
        // long after this function has returned. The component itself lives on the character and
        // is also the listener's key for the event.
        hub->OnDashStart.Add(count, [count] { ++count->starts; });
        hub->OnDashEnd.Add(count, [count] { ++count->ends; });
    });
    return *count;
}

/// The player's save on that device equips a skin of the database.
void Equip(TestApp& t, const std::string& skinId) {
    t.In([&] {
        CloudSaveManager::Instance()->AddOwnedSkin(skinId);
        CloudSaveManager::Instance()->SetEquippedSkin(skinId);
    });
}

RigidBody* Head(CharacterBasic* hub) { return hub->Object().Find("Head")->GetComponent<RigidBody>(); }

}  // namespace

// The outer loop makes the host and then each client the owner, with a fresh character each time
// so that counts start from zero. The peer that triggers the dash is counted as well: if it raised
// the event locally and again when the message came round, it would show 2.
TEST(CharacterSync, EachDashIsRaisedOnceOnEveryPeerWhoeverOwnsTheCharacter) {
    LevelRig rig;
    TestApp& host = rig.Host(2);
    const std::vector<TestApp*> peers{&host, rig.apps[1].get(), rig.apps[2].get()};
    for (std::size_t owner = 0; owner < peers.size(); ++owner) {
        const auto id = rig.SpawnPlayer(owner);
        std::vector<DashCount*> counts;
        for (TestApp* t : peers) counts.push_back(&CountDashes(*t, Hub(*t, id)));

        rig.On(*peers[owner], [&] { Hub(*peers[owner], id)->TriggerDashStart(); });
        for (std::size_t p = 0; p < peers.size(); ++p) {
            EXPECT_EQ(counts[p]->starts, 1) << "owner " << owner << ", peer " << p;
            // The end count is checked before any end is triggered, which would reveal a start
            // that is delivered as an end.
            EXPECT_EQ(counts[p]->ends, 0) << "owner " << owner << ", peer " << p;
        }
        rig.On(*peers[owner], [&] { Hub(*peers[owner], id)->TriggerDashEnd(); });
        for (std::size_t p = 0; p < peers.size(); ++p)
            EXPECT_EQ(counts[p]->ends, 1) << "owner " << owner << ", peer " << p;
    }
}

TEST(CharacterSync, TheOwnersSkinAndNameReachEveryPeerLateJoinersIncluded) {
    LevelRig rig;
    TestApp& host = rig.Host(2);
    TestApp& owner = *rig.apps[1];
    TestApp& other = *rig.apps[2];
    // Done before the spawn, so that the owner finds this id when it dresses the character.
    Equip(owner, "rival in red");
    const auto id = rig.SpawnPlayer(1);

    // The host and the other client spawned the character before the owner published; its change
    // notice dresses them.
    for (TestApp* t : {&host, &owner, &other}) {
        EXPECT_EQ(Worn(*t, id), SkinMesh(2));
        EXPECT_EQ(Hub(*t, id)->networkEquippedSkinId.Value().value, "rival in red");
        EXPECT_EQ(Hub(*t, id)->PlayerName(), "Guest");
    }

    // A peer that joins now receives the values with the spawn and dresses the character at once.
    TestApp& late = rig.Add();
    rig.Join(late);
    rig.RunFor(1);
    EXPECT_EQ(Worn(late, id), SkinMesh(2));
    EXPECT_EQ(Hub(late, id)->PlayerName(), "Guest");

    // A later change is applied again everywhere but on the owner, who dressed itself.
    rig.On(owner, [&] { Hub(owner, id)->networkEquippedSkinId = UI::Network::NetworkString(GameData::StarterSkinId); });
    for (TestApp* t : {&host, &other, &late}) EXPECT_EQ(Worn(*t, id), SkinMesh(0));
    EXPECT_EQ(Worn(owner, id), SkinMesh(2));
}

// Runs a table of databases, with a new rig for each row so that saves, logs and characters don't
// carry over. All rows expect the same warning about the default skin; they differ in what is then
// worn and published.
TEST(CharacterSync, AnOwnerWithoutASkinWearsAndPublishesTheDefaultOneWhenTheDatabaseHasIt) {
    struct Case {
        const char* what;
        std::shared_ptr<const General::SkinDatabase> skins;
        std::string published;
        int worn;  ///< the entry whose mesh the owner wears, -1 for the template's own mesh
    };
    auto unnamedDefault = std::make_shared<General::SkinDatabase>();
    unnamedDefault->skins = {{"", Mesh::Cube()}};
    auto empty = std::make_shared<General::SkinDatabase>();
    const std::vector<Case> cases{
        {"the database's first entry", LevelRig::Skins(), GameData::StarterSkinId, 0},
        {"no database", nullptr, "", -1},
        {"an empty database", empty, "", -1},
        {"a default mesh without an id", unnamedDefault, "", -1},
    };
    for (const Case& c : cases) {
        LevelRig rig;
        TestApp& host = rig.Host(1);
        TestApp& client = *rig.apps[1];
        host.log().ExpectWarning("[Character] No equipped skin ID found. Applying default skin.");
        // Compares pointers, so just the row that holds this very object expects the error, not
        // the row without a database.
        if (c.skins == empty) host.log().ExpectError("[SkinDatabase] No default skin available!");
        Equip(host, "");
        NetworkedObjectId id = 0;
        host.In([&] {
            // Instantiated by hand rather than through SpawnPlayer, because the database has to be
            // replaced between creating the object and spawning it. Only the host's instance is
            // changed; the client builds its own copy and dresses it by the id that arrives.
            SceneObject& o = Instantiate(LevelRig::Player());
            o.GetComponent<CharacterBasic>()->skinDatabase = c.skins;
            o.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(0, false);
            id = o.GetComponent<NetworkedObject>()->Id();
        });
        rig.RunFor(0.5);
        EXPECT_EQ(Hub(client, id)->networkEquippedSkinId.Value().value, c.published) << c.what;
        // The sign is tested before SkinMesh is called, as -1 is not an index.
        EXPECT_EQ(Worn(host, id), c.worn < 0 ? nullptr : SkinMesh(c.worn)) << c.what;
        EXPECT_EQ(Worn(client, id), c.worn < 0 ? nullptr : SkinMesh(c.worn)) << c.what;
    }
}

TEST(CharacterSync, ASkinThatCannotBeWornIsStillPublishedForThePeersThatCan) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& owner = *rig.apps[1];
    // The owner's save names an id that no database entry has. Both devices try it and warn, the
    // owner from its save and the host from the published value, so the same pair of warnings is
    // expected in each log.
    Equip(owner, "a skin this build lacks");
    owner.log().ExpectWarning("[SkinDatabase] Skin with ID 'a skin this build lacks' not found!");
    owner.log().ExpectWarning("[Character] Failed to apply skin with ID: a skin this build lacks");
    host.log().ExpectWarning("[SkinDatabase] Skin with ID 'a skin this build lacks' not found!");
    host.log().ExpectWarning("[Character] Failed to apply skin with ID: a skin this build lacks");
    const auto id = rig.SpawnPlayer(1);
    EXPECT_EQ(Hub(host, id)->networkEquippedSkinId.Value().value, "a skin this build lacks");
    EXPECT_EQ(Worn(host, id), nullptr);

    // Without a renderer or a database nothing is put on; the mesh stays as it was.
    host.log().ExpectError("[Character] The skinned mesh renderer is not assigned on Player!");
    host.log().ExpectError("[Character] SkinDatabase not assigned!");
    host.In([&] {
        CharacterBasic* hub = Hub(host, id);
        // The renderer is kept so it can be put back before the second call. That way each call
        // lacks exactly one thing and logs its own error, and Worn below still has a renderer to
        // read.
        Ref<SkinnedMeshRenderer> renderer = hub->characterMeshRenderer;
        hub->characterMeshRenderer = nullptr;
        hub->ApplySkinById("rival in red");
        hub->characterMeshRenderer = renderer;
        hub->skinDatabase = nullptr;
        hub->ApplySkinById("rival in red");
    });
    EXPECT_EQ(Worn(host, id), nullptr);
}

TEST(CharacterSync, OnlyTheOwnerSetsTheAimRigWeightThatEveryPeerFollows) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& owner = *rig.apps[1];
    const auto id = rig.SpawnPlayer(1);
    rig.On(owner, [&] {
        // Lying dead, the character's aim leaves the weight to the test.
        Hub(owner, id)->SetState(std::make_shared<Character::States::DeadState>(Character::CharacterType::Player));
        Hub(owner, id)->SetRigWeight(0.75f);
    });
    for (TestApp* t : {&host, &owner}) {
        // Checks the shared value and the rig itself, since a peer could receive the number
        // without applying it.
        EXPECT_FLOAT_EQ(Hub(*t, id)->GetRigWeight(), 0.75f);
        EXPECT_FLOAT_EQ(Hub(*t, id)->aimRig->Weight(), 0.75f);
    }
    rig.On(host, [&] { Hub(host, id)->SetRigWeight(0.0f); });  // not the host's to write
    for (TestApp* t : {&host, &owner}) EXPECT_FLOAT_EQ(Hub(*t, id)->aimRig->Weight(), 0.75f);
}

TEST(CharacterSync, TheFirstFrameTakesEveryCopyOutOfRagdoll) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto id = rig.SpawnEnemy({}, LevelRig::Brute());
    // Spawning has already run the first frames on both devices. Out of ragdoll means the head is
    // held by the animation, without gravity or a collider of its own, while the capsule and the
    // transform sync do their work.
    for (TestApp* t : {&host, &client})
        t->In([&] {
            CharacterBasic* hub = Hub(*t, id);
            EXPECT_TRUE(Head(hub)->IsKinematic());
            EXPECT_FALSE(Head(hub)->UseGravity());
            EXPECT_FALSE(hub->Object().Find("Head")->GetComponent<SphereCollider>()->Enabled());
            EXPECT_TRUE(hub->GetComponent<CapsuleCollider>()->Enabled());
            EXPECT_TRUE(hub->GetComponent<TransformSync>()->Enabled());
        });
}

TEST(CharacterSync, ADeadEnemyFallsIntoRagdollOnEveryPeerAndLosesItsCollidersFiveSecondsLater) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto id = rig.SpawnEnemy({}, LevelRig::Brute());
    rig.On(client, [&] {
        // The request comes from the client, which doesn't own the enemy, so the hit travels to
        // the server and the death comes back to both peers.
        LevelRig::Health(client, id)->RequestTakeDamageServerRpc(500, Vector3(1, 0, 0), 4.0f, WeaponType::Pistol);
    });
    for (TestApp* t : {&host, &client})
        t->In([&] {
            CharacterBasic* hub = Hub(*t, id);
            EXPECT_FALSE(Head(hub)->IsKinematic());
            EXPECT_TRUE(Head(hub)->UseGravity());
            EXPECT_TRUE(hub->Object().Find("Head")->GetComponent<SphereCollider>()->Enabled());
            EXPECT_FALSE(hub->GetComponent<CapsuleCollider>()->Enabled());
            // The transform sync is switched off together with the Animator and the capsule, so
            // neither the network nor the animation moves the body while physics lets it fall.
            EXPECT_FALSE(hub->GetComponent<TransformSync>()->Enabled());
            EXPECT_FALSE(hub->GetComponent<Animator>()->Enabled());
        });
    rig.RunFor(5);
    // The head's collider was on right after the death, so finding it off now shows the delayed
    // clean-up on both devices.
    for (TestApp* t : {&host, &client})
        t->In([&] { EXPECT_FALSE(Hub(*t, id)->Object().Find("Head")->GetComponent<SphereCollider>()->Enabled()); });
}

TEST(CharacterSync, APeerJoiningLateLeavesTheFallenEnemiesInRagdoll) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto fallen = rig.SpawnEnemy({}, LevelRig::Brute());
    rig.On(host,
           [&] { LevelRig::Health(host, fallen)->RequestTakeDamageServerRpc(500, {}, 0.0f, WeaponType::Pistol); });
    TestApp& late = rig.Add();
    // The newcomer's copies run a first frame of their own, and a first frame normally takes a
    // character out of ragdoll. That must not make the fallen enemy stand up again on the peers
    // that were already there.
    rig.Join(late);
    rig.RunFor(1);
    for (TestApp* t : {&host, &client}) EXPECT_FALSE(Head(Hub(*t, fallen))->IsKinematic());
}

TEST(CharacterSync, TheRagdollsHeadTakesTheLastHitAndAnExplosionThrowsItUpAsWell) {
    struct Case {
        WeaponType weapon;
        Vector3 velocity;  ///< of the head, right after the throw, for a hit of force 4 along x
    };
    for (const Case& c : {Case{WeaponType::Pistol, {4, 0, 0}}, Case{WeaponType::Smg, {4, 0, 0}},
                          Case{WeaponType::Explosive, {4, 2, 0}}}) {
        // A new rig per weapon gives each throw a body at rest and no earlier hit.
        LevelRig rig;
        TestApp& host = rig.Host();
        const auto id = rig.SpawnEnemy({}, LevelRig::Brute());
        host.In([&] {
            CharacterBasic* hub = Hub(host, id);
            // The damage of 1 serves to record direction, force and weapon; the ragdoll is then
            // started by hand. Everything happens in one In block, so no frame passes and gravity
            // can't alter the velocity before it is read. A pistol hit of force 4 along x gives
            // (4, 0, 0), and an explosion adds 2 upwards.
            LevelRig::Health(host, id)->RequestTakeDamageServerRpc(1, Vector3(1, 0, 0), 4.0f, c.weapon);
            hub->EnableRagDoll();
            const Vector3 v = Head(hub)->Velocity();
            EXPECT_NEAR(v.x, c.velocity.x, 1e-4) << WeaponTypeName(c.weapon);
            EXPECT_NEAR(v.y, c.velocity.y, 1e-4) << WeaponTypeName(c.weapon);
            EXPECT_NEAR(v.z, c.velocity.z, 1e-4) << WeaponTypeName(c.weapon);
        });
    }
}

TEST(CharacterSync, ARagdollWithoutAHeadIsSwitchedButNotThrown) {
    LevelRig rig;
    TestApp& host = rig.Host();
    const auto id = rig.SpawnEnemy({}, LevelRig::Brute());
    host.log().ExpectWarning("Head/Spine Rigidbody not found in ragdoll!");
    host.In([&] {
        CharacterBasic* hub = Hub(host, id);
        // Fetched before the renaming, because Head looks the object up by name and would find
        // nothing afterwards.
        RigidBody* head = Head(hub);
        head->Object().SetName("Skull");
        hub->EnableRagDoll();
        // The body is switched to physics although no head was found; the throw alone is skipped.
        EXPECT_FALSE(head->IsKinematic());
        EXPECT_EQ(head->Velocity(), Vector3(0, 0, 0));
    });
}
