/*
 * Plays attacks out on a simulated host, with a client beside it in one test, and checks when
 * shots leave and whom a blow hurts. ShotLog listens to a character's spawner and notes each shot
 * on the app's clock, while AttackEvent raises the animation event by hand, so a test chooses the
 * moment of the attack. Input and state changes are made inside In, and Frame, Frames or RunFor
 * then advance time before the result is read.
 */
#include <gtest/gtest.h>

#include "characters/strategies/PlayerAttackStrategy.h"
#include "characters/strategies/StrategyRig.h"

using Character::CharacterBasic;
using Character::CharacterType;
using Character::WeaponType;
using namespace Character::States;
using namespace Character::Strategies::Attack;

namespace {

/// Notes the shots of a spawner, with the time each left.
struct ShotLog : Component {
    // Times in order of firing, so the difference of two neighbours is the interval between those
    // shots.
    std::vector<double> normal;  ///< every shot
    // A special shot is counted here and in `normal` too: one explosive shot gives 1 in both.
    int special = 0;
    // The handlers hold `this`, so the log has to live as long as it can be called. As a component
    // of the character that owns the spawner, it does.
    void Follow(Pooling::Spawners::ProjectileSpawner& spawner) {
        spawner.OnProjectileSpawned.Add(this, [this] { normal.push_back(Time::TimeSinceStart()); });
        spawner.OnSpecialAttackProjectileSpawned.Add(this, [this] { ++special; });
    }
};

// Counts from this call on; earlier shots are not seen. The character's object owns the log, so
// the reference ends with that object.
ShotLog& Shots(TestApp& t, CharacterBasic* c) {
    ShotLog* log = nullptr;
    t.In([&] {
        log = &c->Object().AddComponent<ShotLog>();
        log->Follow(*c->projectileSpawner);
    });
    return *log;
}

/// The attack clip's event, as the animator on the character raises it.
void AttackEvent(TestApp& t, CharacterBasic* c) {
    // The handlers run inside this call. A caller can check the shot or the weapon straight
    // afterwards, without a frame in between.
    t.In([&] {
        AnimationEvent event;
        event.name = "Attack";
        c->Object().GetComponent<Animator>()->OnEvent.Raise(event);
    });
}

int Health(TestApp& t, CharacterBasic* c) {
    int health = 0;
    t.In([&] { health = c->healthSystem->NetworkCurrentHealth(); });
    return health;
}

}  // namespace

TEST(PlayerAttack, AnAimingRunnerFiresAtOnceThenAtItsRateButNeverInADash) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 0});
    rig.RunFor(0.5);
    ShotLog& shots = Shots(host, player);
    auto& input = StrategyRig::Input(host);
    host.In([&] {
        input.moveInput = {0, 1};
        input.aimInput = {0, 1};
        player->SetState(std::make_shared<RunState>(CharacterType::Player));
    });
    // The weight closes a sixth of its gap to 1 each frame: 0.167, 0.306, 0.421, 0.518. Aiming
    // needs more than a half, so the fourth frame is the first that may fire.
    host.Frames(3);
    EXPECT_TRUE(shots.normal.empty());  // the rig is still blending in
    host.Frame();
    EXPECT_EQ(shots.normal.size(), 1u);
    // The two runs stop at 0.95 s and 1.05 s after the first shot, on either side of the second
    // one's due time.
    rig.RunFor(0.95);
    EXPECT_EQ(shots.normal.size(), 1u);
    rig.RunFor(0.1);
    ASSERT_EQ(shots.normal.size(), 2u);  // a pistol fires once a second
    EXPECT_NEAR(shots.normal[1] - shots.normal[0], 1, 0.02);

    // The next shot is due while it dashes.
    rig.RunFor(0.95);
    // About a second has passed since the second shot, so the third falls due as the dash begins.
    // Ten frames, 0.17 s, would show it.
    host.In([&] { player->SetState(std::make_shared<DashState>(CharacterType::Player)); });
    host.Frames(10);
    EXPECT_EQ(shots.normal.size(), 2u);
    host.In([&] { input.moveInput = input.aimInput = {}; });
}

TEST(PlayerAttack, ASpecialAttackAimsAtTheNearestOpponentBehindThenAtTheFallbackOnceItIsGone) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 0});
    CharacterBasic* nearest = rig.Spawn(StrategyRig::Brawler(CharacterType::Walker), {0, 0, -8});
    rig.Spawn(StrategyRig::Brawler(CharacterType::Walker), {2, 0, -12});  // 9.5 degrees off straight back
    CharacterBasic* wide = rig.Spawn(StrategyRig::Brawler(CharacterType::Walker), {-7.66f, 0, -6.43f});  // 50
    rig.RunFor(0.5);
    // Half a second of play may have moved it. Here it is put back 10 away, nearer than the walker
    // at 12.2 but 50 degrees off, so distance alone would rank it second.
    host.In([&] { wide->Object().SetPosition({-7.66f, 0, -6.43f}); });
    auto* attack = dynamic_cast<PlayerAttackStrategy*>(player->AttackStrategy());
    ASSERT_NE(attack, nullptr);

    // The opponent is chosen while the state is being set: it is read before a frame has run. The
    // aim target follows in the next frame.
    host.In([&] { player->SetState(std::make_shared<BackSlideSpecialAttackState>(CharacterType::Player)); });
    EXPECT_EQ(attack->Opponent(), nearest);
    host.Frame();
    Vector3 middle;
    host.In([&] { middle = nearest->Object().GetComponent<Collider>()->WorldBounds().center; });
    EXPECT_NEAR(Math::Distance(StrategyRig::Position(host, *player->aimTarget), middle), 0, 1e-4f);

    // It dies and is removed during the slide: the aim goes 50 behind, at the target's own height.
    const float height = StrategyRig::Position(host, *player->aimTarget).y;
    host.In([&] { Destroy(nearest->Object()); });
    host.Frames(2);
    // Two walkers are still standing, yet the lost opponent is not replaced by either of them.
    EXPECT_EQ(attack->Opponent(), nullptr);
    EXPECT_NEAR(Math::Distance(StrategyRig::Position(host, *player->aimTarget), {0, height, -50}), 0, 1e-4f);
    host.In([&] { EXPECT_TRUE(dynamic_cast<BackSlideSpecialAttackState*>(player->CurrentState().get())); });
}

TEST(PlayerAttack, WithNoOneBehindTheExplosiveShotFliesFiftyBackAndTheGunReturnsToItsMode) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 0});
    rig.RunFor(0.5);
    ShotLog& shots = Shots(host, player);
    host.In([&] { player->SetState(std::make_shared<SpinningJumpSpecialAttackState>(CharacterType::Player)); });
    host.Frame();
    const Vector3 aimedAt = StrategyRig::Position(host, *player->aimTarget);
    EXPECT_NEAR(Math::Distance(aimedAt, {0, 1, -50}), 0, 1e-4f);

    AttackEvent(host, player);
    EXPECT_EQ(shots.special, 1);
    EXPECT_EQ(shots.normal.size(), 1u);
    host.In([&] {
        // Has to be read before the next frame, which gives the pistol back.
        EXPECT_EQ(player->weaponSelector->CurrentWeapon(), WeaponType::Explosive);
        auto shells = host->FindObjectsOfType<Pooling::Projectiles::ExplodingProjectile>();
        ASSERT_EQ(shells.size(), 1u);
        // Measured from the shell itself, since it does not start at the character's origin.
        const Vector3 toAim = Math::Normalized(aimedAt - shells[0]->Object().Position());
        EXPECT_NEAR(Math::Angle(shells[0]->Object().Forward(), toAim), 0, 0.1f);
    });
    host.Frame();
    host.In([&] { EXPECT_EQ(player->weaponSelector->CurrentWeapon(), WeaponType::Pistol); });
}

TEST(MeleeAttack, ABlowHurtsOnlyTheFirstOpponentFoundOnceAndOnlyOnTheHost) {
    StrategyRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    CharacterBasic* walker = rig.Spawn(StrategyRig::Brawler(CharacterType::Walker), {0, 1, 0});
    CharacterBasic* first = rig.Spawn(StrategyRig::Aimer(), {-0.3f, 0, 1.5f});
    CharacterBasic* second = rig.Spawn(StrategyRig::Aimer(), {0.6f, 0, 1.8f}, 1);
    rig.RunFor(1);
    // Back to the origin at the height it landed on, so the distances to both players are the
    // planned ones.
    host.In([&] { walker->Object().SetPosition({0, walker->Object().Position().y, 0}); });

    // The copy on the client hears the event too, and does nothing.
    CharacterBasic* copy = LevelRig::Find<CharacterBasic>(client, walker->ObjectId());
    ASSERT_NE(copy, nullptr);
    AttackEvent(client, copy);
    rig.RunFor(0.5);
    EXPECT_EQ(Health(host, first), 100);

    AttackEvent(host, walker);
    rig.RunFor(0.5);
    // One blow takes 15, once. The second player is spared although in reach: with the attack
    // point at (-0.3, 0.8) and a body radius of 0.5, as in the next test, its gap is about 0.85,
    // under 1.5.
    EXPECT_EQ(Health(host, first), 85);
    EXPECT_EQ(Health(client, first), 85);
    EXPECT_EQ(Health(host, second), 100);
}

TEST(MeleeAttack, AWalkersBlowReachesOneAndAHalfFromItsAttackPointAndARunnersTwo) {
    struct Case {
        CharacterType type;
        float gap;  ///< between the first attack point and the player's body
        bool hit;
    };
    for (const Case& c : {Case{CharacterType::Walker, 1.4f, true}, Case{CharacterType::Walker, 1.6f, false},
                          Case{CharacterType::Runner, 1.9f, true}, Case{CharacterType::Runner, 2.1f, false}}) {
        StrategyRig rig;
        TestApp& host = rig.Host();
        CharacterBasic* enemy = rig.Spawn(StrategyRig::Brawler(c.type), {0, 1, 0});
        rig.RunFor(1);
        CharacterBasic* player = nullptr;
        host.In([&] { enemy->Object().SetPositionAndRotation({0, enemy->Object().Position().y, 0}, Math::Identity); });
        // The attack point lies 0.8 ahead and the body's radius is 0.5, so a gap of 1.4 puts the
        // player at z = 2.7.
        player = rig.Spawn(StrategyRig::Aimer(), {-0.3f, 0, 0.8f + 0.5f + c.gap});
        rig.RunFor(0.1);
        AttackEvent(host, enemy);
        rig.RunFor(0.5);
        EXPECT_EQ(Health(host, player), c.hit ? 85 : 100) << static_cast<int>(c.type) << " " << c.gap;
    }
}

TEST(TurretAttack, FiresATenthAfterSeeingATargetInItsBoxThenRestsButNotAtOneBehindAWall) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    rig.Spawn(StrategyRig::Aimer(), {0, 0, 4});
    SceneObject& wall = StrategyRig::Wall(host, {0, 1, 2}, {3, 4, 0.5f});
    CharacterBasic* turret = rig.SpawnTurret({0, 0, 0});
    ShotLog& shots = Shots(host, turret);
    rig.RunFor(1);
    EXPECT_TRUE(shots.normal.empty());

    double seen = 0;
    // The time is taken in the same step that removes the wall, so the delay is counted from the
    // first moment the target can be seen.
    host.In([&] {
        wall.SetActive(false);
        seen = Time::TimeSinceStart();
    });
    rig.RunFor(1.5);
    ASSERT_GE(shots.normal.size(), 2u);
    // One frame to notice the target, then a tenth of a second; the tolerance is little more than
    // a frame.
    EXPECT_NEAR(shots.normal[0] - seen, 0.1 + 1.0 / 60, 0.02);
    // The rest is a lower bound, as a shot can only leave on a frame. The margin of 1e-6 absorbs
    // rounding in the summed times.
    for (std::size_t i = 1; i < shots.normal.size(); ++i) EXPECT_GE(shots.normal[i] - shots.normal[i - 1], 0.6 - 1e-6);
    EXPECT_LE(shots.normal[1] - shots.normal[0], 0.6 + 2.0 / 60);
}
