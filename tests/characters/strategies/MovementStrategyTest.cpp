/*
 * Checks how players, walkers, runners and turrets turn, speed up, fall and find their way, mostly
 * against exact values for a single frame. A test sets a state, stick input or clip inside In,
 * advances by frames and compares position, facing or the strategy's own speed with a value worked
 * out from the frame time. Enemies need more preparation than players: they first land, find their
 * target and get into their walking or running clip, and only then plan a path and turn.
 */
#include <gtest/gtest.h>

#include "characters/strategies/EnemyMovementStrategies.h"
#include "characters/strategies/PlayerMovementStrategy.h"
#include "characters/strategies/StrategyRig.h"

using Character::CharacterBasic;
using Character::CharacterType;
using namespace Character::States;
using namespace Character::Strategies::Movement;

namespace {

/// Degrees between the character's facing and the direction.
float Off(TestApp& t, CharacterBasic* c, Vector3 direction) {
    // The angle has no sign, so it does not tell a left turn from a right one. A test that cares
    // has to measure against a second direction too.
    float angle = 0;
    t.In([&] { angle = Math::Angle(c->Object().Forward(), direction); });
    return angle;
}

/// A brawler that has landed on the floor at `at`, facing +z, with the player standing at `player`.
struct Chase {
    CharacterBasic* enemy;
    CharacterBasic* player;
};
Chase Land(StrategyRig& rig, CharacterType type, Vector3 at, Vector3 player) {
    // The brawler starts one unit above `at`, so it goes through a real fall and landing. The
    // player is placed at its spot directly.
    Chase c{rig.Spawn(StrategyRig::Brawler(type), at + Vector3{0, 1, 0}), rig.Spawn(StrategyRig::Aimer(), player)};
    rig.RunFor(1.2);  // lands, then its scan finds the player
    return c;
}

}  // namespace

TEST(PlayerMovement, AcceleratesFromStandstillAtAnyDeflectionAndRunsOnAtFullSpeedAfterADash) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 0});
    rig.RunFor(0.5);
    auto& input = StrategyRig::Input(host);
    auto* movement = dynamic_cast<PlayerMovementStrategy*>(player->MovementStrategy());
    ASSERT_NE(movement, nullptr);
    const float runSpeed = player->characterAbilityPoints->RunSpeed();

    // A stick pushed only slightly forward, out of the first idle state: from 0 by 10 a second.
    host.In([&] {
        // A tenth of full deflection: the expected speeds below do not depend on how far the stick
        // is pushed.
        input.moveInput = {0, 0.1f};
        player->SetState(std::make_shared<RunState>(CharacterType::Player));
        EXPECT_EQ(movement->TargetMoveSpeed(), 0);
    });
    host.Frames(29);
    // 29 frames at 10 a second make 29 * 10 / 60 = 4.83, just short of the run speed. The
    // thirtieth frame reaches 5.
    EXPECT_NEAR(movement->TargetMoveSpeed(), 29 * 10 * StrategyRig::Frame, 1e-4f);
    host.Frame();
    EXPECT_NEAR(movement->TargetMoveSpeed(), runSpeed, 1e-4f);  // after run speed / 10 seconds
    host.Frame();
    // Thirty float additions may end slightly beside the run speed, hence the tolerance above. One
    // frame later the value has to be equal, which a sum left to itself would not ensure.
    EXPECT_EQ(movement->TargetMoveSpeed(), runSpeed);  // landed on it exactly
    host.In([&] {
        EXPECT_NEAR(player->characterAbilityPoints->CurrentMoveSpeed(), runSpeed, 0.01f);
        const Vector3 p = player->Object().Position();
        EXPECT_NEAR(p.x, 0, 1e-4f);
        EXPECT_GT(p.z, 0.5f);  // along the camera's flattened forward
        EXPECT_NEAR(p.y, 0, 0.05f);
    });

    // Out of a dash it goes on at full speed.
    host.In([&] {
        // Idle ends the earlier run first. No frame passes before the speed is read, so full speed
        // comes from the change of state and not from accelerating.
        player->SetState(std::make_shared<IdleState>(CharacterType::Player));
        player->SetState(std::make_shared<DashState>(CharacterType::Player));
        player->SetState(std::make_shared<RunState>(CharacterType::Player));
        EXPECT_EQ(movement->TargetMoveSpeed(), runSpeed);
        input.moveInput = {};
    });
}

TEST(PlayerMovement, AnAboutTurnTakesOneFrameAndOtherTurnsEaseIn) {
    struct Case {
        Vector2 stick;
        Vector3 direction;
        float remaining;  ///< degrees still to turn after one frame at 60 a second
    };
    // An about turn is done at once; other turns cover 8 / 60 of the angle in the frame, so 90
    // degrees leave 78. The last stick points slightly behind left, 92.86 degrees off, and still
    // eases in: being past a right angle is not enough for the instant turn.
    for (const Case& c :
         {Case{{0, -1}, Math::Back, 0}, Case{{1, 0}, Math::Right, 90 * (1 - 8 * StrategyRig::Frame)},
          Case{{-1, -0.05f}, Math::Normalized(Vector3{-1, 0, -0.05f}), 92.86f * (1 - 8 * StrategyRig::Frame)}}) {
        // A new rig for each case, so every turn starts from the facing +z.
        StrategyRig rig;
        TestApp& host = rig.Host();
        CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 0});
        rig.RunFor(0.5);
        host.In([&] {
            StrategyRig::Input(host).moveInput = c.stick;
            player->SetState(std::make_shared<RunState>(CharacterType::Player));
        });
        host.Frame();
        EXPECT_NEAR(Off(host, player, c.direction), c.remaining, 0.05f) << c.stick.x << " " << c.stick.y;
        host.In([&] { StrategyRig::Input(host).moveInput = {}; });
    }
}

TEST(PlayerMovement, ADashGoesSixTimesTheRunSpeedAlongTheViewWithoutSinkingAndKeepsItsFacingWithoutInput) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 0});
    rig.RunFor(0.5);
    auto& input = StrategyRig::Input(host);
    // With a run speed of 5 this is 5 * 6 / 60 = 0.5 a frame.
    const float step = player->characterAbilityPoints->RunSpeed() * 6 * StrategyRig::Frame;
    host.In([&] {
        // A steep camera turned 30 degrees: the stick's up is its flattened forward.
        host->FindObject(LevelRig::LevelCameraName)->SetRotation(Math::Euler(70, 30, 0));
        // High above the floor, which would otherwise stop any sinking and hide it.
        player->Object().SetPosition({0, 5, 0});
    });
    // Gives the turned camera a frame to take effect before the first dash reads the view.
    host.Frame();

    struct Case {
        Vector2 stick;
        float yaw;  ///< the facing it takes, in degrees from +z
    };
    // The yaw is the camera's 30 degrees plus the stick's own angle: 45 for (0.3, 0.3) gives 75,
    // -90 for (-1, 0) gives -60. Order matters, since the case without input keeps the 75 of the
    // one before it. The short stick of the second case still gives the full step.
    for (const Case& c : {Case{{0, 1}, 30}, Case{{0.3f, 0.3f}, 75}, Case{{0, 0}, 75}, Case{{-1, 0}, -60}}) {
        Vector3 before;
        host.In([&] {
            input.moveInput = c.stick;
            player->SetState(std::make_shared<DashState>(CharacterType::Player));
            // Read after the state is set, so the difference covers the one frame that follows.
            before = player->Object().Position();
        });
        host.Frame();
        host.In([&] {
            const Vector3 facing = Math::Rotate(Math::Euler(0, c.yaw, 0), Math::Forward);
            EXPECT_NEAR(Math::Angle(player->Object().Forward(), facing), 0, 0.01f) << c.yaw;
            const Vector3 moved = player->Object().Position() - before;
            EXPECT_NEAR(Math::Length(moved), step, 1e-3f);
            EXPECT_NEAR(Math::Angle(moved, facing), 0, 0.05f);
            EXPECT_EQ(moved.y, 0);
        });
    }

    // Running, the same character sinks under gravity.
    host.In([&] {
        input.moveInput = {0, 1};
        player->SetState(std::make_shared<RunState>(CharacterType::Player));
    });
    host.Frame();
    host.In([&] {
        // The sink is 9.81 units a second at once, 0.16 in this frame. Gravity building up from
        // rest would give only about 0.003. Starting from exactly 5 relies on the dashes above not
        // having sunk.
        EXPECT_NEAR(player->Object().Position().y, 5 - 9.81f * StrategyRig::Frame, 1e-3f);
        input.moveInput = {};
    });
}

TEST(EnemyMovement, AWalkerPlansAndTurnsOnlyOnceItsWalkingClipPlaysOutsideATransition) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* walker = rig.Spawn(StrategyRig::Brawler(CharacterType::Walker), {0, 1, 0});
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {10, 0, 0});
    Animator* animator = walker->Object().GetComponent<Animator>();
    NavigationAgent* agent = walker->navMeshAgent.Get();
    bool walking = false;
    // Stops at the first frame of the walk state, so the fade into the clip can be watched from
    // its start. The bound of 120 frames, two seconds, ends the wait if the state never comes.
    for (int i = 0; i < 120 && !walking; ++i) {
        host.Frame();
        host.In([&] { walking = dynamic_cast<WalkState*>(walker->CurrentState().get()) != nullptr; });
    }
    ASSERT_TRUE(walking);  // it has landed and found the player
    host.In([&] {
        EXPECT_EQ(walker->NearbyTarget.Get(), &player->Object());
        EXPECT_TRUE(agent->IsOnNavMesh());
        EXPECT_EQ(agent->Speed(), 0);  // it only plans
        EXPECT_FALSE(agent->updateRotation);
    });

    // While its animation fades into "Walking" it neither plans nor turns.
    int fading = 0;
    for (bool inTransition = true; inTransition; ++fading) {
        host.Frame();
        host.In([&] {
            inTransition = animator->IsInTransition(0);
            // Leaves only the closure. The loop then ends by its own condition, and the frame in
            // which the fade is over is not held to the checks below.
            if (!inTransition) return;
            EXPECT_FALSE(agent->HasPath());
            EXPECT_NEAR(Math::Angle(walker->Object().Forward(), Math::Forward), 0, 1e-3f);
        });
    }
    // Without this, a fade that never began would pass: the loop would end after one round with
    // nothing checked.
    EXPECT_GT(fading, 20);

    rig.RunFor(0.2);
    host.In([&] {
        EXPECT_TRUE(animator->CurrentState(0).IsName("Walking"));
        EXPECT_TRUE(agent->HasPath());
        const Vector3 destination = agent->Destination(), target = player->Object().Position();
        // Compared on the ground plane only, because the height of the destination on the mesh
        // need not be that of the player.
        EXPECT_NEAR(Math::Distance(Vector2(destination.x, destination.z), Vector2(target.x, target.z)), 0, 0.01f);
    });
    // Both are needed, the angle having no sign: more than 3 degrees away from forward and closer
    // than 87 to the right means it turns toward the player.
    EXPECT_GT(Off(host, walker, Math::Forward), 3);
    EXPECT_LT(Off(host, walker, Math::Right), 87);
}

TEST(EnemyMovement, EnemiesTurnFasterCloseToTheirTargetAndARunnerFasterStillWhileRunning) {
    struct Case {
        CharacterType type;
        float distance;
        bool running;
        float rate;  ///< multiples of the base turn rate
    };
    // The base rate is 90 degrees a second, 1.5 a frame. Being close multiplies it by 6 and
    // running by 2.5; both together give 15, so 22.5 degrees in one frame.
    for (const Case& c : {Case{CharacterType::Walker, 8, false, 1}, Case{CharacterType::Walker, 1.8f, false, 6},
                          Case{CharacterType::Runner, 8, false, 1}, Case{CharacterType::Runner, 8, true, 2.5f},
                          Case{CharacterType::Runner, 1.8f, true, 15}}) {
        StrategyRig rig;
        TestApp& host = rig.Host();
        auto [enemy, player] = Land(rig, c.type, {0, 0, 0}, {c.distance, 0, 0});
        host.In([&] {
            if (c.running) enemy->SetState(std::make_shared<RunState>(c.type));
            enemy->Object().SetRotation(Math::Identity);
            // Play enters the clip directly. A fade would hold back planning and turning, and the
            // measured frame would show nothing.
            enemy->Object().GetComponent<Animator>()->Play(c.running ? "Running" : "Walking");
        });
        host.Frame();  // plans the path
        // The planning frame may already have turned it, so the facing is reset for the measured
        // frame to start from zero.
        host.In([&] { enemy->Object().SetRotation(Math::Identity); });
        host.Frame();
        EXPECT_NEAR(Off(host, enemy, Math::Forward), 90 * c.rate * StrategyRig::Frame, 0.05f)
            << static_cast<int>(c.type) << " " << c.distance << " " << c.running;
    }
}

TEST(EnemyMovement, AWalkerHeadsForThePathsNextCornerAroundAWall) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    StrategyRig::Wall(host, {0, 1, 5}, {6, 2, 1});
    // The mesh has to be built again with the wall in place before the enemy plans, or its path
    // would run straight through.
    StrategyRig::Rebake(host);
    auto [walker, player] = Land(rig, CharacterType::Walker, {0, 0, 0}, {0, 0, 10});
    host.In([&] { walker->Object().GetComponent<Animator>()->Play("Walking"); });
    rig.RunFor(3);
    host.In([&] {
        const std::vector<Vector3> corners = walker->navMeshAgent->PathCorners();
        // A straight path has just a start and an end; a third corner means that it bends.
        ASSERT_GT(corners.size(), 2u);
        const Vector3 p = walker->Object().Position();
        // Corner 0 is where the path starts, so corner 1 is the next to reach. Height is left out,
        // as the walker turns only about the vertical.
        const Vector3 toCorner{corners[1].x - p.x, 0, corners[1].z - p.z};
        EXPECT_GT(std::fabs(corners[1].x), 3);  // around the wall's end
        // The two limits together tell heading for the corner from heading for the player, who
        // stands straight ahead behind the wall.
        EXPECT_LT(Math::Angle(walker->Object().Forward(), toCorner), 10);
        EXPECT_GT(Math::Angle(walker->Object().Forward(), Math::Forward), 20);
    });
}

TEST(EnemyMovement, AFallGrowsByFourTimesGravityUpToTwentyAndOnlyTheWalkerForgetsItsSpeedOnLanding) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* walker = rig.Spawn(StrategyRig::Brawler(CharacterType::Walker), {0, 30, 0});
    CharacterBasic* runner = rig.Spawn(StrategyRig::Brawler(CharacterType::Runner), {5, 30, 0});
    auto* walking = dynamic_cast<WalkerMovementStrategy*>(walker->MovementStrategy());
    auto* running = dynamic_cast<RunnerMovementStrategy*>(runner->MovementStrategy());
    ASSERT_TRUE(walking && running);

    host.Frame();
    const float first = walking->VerticalVelocity();
    host.Frame();
    // Each frame adds 4 * 9.81 / 60 = 0.654 downward. From rest, 20 is passed in the 31st frame,
    // so after 33 frames the speed sits exactly on its limit.
    EXPECT_NEAR(walking->VerticalVelocity(), first - 4 * 9.81f * StrategyRig::Frame, 1e-4f);
    EXPECT_NEAR(running->VerticalVelocity(), first - 4 * 9.81f * StrategyRig::Frame, 1e-4f);
    host.Frames(31);
    EXPECT_EQ(walking->VerticalVelocity(), -20);
    float y = 0;
    host.In([&] { y = walker->Object().Position().y; });
    host.Frame();
    // At the limit a frame covers 20 / 60 = 0.33.
    host.In([&] { EXPECT_NEAR(walker->Object().Position().y, y - 20 * StrategyRig::Frame, 1e-4f); });

    // Some 24 units are left to fall, about 1.2 s at this speed, so both have landed well before
    // the two seconds are over.
    rig.RunFor(2);
    host.In([&] {
        EXPECT_TRUE(dynamic_cast<IdleState*>(walker->CurrentState().get()) ||
                    dynamic_cast<WalkState*>(walker->CurrentState().get()));
        EXPECT_FALSE(dynamic_cast<FallingState*>(runner->CurrentState().get()));
    });
    EXPECT_EQ(walking->VerticalVelocity(), 0);
    EXPECT_EQ(running->VerticalVelocity(), -20);  // it falls once, from where it spawned
}

TEST(EnemyMovement, ATurretOnlyStandsStillAndAStateWithoutMovementIsOutOfRange) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* turret = rig.SpawnTurret({0, 0, 0});
    host.log().ExpectWarning("Rigidbody not found in ragdoll");  // its dead state asks for a ragdoll it has not
    host.In([&] {
        MovementStrategy* movement = turret->MovementStrategy();
        ASSERT_TRUE(dynamic_cast<TurretMovementStrategy*>(movement));
        turret->SetState(std::make_shared<IdleState>(CharacterType::Turret));
        EXPECT_NO_THROW(movement->Move(*turret, StrategyRig::Frame));
        const std::vector<std::shared_ptr<IState>> unsupported{
            std::make_shared<WalkState>(CharacterType::Turret),
            std::make_shared<RunState>(CharacterType::Turret),
            std::make_shared<DashState>(CharacterType::Turret),
            std::make_shared<FallingState>(CharacterType::Turret),
            std::make_shared<AttackState>(CharacterType::Turret),
            std::make_shared<DeadState>(CharacterType::Turret),
            std::make_shared<BackSlideSpecialAttackState>(CharacterType::Turret)};
        for (const auto& state : unsupported) {
            // std::out_of_range derives from std::logic_error, so this accepts either of them. The
            // unknown state below is held to std::out_of_range itself.
            turret->SetState(state);
            EXPECT_THROW(movement->Move(*turret, StrategyRig::Frame), std::logic_error);
        }
        struct Unknown : IState {
            // The type has to be written with its namespace, because inside the struct the method
            // of the same name hides it.
            Character::CharacterType CharacterType() const override { return Character::CharacterType::Turret; }
            void Enter(CharacterBasic&, Character::CharacterAbilityPoints*) override {}
            void Update(CharacterBasic&, Character::CharacterAbilityPoints*) override {}
            void LateUpdate(CharacterBasic&, float) override {}
            void Exit(CharacterBasic&) override {}
        };
        turret->SetState(std::make_shared<Unknown>());
        EXPECT_THROW(movement->Move(*turret, StrategyRig::Frame), std::out_of_range);
    });
}

TEST(EnemyMovement, AWalkerCarriedByItsClipChasesAroundAWallUntilItStrikes) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    StrategyRig::Wall(host, {0, 1, 6}, {6, 2, 1});
    StrategyRig::Rebake(host);
    CharacterBasic* walker = rig.Spawn(StrategyRig::Stalker(), {0, 1, 0});
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 12});
    bool attacked = false;
    // Starts far above any expected value. If it is still 100 at the end, the walker never crossed
    // the wall's line, which the last check on it rules out.
    float nearestToWall = 100;
    // At most 30 seconds of play, ended early by the first attack.
    for (int frame = 0; frame < 30 * 60 && !attacked; ++frame) {
        rig.Frames(1);
        host.In([&] {
            attacked = dynamic_cast<AttackState*>(walker->CurrentState().get()) != nullptr;
            const Vector3 p = walker->Object().Position();
            // The wall is 1 thick around z = 6 and reaches 3 to either side. Only positions level
            // with it count, and the smallest distance from the middle is kept, so one step
            // through the wall would show.
            if (std::fabs(p.z - 6) < 0.5f) nearestToWall = std::min(nearestToWall, std::fabs(p.x));
        });
    }
    EXPECT_TRUE(attacked);
    EXPECT_GT(nearestToWall, 3);  // it passed the wall's line beyond its end, not through it
    EXPECT_LT(nearestToWall, 100);
    host.In([&] { EXPECT_LT(Math::Distance(walker->Object().Position(), player->Object().Position()), 2); });
}
