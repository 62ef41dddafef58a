#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "characters/strategies/BoxTargetSelector.h"
#include "characters/strategies/ConeTargetSelector.h"
#include "characters/strategies/PlayerAimStrategy.h"
#include "characters/strategies/StrategyRig.h"
#include "characters/strategies/TurretAimStrategy.h"
#include "engine/scene/EditorAids.h"

using Character::CharacterBasic;
using Character::CharacterType;
using namespace Character::States;
using namespace Character::Strategies::Aim;

TEST(PlayerAim, TheRigBlendsInAsTheHolderCatchesUpAndDropsAtOnceWhenTheStickIsReleased) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 0});
    rig.RunFor(0.5);
    auto& input = StrategyRig::Input(host);
    auto* aim = dynamic_cast<PlayerAimStrategy*>(player->AimStrategy());
    ASSERT_NE(aim, nullptr);

    // Straight ahead: the weight passes a half in the fourth frame, about 0.07 s.
    host.In([&] { input.aimInput = {0, 1}; });
    for (float weight : {1 / 6.0f, 0.3056f, 0.4213f, 0.5177f}) {
        host.Frame();
        EXPECT_NEAR(player->GetRigWeight(), weight, 1e-3f);
        EXPECT_EQ(aim->IsAiming(), weight > 0.5f);
    }
    EXPECT_NEAR(Math::Distance(StrategyRig::Position(host, *player->aimTargetDestination), {0, 0, 5}), 0, 1e-4f);

    // Straight behind: the turn is held at 165 degrees and the rig stays out while the holder lags.
    host.In([&] { input.aimInput = {0, -1}; });
    float angle = aim->CurrentAngle();
    for (int i = 0; i < 6; ++i) {
        angle += (165 - angle) * 0.5f;
        host.Frame();
        EXPECT_NEAR(aim->CurrentAngle(), angle, 1e-3f);
        host.In([&] {
            EXPECT_NEAR(Math::Angle(player->aimTargetHolder->LocalRotation(), Math::AngleAxis(angle, Math::Up)), 0,
                        0.05f);
        });
        if (165 - angle > 25) {
            EXPECT_EQ(player->GetRigWeight(), 0) << i;
        }
        EXPECT_EQ(aim->IsAiming(), player->GetRigWeight() > 0.5f);
    }
    EXPECT_GT(player->GetRigWeight(), 0);

    // Released: no weight, no aim, the marker back on the character.
    host.In([&] {
        input.aimInput = {};
        player->Object().SetPosition({2, 0, 3});
    });
    host.Frame();
    EXPECT_EQ(player->GetRigWeight(), 0);
    EXPECT_FALSE(aim->IsAiming());
    EXPECT_NEAR(Math::Distance(StrategyRig::Position(host, *player->aimTargetDestination),
                               StrategyRig::Position(host, player->Object())),
                0, 1e-4f);

    // Without an active camera it says so each frame and aims by the last view it had.
    host.In([&] { host->FindObject(LevelRig::LevelCameraName)->GetComponent<VirtualCamera>()->SetEnabled(false); });
    host.Frame();  // the brain lets the camera go
    host.In([&] { input.aimInput = {1, 0}; });
    host.log().ExpectWarning("no active camera");
    host.log().ExpectWarning("no active camera");
    host.Frames(2);
    EXPECT_NEAR(Math::Distance(StrategyRig::Position(host, *player->aimTargetDestination), {7, 0, 3}), 0, 1e-4f);
    host.In([&] { input.aimInput = {}; });
}

TEST(PlayerAim, TheTargetSnapsOntoTheNearestVisibleOpponentAheadAndReturnsToRestWithoutOne) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 0});
    CharacterBasic* hidden = rig.Spawn(StrategyRig::Brawler(CharacterType::Walker), {0, 0, 6});
    CharacterBasic* seen = rig.Spawn(StrategyRig::Brawler(CharacterType::Walker), {4, 0, 11});
    SceneObject& wall = StrategyRig::Wall(host, {0, 1, 4}, {2, 4, 0.5f});
    rig.RunFor(0.5);
    host.In([&] { StrategyRig::Input(host).aimInput = {0, 1}; });
    host.Frames(3);
    EXPECT_NEAR(Math::Distance(StrategyRig::Position(host, *player->aimTarget), StrategyRig::Middle(host, seen)), 0,
                1e-4f);

    // Both hidden: back to its rest below the holder.
    host.In([&] { wall.GetComponent<BoxCollider>()->SetSize({10, 4, 0.5f}); });
    host.Frame();
    host.In([&] { EXPECT_EQ(player->aimTarget->LocalPosition(), Vector3(0, 0, 10)); });

    // Without a wall the nearer one is taken.
    host.In([&] { wall.SetActive(false); });
    host.Frame();
    EXPECT_NEAR(Math::Distance(StrategyRig::Position(host, *player->aimTarget), StrategyRig::Middle(host, hidden)), 0,
                1e-4f);
    host.In([&] { StrategyRig::Input(host).aimInput = {}; });
}

TEST(ConeTargetSelector, KeepsToTheConeAndItsRangeByTheBoundsButNeverTakesOneAtItsTip) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* enemy = rig.Spawn(StrategyRig::Brawler(CharacterType::Walker), {0, 0, 0});
    rig.RunFor(0.5);
    const Vector3 middle = StrategyRig::Middle(host, enemy);
    const LayerMask enemies = 1u << StrategyRig::EnemyLayer, walls = 1u << StrategyRig::WallLayer;
    struct Case {
        float distance;  ///< from the origin to the middle of the enemy's body
        float degrees;   ///< off the search direction
        bool chosen;
    };
    for (const Case& c : {Case{0.4f, 0, false}, Case{0.6f, 0, true}, Case{10, 29.9f, true}, Case{10, 30.1f, false},
                          Case{15.2f, 0, true},  // its capsule reaches into the range
                          Case{15.7f, 0, false}}) {
        host.In([&] {
            const Vector3 origin = middle - Vector3{0, 0, c.distance};
            const Vector3 direction = Math::Rotate(Math::AngleAxis(c.degrees, Math::Up), Math::Forward);
            CharacterBasic* found = ConeTargetSelector{}.SelectTarget(origin, direction, enemies, walls, 15, 30);
            EXPECT_EQ(found, c.chosen ? enemy : nullptr) << c.distance << " " << c.degrees;
        });
    }
    // The line of sight is a thick ray that stops short of the target.
    host.In([&] { EXPECT_TRUE(ConeTargetSelector::HasClearLineOfSight({0, 1, -10}, {0, 1, 0}, 10, walls)); });
    StrategyRig::Wall(host, {0.35f, 1, -5}, {0.2f, 4, 0.2f});  // beside the thin line, inside the thick one
    host.In([&] { EXPECT_FALSE(ConeTargetSelector::HasClearLineOfSight({0, 1, -10}, {0, 1, 0}, 10, walls)); });
}

TEST(BoxTargetSelector, TakesTheVisibleCharacterNearestTheOriginInsideTheBoxAhead) {
    StrategyRig rig;
    TestApp& host = rig.Host(1);
    CharacterBasic* far = rig.Spawn(StrategyRig::Aimer(), {0, 0, 12});
    CharacterBasic* near = rig.Spawn(StrategyRig::Aimer(), {0.6f, 0, 6}, 1);
    rig.RunFor(0.5);
    const LayerMask living = 1u << LevelRig::LivingLayer, walls = 1u << StrategyRig::WallLayer;
    auto select = [&] {
        CharacterBasic* found = nullptr;
        host.In([&] { found = BoxTargetSelector::SelectTarget({0, 1, 0}, {0, 0, 2}, living, walls, 20, 0.5f, 5); });
        return found;
    };
    auto anyInside = [&] {
        bool found = false;
        host.In([&] { found = BoxTargetSelector::CheckForTarget({0, 1, 0}, {0, 0, 2}, living, walls, 20, 0.5f, 5); });
        return found;
    };
    // The nearer one's body just reaches into the half-metre box.
    EXPECT_EQ(select(), near);
    SceneObject& wall = StrategyRig::Wall(host, {0.6f, 1, 4}, {1, 4, 0.5f});
    EXPECT_EQ(select(), far);
    host.In([&] { wall.SetPosition({0, 1, 4}); });
    EXPECT_EQ(select(), nullptr);
    EXPECT_TRUE(anyInside());  // seen or not
    host.In([&] {
        far->Object().SetPosition({0, 0, 21});
        near->Object().SetPosition({1.2f, 0, 6});
    });
    EXPECT_FALSE(anyInside());

    EditorAids aids;
    BoxTargetSelector::DrawDebugBox(aids, {0, 1, 0}, {0, 0, 1}, 20, 0.5f, 5, Color{0, 0, 0, 0});
    ASSERT_EQ(aids.Lines().size(), 12u);
    Bounds drawn{aids.Lines()[0].from, {}};
    std::map<int, int> lengths;  // in centimetres: four edges each of length, height and width
    for (const auto& line : aids.Lines()) {
        EXPECT_EQ(line.color, (Color{0, 1, 0, 1}));
        ++lengths[static_cast<int>(std::lround(Math::Length(line.to - line.from) * 100))];
        drawn.Encapsulate({line.from, {}});
        drawn.Encapsulate({line.to, {}});
    }
    EXPECT_EQ(lengths, (std::map<int, int>{{50, 4}, {500, 4}, {2000, 4}}));
    EXPECT_NEAR(Math::Distance(drawn.Min(), {-0.25f, -1.5f, 0}), 0, 1e-4f);
    EXPECT_NEAR(Math::Distance(drawn.Max(), {0.25f, 3.5f, 20}), 0, 1e-4f);
}

TEST(TurretAim, TurnsTowardTheFirstVisibleLivingCharacterThenWhereItLastSawOneUntilItsStateChanges) {
    StrategyRig rig;
    TestApp& host = rig.Host(1);
    CharacterBasic* covered = rig.Spawn(StrategyRig::Aimer(), {-3, 0, 0});
    ASSERT_NE(covered, nullptr);
    CharacterBasic* open = rig.Spawn(StrategyRig::Aimer(), {0, 0, 4}, 1);
    CharacterBasic* turret = rig.SpawnTurret({0, 0, 0});
    SceneObject& cover = StrategyRig::Wall(host, {-1.5f, 1, 0}, {0.5f, 4, 3});
    auto* aim = dynamic_cast<TurretAimStrategy*>(turret->AimStrategy());
    ASSERT_NE(aim, nullptr);
    auto yaw = [&] {
        float y = 0;
        host.In([&] { y = Math::SignedAngle(Math::Forward, turret->Object().Forward(), Math::Up); });
        return y;
    };

    // The first in query order is behind cover: it faces the other, turning 40 degrees a second.
    host.In([&] { turret->Object().SetRotation(Math::Euler(0, 90, 0)); });
    rig.Frames(1);
    EXPECT_NEAR(yaw(), 90 - 40 * StrategyRig::Frame, 0.02f);
    EXPECT_TRUE(aim->IsAiming());
    // It comes round until the box ahead of its gun holds the player; then it fires and, busy, holds still.
    rig.RunFor(3);
    EXPECT_GT(yaw(), 0);
    EXPECT_LT(yaw(), 11);

    // Both hidden: it keeps turning toward where it saw the last one.
    const Vector3 lastSeen = StrategyRig::Position(host, open->Object());
    host.In([&] {
        cover.GetComponent<BoxCollider>()->SetSize({0.5f, 4, 20});
        cover.SetPosition({0, 1, 2});
        cover.SetRotation(Math::Euler(0, 90, 0));
        open->Object().SetPosition({3, 0, 3});
        covered->Object().SetPosition({-30, 0, 0});
    });
    rig.RunFor(0.7);  // past its rest
    host.In([&] { turret->Object().SetRotation(Math::Euler(0, -30, 0)); });
    rig.Frames(1);
    EXPECT_EQ(aim->LastKnownTargetPosition(), lastSeen);
    EXPECT_NEAR(yaw(), -30 + 40 * StrategyRig::Frame, 0.02f);
    EXPECT_TRUE(aim->IsAiming());

    // A state change forgets it: no aim until a target is seen again.
    host.In([&] { turret->SetState(std::make_shared<IdleState>(CharacterType::Turret)); });
    EXPECT_FALSE(aim->LastKnownTargetPosition().has_value());
    rig.Frames(1);
    EXPECT_FALSE(aim->IsAiming());
    EXPECT_NEAR(yaw(), -30 + 40 * StrategyRig::Frame, 0.02f);

    // A dead character in plain view is no target.
    host.In([&] { cover.SetActive(false); });
    rig.On(host, [&] { open->healthSystem->RequestTakeDamageServerRpc(999, {}, 0, Character::WeaponType::Pistol); });
    host.In([&] { turret->SetState(std::make_shared<FallingState>(CharacterType::Turret)); });
    rig.Frames(1);
    EXPECT_FALSE(aim->IsAiming());
}
