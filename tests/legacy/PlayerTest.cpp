/*
 * Plays the player on an open floor through virtual sticks and buttons and checks movement,
 * dashes, aiming, fire, overdrive and the health bar. The fixture runs two frames before it
 * collects the player's components, which the tests then read directly. Some tests also write ammo
 * or health to reach a limit without playing up to it. Stick positions persist until they are set
 * again, so a later step in a test may still be walking or aiming because of an earlier one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/legacy/LegacyTemplates.h"
#include "core/input/InputManager.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderers.h"
#include "legacy/hud/HudBars.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/player/PlayerAiming.h"
#include "legacy/player/PlayerMovement.h"
#include "legacy/player/PlayerVFX.h"
#include "legacy/player/ProjectileMove.h"
#include "legacy/player/SpawnProjectile.h"
#include "support/TestApp.h"

namespace {

/// The player and its screen on an open floor.
void OpenFloor(Scene& scene) {
    using namespace Content::Legacy;
    NameLayers();
    InputAndView(scene);
    Wall(scene, {0, -1.5f, 0}, {200, 3, 200});
    SceneObject& player = scene.AddObject("Player one");
    Player().Build(player);
    FollowCamera(scene, player);
    Hud(scene, player);
}

/// The player on the fake clock, driven through the input actions alone.
struct Arena : ::testing::Test {
    TestApp t{{{"Open Floor", OpenFloor}}};
    PlayerMovement* movement = nullptr;
    SpawnProjectile* gun = nullptr;
    HealthSystem* health = nullptr;
    PlayerAiming* aiming = nullptr;
    PlayerVFX* vfx = nullptr;

    void SetUp() override {
        t.Frame();
        t.Frame();
        SceneObject* player = t->FindObject("Player one");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking the player again.
        ASSERT_NE(player, nullptr);
        movement = player->GetComponent<PlayerMovement>();
        gun = player->GetComponent<SpawnProjectile>();
        health = player->GetComponent<HealthSystem>();
        aiming = player->GetComponentInChildren<PlayerAiming>();
        vfx = player->GetComponentInChildren<PlayerVFX>();
    }
    void Move(Vector2 stick) { InputSystem::Current().SetVirtualStick("LeftStick", stick); }
    void Aim(Vector2 stick) { InputSystem::Current().SetVirtualStick("RightStick", stick); }
    // Holds the button for one frame and releases it for another, so each press costs two frames
    // and two in a row count as separate presses.
    void Press(const char* button) {
        InputSystem::Current().SetVirtualButton(button, true);
        t.Frame();
        InputSystem::Current().SetVirtualButton(button, false);
        t.Frame();
    }
    /// Runs for that long and counts the bullets fired meanwhile.
    int ShotsDuring(double seconds) {
        int shots = 0;
        // Adding 0.5 rounds to the nearest frame, so 0.1 s is 6 frames even if the product falls
        // just short of 6.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            t.Frame();
            for (ProjectileMove* bullet : t->FindObjectsOfType<ProjectileMove>()) {
                if (std::find(seen.begin(), seen.end(), bullet) != seen.end()) continue;
                seen.emplace_back(bullet);
                ++shots;
            }
        }
        return shots;
    }
    // Kept between calls, so a bullet still flying from an earlier interval is not counted again.
    // References are used because a plain pointer could match a later bullet placed at the same
    // address.
    std::vector<Ref<ProjectileMove>> seen;
    Vector3 Position() const { return movement->Object().Position(); }
};

}  // namespace

TEST_F(Arena, WalksRelativeToTheCameraAndGlidesToAStopWithoutFalling) {
    const Vector3 start = Position();
    Move({0, 1});
    t.RunFor(1);
    EXPECT_EQ(movement->state, PlayerMovement::State::Moving);
    EXPECT_GT(Position().z - start.z, 4.0f);  // the camera looks along +z
    EXPECT_NEAR(Position().x, start.x, 0.05f);

    Move({0, 0});
    // The stick's release needs these frames to reach the state; the body is idle by then but
    // still has speed, which the next second lets run out.
    t.Frame();
    t.Frame();
    EXPECT_EQ(movement->state, PlayerMovement::State::Idle);
    const Vector3 let = Position();
    t.RunFor(1);
    EXPECT_GT(Position().z, let.z);  // glides on
    EXPECT_LT(movement->moveSpeed, 0.01f);
    EXPECT_NEAR(Position().y, let.y, 1e-4f);
}

TEST_F(Arena, AnAboutTurnTurnsFast) {
    Move({0, 1});
    t.RunFor(0.5);
    Move({0, -1});
    t.Frame();
    t.Frame();
    EXPECT_LT(movement->Object().Forward().z, -0.9f);  // a turn rate of 8 would still face forward
}

TEST_F(Arena, DashesSpendChargesThatRefillByTiers) {
    // A dash needs a direction of movement, which is why the other dashes in these tests push the
    // stick first.
    Press("Dash");  // standing: refused
    EXPECT_EQ(movement->TotalDashesPerformed(), 0);

    Move({1, 0});
    t.RunFor(0.5);
    Press("Dash");
    EXPECT_EQ(movement->state, PlayerMovement::State::Dashing);
    EXPECT_EQ(movement->TotalDashesPerformed(), 1);
    EXPECT_NEAR(movement->GetRemainingDash(), 2, 0.05f);  // the refill runs on in the frame of the dash
    EXPECT_TRUE(vfx->playerRenderer->Material().IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(vfx->dashTrails[0]->emitting);
    auto* animator = movement->Object().GetComponentInChildren<Animator>();
    EXPECT_FLOAT_EQ(animator->GetFloat("AnimationSpeed"), 3);

    Press("Dash");  // within the 0.4 s cooldown: refused
    EXPECT_EQ(movement->TotalDashesPerformed(), 1);

    t.RunFor(0.4);
    EXPECT_EQ(movement->state, PlayerMovement::State::Moving);
    EXPECT_FALSE(vfx->playerRenderer->Material().IsKeywordEnabled("_EMISSION"));
    EXPECT_FLOAT_EQ(animator->GetFloat("AnimationSpeed"), 1);
    Press("Dash");
    // The first press is accepted and the second falls within its cooldown, so the total rises by
    // one only.
    Press("Dash");
    EXPECT_EQ(movement->TotalDashesPerformed(), 2);
    EXPECT_NEAR(movement->GetRemainingDash(), 1.4f, 0.15f);
    t.RunFor(0.4);
    Press("Dash");
    EXPECT_EQ(movement->TotalDashesPerformed(), 3);
    // The refill slows as charges run low. From 2 the wait gave back about 0.4 before a dash took
    // 1, leaving 1.4; from there a similar wait gives back only about 0.2, so 1.4 + 0.2 - 1 = 0.6.
    EXPECT_NEAR(movement->GetRemainingDash(), 0.6f, 0.15f);
    t.RunFor(0.5);
    Press("Dash");  // below one charge
    EXPECT_EQ(movement->TotalDashesPerformed(), 3);
    t.RunFor(7);
    EXPECT_GE(movement->GetRemainingDash(), 3.0f);
}

TEST_F(Arena, AimingRaisesTheRigAndFiresAtHalfRateThenOverdriveAtFullRate) {
    Move({0, 0});
    t.RunFor(0.5);
    EXPECT_FALSE(aiming->isAiming);
    EXPECT_EQ(t->FindObjectsOfType<ProjectileMove>().size(), 0u);

    Aim({0, 1});
    // The rig has to come up before the first shot, which therefore falls in the second tenth of a
    // second and not in the first.
    EXPECT_EQ(ShotsDuring(0.1), 0);
    EXPECT_EQ(ShotsDuring(0.1), 1);
    EXPECT_TRUE(aiming->isAiming);
    EXPECT_EQ(ShotsDuring(1), 4);  // fire rate 8: the pistol shoots every 0.25 s

    Press("Akimbo");  // an empty meter: nothing
    EXPECT_EQ(gun->gunType, SpawnProjectile::GunType::Pistol);
    // One short of the 30 that overdrive needs, so this press must still be refused.
    gun->OverdriveAmmo = 29;
    Press("Akimbo");
    EXPECT_EQ(gun->gunType, SpawnProjectile::GunType::Pistol);
    gun->OverdriveAmmo = 30;
    Press("Akimbo");
    EXPECT_EQ(gun->gunType, SpawnProjectile::GunType::AutoPistol);
    EXPECT_FLOAT_EQ(gun->BulletTrailTime(), 0.005f);
    const int automatic = ShotsDuring(1);  // eight a second
    // At one shot every 0.125 s, a window of one second can catch seven or eight, depending on
    // where it begins.
    EXPECT_GE(automatic, 7);
    EXPECT_LE(automatic, 8);
    EXPECT_TRUE(vfx->pistolRendererPlayer->Material().IsKeywordEnabled("_EMISSION"));
    // Each automatic shot costs one unit of the meter: after eight shots 22 are left.
    EXPECT_FLOAT_EQ(gun->OverdriveAmmo, 30.0f - static_cast<float>(automatic));
    // The leading colons matter: inside a fixture, plain Test would name the base class from the
    // test library.
    auto* indicator = t->FindObjectOfType<::Test>();
    EXPECT_EQ(indicator->Object().GetComponent<Image>()->color, indicator->colors[1]);

    // A full meter of 30 lasts 3.75 s at eight shots a second, so it runs out in this wait and the
    // gun falls back to the pistol by itself.
    t.RunFor(4);
    EXPECT_LE(gun->OverdriveAmmo, 0);
    EXPECT_EQ(gun->gunType, SpawnProjectile::GunType::Pistol);
    EXPECT_FALSE(vfx->pistolRendererPlayer->Material().IsKeywordEnabled("_EMISSION"));

    Move({1, 0});
    t.RunFor(0.5);
    Press("Dash");
    // The right stick is still held from the start of the test, so it is the dash and not a
    // release that ends the aiming.
    EXPECT_FALSE(aiming->isAiming);  // a dash drops the rig at once
}

TEST_F(Arena, TheAkimboHandlerEndsWithTheGun) {
    auto input = Services::InputManager::Instance();
    const int before = input->OnAkimboPressed.Count();
    ASSERT_GE(before, 1);
    Destroy(*t->FindObject("HUD"));  // its meter reads the gun
    Destroy(*gun);
    t.Frame();
    // Destroying the gun must take away exactly one handler; one left behind would be called by
    // the press below for a gun that is gone.
    EXPECT_EQ(input->OnAkimboPressed.Count(), before - 1);
    Press("Akimbo");  // reaches no gun, and logs nothing
    t.Frame();
}

TEST_F(Arena, HealthIsReadOnceAFrameAndTheBarShowsThePercentage) {
    auto* bar = t->FindObjectOfType<HealthBarController>();
    auto* label = bar->Object().GetComponentInChildren<Label>();
    EXPECT_EQ(label->Text(), "100%");

    health->health = 10;
    t.Frame();
    EXPECT_TRUE(health->DealDamage(6));
    // Both hits land because death is read once a frame: 10 - 6 - 6 = -2. After the frame a third
    // hit is refused, so the health stays at -2 while the bar stops at 0%.
    EXPECT_TRUE(health->DealDamage(6));  // dead only from the next frame
    EXPECT_FALSE(health->IsDead());
    t.Frame();
    EXPECT_TRUE(health->IsDead());
    EXPECT_FALSE(health->DealDamage(6));
    EXPECT_EQ(health->health, -2);
    EXPECT_EQ(label->Text(), "0%");

    // Integer division gives 33, and with a maximum of 100 the label shows the same number.
    health->health = 100 / 3;
    t.Frame();
    EXPECT_EQ(label->Text(), "33%");
}
