/*
 * Puts enemies, bullets, turrets and rooms into a small walled yard and checks how they act on the
 * player and when they disappear. Every test starts from the same fixture, which loads the yard,
 * runs two frames and looks up the player and its health. The tests then write positions, health
 * or state directly and let the test clock run, so nothing here goes through the input controls. A
 * Ref to an object turns false once that object is destroyed, which is how the tests see that
 * something is gone.
 */
#include <gtest/gtest.h>

#include "content/legacy/EnemyTemplates.h"
#include "content/legacy/LegacyTemplates.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Application.h"
#include "legacy/enemies/EnemyAttacks.h"
#include "legacy/enemies/EnemyMovement.h"
#include "legacy/enemies/EnemyType.h"
#include "legacy/enemies/EnemyVFX.h"
#include "legacy/enemies/FindClosestPlayer.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/player/PlayerMovement.h"
#include "legacy/player/PlayerVFX.h"
#include "legacy/rooms/Rooms.h"
#include "support/TestApp.h"

using namespace Content::Legacy;

namespace {

/// A floor with a mesh to walk on, the camera above it, and the player at the origin.
void Yard(Scene& scene) {
    NameLayers();
    InputAndView(scene);
    // A height of 3 centred at -1.5 puts the top of the floor at y 0, and the block below, centred
    // at 1.5, stands on it from 0 to 3.
    Wall(scene, {0, -1.5f, 0}, {60, 3, 60});
    Wall(scene, {-8, 1.5f, 0}, {2, 3, 2}).SetName("Block");
    auto& surface = scene.AddObject("Navigation").AddComponent<NavigationSurface>();
    surface.layers = Layers::Mask({"Environment"});
    Player().Build(scene.AddObject("Player one"));
}

struct World : ::testing::Test {
    TestApp t{{{"Yard", Yard}}};
    SceneObject* player = nullptr;
    HealthSystem* health = nullptr;

    void SetUp() override {
        t.Frame();
        t.Frame();
        player = t->FindObject("Player one");
        health = player->GetComponent<HealthSystem>();
    }
    /// A bare body that counts as a player: a controller and the movement, standing at `at`.
    SceneObject& Body(Vector3 at) {
        SceneObject& body = t->CreateObject("Body");
        // Stays inactive until the layer, the position and both components are set, so that
        // activation meets a finished body.
        body.SetActive(false);
        body.SetLayer(Layers::NameToLayer("Player"));
        body.SetPosition(at);
        body.AddComponent<CharacterController>();
        body.AddComponent<PlayerMovement>();
        body.SetActive(true);
        return body;
    }
};

}  // namespace

// The player at x -3 and the other body at x 3 are equally far from the origin, so only their
// order can decide; the late body is nearer than both, at 1.
TEST_F(World, TheNearestLivingPlayerIsTargetedAndTiesGoToTheFirst) {
    player->SetPosition({-3, 0, 0});
    SceneObject& other = Body({3, 0, 0});
    SceneObject& enemy = t->CreateObject("Seeker");
    auto& seek = enemy.AddComponent<FindClosestPlayer>();
    SceneObject& late = Body({0, 0, 1});  // active only after the seeker's creation: never seen
    EXPECT_EQ(seek.GetPlayer(), player);
    (void)other;
    health->health = 0;
    // Health written from outside counts as death only from the next frame, so the seeker cannot
    // switch before this one has run.
    t.Frame();
    EXPECT_EQ(seek.GetPlayer(), &other);
    EXPECT_NE(seek.GetPlayer(), &late);
}

TEST_F(World, ABomberWalksUpAndBlowsItselfUpOnce) {
    SceneObject& bomber = Instantiate(Bomber(), {0, 0, 5}, Math::Identity);
    Ref<SceneObject> top = bomber;
    auto* vfx = player->GetComponentInChildren<PlayerVFX>();
    // Stops as soon as the bomber is gone, or after 600 frames, which is ten seconds at 60 a
    // second.
    for (int i = 0; i < 600 && top; ++i) t.Frame();
    EXPECT_FALSE(top) << "the bomber never reached the player";
    EXPECT_EQ(health->health, 75);
    EXPECT_TRUE(vfx->playerRenderer->Material().IsKeywordEnabled("_EMISSION"));
    t.RunFor(0.8);
    EXPECT_FALSE(vfx->playerRenderer->Material().IsKeywordEnabled("_EMISSION"));
    // One blast takes 25 of 100. Reading the health again 0.8 s later would show a second blast.
    EXPECT_EQ(health->health, 75);
}

TEST_F(World, EnemyBulletsSpareADashingPlayerAndEndInWalls) {
    auto shoot = [&](Vector3 from, Vector3 to) -> Ref<SceneObject> {
        SceneObject& bullet = Instantiate(EnemyBullet(), from, Math::LookRotation(Math::Normalized(to - from)));
        // Overrides the template's damage, so one hit takes the health from 100 to 93 whatever the
        // template says.
        bullet.GetComponent<EnemyProjectileMover>()->damage = 7;
        return Ref<SceneObject>(bullet);
    };
    auto* body = player->GetComponent<PlayerMovement>();
    const Vector3 chest = player->Position() + Vector3{0, 1.3f, 0};

    Ref<SceneObject> first = shoot(chest + Vector3{0, 0, 6}, chest);
    t.RunFor(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(health->health, 93);

    body->SetEnabled(false);  // held mid-dash while the bullet flies
    body->state = PlayerMovement::State::Dashing;
    Ref<SceneObject> second = shoot(chest + Vector3{0, 0, 6}, chest);
    t.RunFor(1);
    // The bullet is gone although the health stays at 93: a dash avoids the damage but does not
    // leave the bullet flying.
    EXPECT_FALSE(second);
    EXPECT_EQ(health->health, 93);

    // Starts at the centre of the block, so a single frame must be enough to end it.
    Ref<SceneObject> inWall = shoot(t->FindObject("Block")->Position(), chest);
    t.Frame();
    EXPECT_FALSE(inWall);
}

TEST_F(World, ATurretFlashesOnHitsAndGoesOnlyAfterTheKillingHit) {
    SceneObject& room = t->CreateObject("Holder");
    Turret(room, {6, 0, 6});  // built after the room's creation: a plain stand
    t.Frame();
    SceneObject& turret = *room.Find("Turret Stand/Turret");
    Ref<SceneObject> alive = turret;
    auto& vfx = *turret.GetComponent<EnemyVFX>();
    auto& hp = *turret.GetComponent<HealthSystem>();

    // Damage and flash are separate calls, and a hit in these tests is the pair in this order.
    hp.DealDamage(10);
    vfx.DamageVFX();
    EXPECT_TRUE(vfx.enemyRenderer->Material().IsKeywordEnabled("_EMISSION"));
    t.RunFor(0.1);
    EXPECT_FALSE(vfx.enemyRenderer->Material().IsKeywordEnabled("_EMISSION"));
    t.RunFor(1);
    EXPECT_TRUE(alive);

    // Takes exactly what is left, so the health reaches zero and this flash is the one that leads
    // to the explosion.
    hp.DealDamage(hp.health);
    vfx.DamageVFX();
    t.RunFor(0.2);
    EXPECT_TRUE(alive);  // explosionDelay 0.3 s after the flash
    // The flash is over within 0.1 s, so with the delay of 0.3 s the turret goes about 0.4 s after
    // the hit: it must still stand at 0.2 s and be gone at 0.5 s.
    t.RunFor(0.3);
    EXPECT_FALSE(alive);
}

TEST_F(World, ARoomLocksOnlyWithEveryPlayerInsideAndOpensOnceItsEnemiesAreGone) {
    // Waits far outside the room, so that the first player to enter is only one of two.
    SceneObject& second = Body({0, 0, -20});
    SceneObject& room = Room(t->ActiveScene(), "Room", 10, 22, 7);
    SpawnerBody(room, {0, 0, 3});
    room.SetActive(false);  // created as a scene would: with its contents
    room.SetActive(true);
    t.Frame();
    auto& trigger = *room.GetComponent<DoorTrigger>();
    // The room sits midway between the two z values it was built with: (10 + 22) / 2 = 16.
    EXPECT_FLOAT_EQ(room.Position().z, 16);
    EXPECT_EQ(trigger.spawnerBodies.size(), 1u);
    EXPECT_FALSE(room.Find("Spawner")->ActiveSelf());

    player->SetPosition({0, 0, 16});
    t.RunFor(0.5);
    EXPECT_EQ(trigger.playerCount, 1);
    // One of two players is inside, so the spawner must still be off and the doors unlocked.
    EXPECT_FALSE(trigger.hasEnabledSpawnerAndAOE);

    second.SetPosition({1, 0, 16});
    t.RunFor(2);
    EXPECT_TRUE(trigger.hasEnabledSpawnerAndAOE);
    EXPECT_TRUE(room.Find("Spawner")->ActiveSelf());
    // A yaw near zero is a shut door; an open one has swung past 130 degrees, as the exit door
    // does below.
    EXPECT_LT(Math::EulerAngles(trigger.entryDoor->LocalRotation()).y, 2);

    // The body is the only enemy of this room, so removing it is what opens the exit.
    Destroy(*room.Find("Spawner/Body"));
    t.RunFor(2);
    EXPECT_GT(Math::EulerAngles(trigger.exitDoor->LocalRotation()).y, 130);
    Ref<SceneObject> kept = room;
    // The room outlives its last enemy by about a minute: it is checked 2 + 57 = 59 s after the
    // body went, and again at 61 s.
    t.RunFor(57);
    EXPECT_TRUE(kept);
    t.RunFor(2);
    EXPECT_FALSE(kept);
}

TEST_F(World, AnEmitterFillsItsSlotsAndAPodWithoutASlotVanishes) {
    SceneObject& room = Room(t->ActiveScene(), "Room", 10, 22, 7);
    // The last argument is the number of slots, which caps the enemies alive at once at two.
    Emitter(room, {0, 0, 3}, {Bomber()}, 2);
    room.SetActive(false);
    room.SetActive(true);
    t.Frame();
    player->SetPosition({0, 0, 16});
    t.RunFor(0.5);
    auto& trigger = *room.GetComponent<DoorTrigger>();
    auto& emitter = *room.GetComponentInChildren<EnemySpawnerSpawner>();
    ASSERT_TRUE(trigger.hasEnabledSpawnerAndAOE);
    // Long enough for both pods to fly and release; the count must then stand at two, not keep
    // growing.
    t.RunFor(8);
    EXPECT_EQ(trigger.spawnedEnemies.size(), 2u);
    for (auto& slot : emitter.spawnedEnemies) EXPECT_TRUE(slot);

    // Every slot taken: a pod launched now finds none after its delay.
    SceneObject& pod = Instantiate(emitter.enemySpawner, {0, 1, 19}, Math::Identity);
    // The pod asks this emitter for a slot when its delay ends, so it has to be bound before any
    // frame runs.
    pod.GetComponent<EnemySpawner>()->SetEnemySpawnerSpawner(&emitter);
    Ref<SceneObject> flying = pod;
    t.RunFor(1.2);
    EXPECT_FALSE(flying);
    EXPECT_EQ(trigger.spawnedEnemies.size(), 2u);
}

TEST_F(World, TheTutorialDoorNeedsAPlayerAndThreeAcceptedDashes) {
    SceneObject& door = t->CreateObject("Door");
    SceneObject& holder = t->CreateObject("Tutorial");
    // The door is assigned while the holder is inactive; the player's movement is not assigned at
    // all, since the component finds it on activation.
    holder.SetActive(false);
    auto& tutorial = holder.AddComponent<DoorTriggerOnPlayerAction>();
    tutorial.exitDoor = door;
    holder.SetActive(true);
    EXPECT_EQ(tutorial.playerMovement, player->GetComponent<PlayerMovement>());
    // No dash is made in this test, so time alone must not move the door, with the player present
    // or destroyed.
    t.RunFor(1);
    EXPECT_LT(Math::EulerAngles(door.LocalRotation()).y, 1);

    // Without a player in the scene the door stays as it is.
    Destroy(*player);
    t.Frame();
    t.RunFor(1);
    EXPECT_LT(Math::EulerAngles(door.LocalRotation()).y, 1);
}

TEST_F(World, ACirclingShooterOrbitsItsTargetAndWalksHomeWhenNoPlayerIsLeft) {
    SceneObject& root = Instantiate(ShooterTwo(), {0, 0, 6}, Math::Identity);
    SceneObject& enemy = *root.Find("Enemy");
    auto& movement = *enemy.GetComponent<EnemyMovement>();
    auto& agent = *enemy.GetComponent<NavigationAgent>();
    t.Frame();
    // The orbit begins at index 0 and counts up or at 7 and counts down, so half way round is 3 in
    // the first case and 4 in the second.
    const int first = movement.initialDirectionIndex;
    EXPECT_TRUE(first == 0 || first == 7);
    const Vector3 home = movement.initialPosition;

    bool advanced = false;
    for (int i = 0; i < 600; ++i) {
        t.Frame();
        // A fatal check, so one frame out of the chase ends the test instead of failing hundreds
        // of times.
        ASSERT_EQ(movement.state, EnemyMovement::State::Chasing);
        EXPECT_LE(Math::Distance(agent.Destination(), player->Position()), 5.4f);
        advanced = advanced || movement.directionIndex == (first == 0 ? 3 : 4);  // half way round
    }
    EXPECT_TRUE(advanced) << "the orbit never came half way round";

    // With the only player dead there is no target left. Two frames let the health notice its zero
    // and the movement react to it.
    health->health = 0;
    t.Frame();
    t.Frame();
    EXPECT_EQ(movement.state, EnemyMovement::State::Returning);
    // Allows 15 s for the way back and stops at the first idle frame; the position is then
    // compared with the home saved before the chase.
    for (int i = 0; i < 900 && movement.state != EnemyMovement::State::Idle; ++i) t.Frame();
    EXPECT_EQ(movement.state, EnemyMovement::State::Idle);
    EXPECT_LT(Math::Distance(enemy.Position(), home), 1.0f);
}
