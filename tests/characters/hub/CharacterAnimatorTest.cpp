#include "characters/hub/CharacterAnimator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "../health/LevelRig.h"
#include "characters/states/SpecialAttackStates.h"

using Character::CharacterAbilityPoints;
using Character::CharacterBasic;
using Character::CharacterType;
using namespace Character::States;
using Lines = std::vector<std::string>;

namespace {

const char* const Flags[] = {"Idle",      "Walk", "Run",    "Dash",    "SpinningJump",
                             "BackSlide", "Dead", "Revive", "Falling", "Attack"};

Lines Raised(const Animator& animator) {
    Lines raised;
    for (const char* flag : Flags)
        if (animator.GetBool(flag)) raised.push_back(flag);
    return raised;
}

/// One spawned character as one device sees it.
struct Seen {
    CharacterBasic* hub;
    Animator* animator;
    CharacterAbilityPoints* points;
    Character::CharacterAnimator* bridge;

    Seen(TestApp& t, NetworkedObjectId id)
        : hub(LevelRig::Find<CharacterBasic>(t, id)),
          animator(LevelRig::Find<Animator>(t, id)),
          points(LevelRig::Find<CharacterAbilityPoints>(t, id)),
          bridge(LevelRig::Find<Character::CharacterAnimator>(t, id)) {}
};

}  // namespace

TEST(CharacterAnimator, EachNewStateRaisesItsOwnFlagAlone) {
    LevelRig rig;
    TestApp& host = rig.Host();
    Seen player(host, rig.SpawnPlayer(NetworkController::HostClientId));
    // The first state's flag is raised at the first frame.
    EXPECT_EQ(Raised(*player.animator), Lines{"Idle"});

    using Make = std::function<std::shared_ptr<IState>()>;
    const std::vector<std::pair<Make, const char*>> cases = {
        {[] { return std::make_shared<IdleState>(CharacterType::Player); }, "Idle"},  // same flag again
        {[] { return std::make_shared<RunState>(CharacterType::Player); }, "Run"},
        {[] { return std::make_shared<SpinningJumpSpecialAttackState>(CharacterType::Player); }, "SpinningJump"},
        {[] { return std::make_shared<BackSlideSpecialAttackState>(CharacterType::Player); }, "BackSlide"},
        {[] { return std::make_shared<WalkState>(CharacterType::Player); }, "Walk"},
        {[] { return std::make_shared<AttackState>(CharacterType::Player); }, "Attack"},
        {[] { return std::make_shared<FallingState>(CharacterType::Player); }, "Falling"},
        {[] { return std::make_shared<DeadState>(CharacterType::Player); }, "Dead"},
        {[] { return std::make_shared<DashState>(CharacterType::Player); }, "Dash"},
    };
    host.In([&] {
        for (const auto& [state, flag] : cases) {
            player.hub->SetState(state());
            EXPECT_EQ(Raised(*player.animator), Lines{flag});
            EXPECT_EQ(player.animator->GetFloat("Multiplier"), std::string(flag) == "Dash" ? 3 : 1) << flag;
        }
        // A state the contract has no flag for changes nothing.
        EXPECT_THROW(player.bridge->OnStateChanged(nullptr), std::out_of_range);
        EXPECT_EQ(Raised(*player.animator), Lines{"Dash"});
        // Lying still from here on, it measures no speed of its own: the test sets it.
        player.hub->SetState(std::make_shared<DeadState>(CharacterType::Player));
    });
    // A player's playback follows its measured speed from the next frame on, never below 1.
    host.Frame();
    EXPECT_EQ(player.animator->GetFloat("Multiplier"), 1);
    player.points->SetCurrentMoveSpeed(10);
    host.Frame();
    EXPECT_FLOAT_EQ(player.animator->GetFloat("Multiplier"), 2);
}

TEST(CharacterAnimator, APlayerRunsFromIdleOnItsStickOnceItsAnimationStandsInIdle) {
    LevelRig rig;
    TestApp& host = rig.Host();
    Seen player(host, rig.SpawnPlayer(NetworkController::HostClientId));
    host.In([&] { player.hub->SetState(std::make_shared<DeadState>(CharacterType::Player)); });
    host.Frame();
    EXPECT_TRUE(player.animator->CurrentState(0).IsName("Dead"));
    host.In([&] {
        player.hub->SetState(std::make_shared<IdleState>(CharacterType::Player));
        Services::InputManager::Instance()->moveInput = {0, 1};
    });
    // The animation reaches "Idle" late in the next frame; the state sees it in the one after and lets the
    // player run in the third.
    host.Frames(2);
    EXPECT_TRUE(dynamic_cast<IdleState*>(player.hub->CurrentState().get()));
    host.Frame();
    EXPECT_TRUE(dynamic_cast<RunState*>(player.hub->CurrentState().get()));
    host.Frame();
    EXPECT_TRUE(player.animator->CurrentState(0).IsName("Running"));
}

TEST(CharacterAnimator, BlendFollowsTheSpeedWithinWalkAndRunAndTheAimLayerTheRigWeight) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    // The client's copy of a host's enemy: no rules run there, so the states below stay.
    const auto id = rig.SpawnEnemy({0, 0, 20});
    Seen enemy(client, id);
    const float walk = enemy.points->WalkSpeed(), run = enemy.points->RunSpeed();

    struct Case {
        std::function<std::shared_ptr<IState>()> state;
        float measuredSpeed;
        float blend;
    };
    const std::vector<Case> cases = {
        {[] { return std::make_shared<WalkState>(CharacterType::Walker); }, walk / 2, 0.5f},
        {[] { return std::make_shared<WalkState>(CharacterType::Walker); }, 0, 1},  // a ratio of 0 shows as 1
        {[] { return std::make_shared<RunState>(CharacterType::Walker); }, run / 4, 0.25f},
        {[] { return std::make_shared<IdleState>(CharacterType::Walker); }, run, 1},
        {[] { return std::make_shared<AttackState>(CharacterType::Walker); }, run, 1},
    };
    for (const Case& c : cases) {
        client.In([&] {
            enemy.hub->SetState(c.state());
            enemy.points->SetCurrentMoveSpeed(c.measuredSpeed);
        });
        client.Frame();
        EXPECT_FLOAT_EQ(enemy.animator->GetFloat("Blend"), c.blend) << Raised(*enemy.animator)[0];
        EXPECT_EQ(enemy.animator->GetFloat("Multiplier"), 1) << "an enemy's playback is left alone";
    }
    // Only the owner may relay a dash; this copy's is refused, which leaves its animation as it is.
    client.log().ExpectError("[Network] TriggerDashStartServerRpc refused: only the owner of Walker may make it");
    client.In([&] { enemy.hub->SetState(std::make_shared<DashState>(CharacterType::Walker)); });
    client.Frames(2);
    EXPECT_EQ(enemy.animator->GetFloat("Multiplier"), 3);

    // The aim weight is the owner's to set; this copy follows it.
    EXPECT_EQ(enemy.animator->LayerWeight(1), 0);
    host.In([&] { LevelRig::Find<CharacterBasic>(host, id)->SetRigWeight(0.6f); });
    rig.RunFor(0.5);
    EXPECT_FLOAT_EQ(enemy.animator->LayerWeight(1), 0.6f);
}

TEST(CharacterAnimator, TheRemainingClipTimeCountsThePlaybackSpeedAndNeverGoesBelowZero) {
    LevelRig rig;
    TestApp& host = rig.Host();
    Seen player(host, rig.SpawnPlayer(NetworkController::HostClientId));
    struct Case {
        float playedPasses;
        float speed;
        float remaining;
    };
    // The idle clip lasts 2 s and loops.
    for (const Case& c : {Case{0.75f, 2, 0.25f}, Case{0.75f, 1, 0.5f}, Case{0.5f, 0, 1}, Case{1.5f, 1, 0}}) {
        host.In([&] {
            player.animator->Play("Idle", 0, c.playedPasses);
            player.animator->SetSpeed(c.speed);
            EXPECT_FLOAT_EQ(player.bridge->GetRemainingAnimationTime(0), c.remaining)
                << c.playedPasses << " " << c.speed;
        });
    }
}

TEST(CharacterAnimator, SpecialAttacksLastTheirClipLessTheirMargin) {
    LevelRig rig;
    TestApp& host = rig.Host();
    Seen player(host, rig.SpawnPlayer(NetworkController::HostClientId));
    auto& input = *Services::InputManager::Instance();
    struct Case {
        std::function<std::shared_ptr<IState>()> attack;
        double lasts;  ///< the clip's length less the state's margin
    };
    for (const Case& c :
         {Case{[] { return std::make_shared<BackSlideSpecialAttackState>(CharacterType::Player); }, 0.7},
          Case{[] { return std::make_shared<SpinningJumpSpecialAttackState>(CharacterType::Player); }, 1.15}}) {
        host.In([&] {
            input.moveInput = {0, 1};
            player.hub->SetState(c.attack());
        });
        rig.RunFor(c.lasts - 0.05);
        EXPECT_FALSE(dynamic_cast<RunState*>(player.hub->CurrentState().get())) << c.lasts;
        rig.RunFor(0.1);
        // With the stick held the player runs on, from the start of the run.
        auto* run = dynamic_cast<RunState*>(player.hub->CurrentState().get());
        ASSERT_NE(run, nullptr) << c.lasts;
        EXPECT_LT(run->StateTime, 0.1f);
    }
}

TEST(CharacterAnimator, EveryPeerThatHearsADamagePlaysAHitReaction) {
    LevelRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    const auto id = rig.SpawnPlayer(1);
    Seen onHost(host, id), onClient(client, id);
    std::set<int> drawn;
    for (int hit = 0; hit < 12; ++hit) {
        rig.On(host, [&] {
            LevelRig::Health(host, id)->RequestTakeDamageServerRpc(5, {}, 0, Character::WeaponType::Pistol);
        });
        for (Animator* animator : {onHost.animator, onClient.animator}) {
            EXPECT_TRUE(animator->GetBool("GetHit")) << hit;
            animator->ResetTrigger("GetHit");
            const int index = animator->GetInt("HitIndex");
            EXPECT_GE(index, 0);
            EXPECT_LE(index, 4);
            drawn.insert(index);
        }
    }
    EXPECT_GT(drawn.size(), 2u) << "each hit draws its reaction anew";
}
