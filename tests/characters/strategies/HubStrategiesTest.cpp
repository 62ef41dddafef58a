/*
 * Checks which movement, aim and attack strategies a character's hub holds after it spawns, and
 * how they answer its states. Expected and actual strategies are compared by runtime type name,
 * with "none" for an absent one. Where a client takes part, its own copy of the character is
 * looked up by object id after a short run that lets the spawn reach it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "characters/strategies/EnemyMovementStrategies.h"
#include "characters/strategies/MeleeAttackStrategies.h"
#include "characters/strategies/PlayerAimStrategy.h"
#include "characters/strategies/PlayerAttackStrategy.h"
#include "characters/strategies/PlayerMovementStrategy.h"
#include "characters/strategies/StrategyRig.h"
#include "characters/strategies/TurretAimStrategy.h"
#include "characters/strategies/TurretAttackStrategy.h"

using Character::CharacterBasic;
using Character::CharacterType;
using namespace Character::Strategies;

namespace {

// Dereferencing makes typeid report the object's own class instead of the base class of the
// pointer. Null is handled first, because typeid of a dereferenced null pointer throws.
template <class T>
std::string NameOf(T* strategy) {
    return strategy ? typeid(*strategy).name() : "none";
}
// Gives the expected side of the comparison. The text of such names differs between compilers, so
// they are only compared with each other and not written out.
template <class T>
std::string NameOf() {
    return typeid(T).name();
}

}  // namespace

TEST(HubStrategies, EachTypeGetsItsStrategiesAtSpawnOnEveryPeer) {
    StrategyRig rig;
    TestApp& host = rig.Host(1);
    TestApp& client = *rig.apps[1];
    struct Case {
        Template what;
        std::string movement, aim, attack;
    };
    // Each row lists movement, aim and attack in that order. Walkers and runners have no aim
    // strategy, so theirs is null on every peer.
    const std::vector<Case> cases{
        {StrategyRig::Aimer(), NameOf<Movement::PlayerMovementStrategy>(), NameOf<Aim::PlayerAimStrategy>(),
         NameOf<Attack::PlayerAttackStrategy>()},
        {StrategyRig::Brawler(CharacterType::Walker), NameOf<Movement::WalkerMovementStrategy>(), "none",
         NameOf<Attack::WalkerAttackStrategy>()},
        {StrategyRig::Brawler(CharacterType::Runner), NameOf<Movement::RunnerMovementStrategy>(), "none",
         NameOf<Attack::RunnerAttackStrategy>()},
        {StrategyRig::Turret(), NameOf<Movement::TurretMovementStrategy>(), NameOf<Aim::TurretAimStrategy>(),
         NameOf<Attack::TurretAttackStrategy>()}};
    float x = 0;
    for (const Case& c : cases) {
        x += 5;
        CharacterBasic* made =
            c.what == StrategyRig::Turret() ? rig.SpawnTurret({x, 0, 0}) : rig.Spawn(c.what, {x, 0, 0});
        rig.RunFor(0.5);
        // Each peer holds its own hub for the same object id; the pointer returned by the spawn
        // belongs to the host alone.
        for (TestApp* peer : {&host, &client}) {
            CharacterBasic* hub = LevelRig::Find<CharacterBasic>(*peer, made->ObjectId());
            ASSERT_NE(hub, nullptr) << c.what.Name();
            EXPECT_EQ(NameOf(hub->MovementStrategy()), c.movement) << c.what.Name();
            EXPECT_EQ(NameOf(hub->AimStrategy()), c.aim) << c.what.Name();
            EXPECT_EQ(NameOf(hub->AttackStrategy()), c.attack) << c.what.Name();
            EXPECT_EQ(hub->MovementStrategy()->CharacterType(), hub->characterType);
        }
    }
}

TEST(HubStrategies, ABombersSpawnEndsInAnArgumentErrorBeforeItsFirstStateIsSet) {
    StrategyRig rig;
    const Template bomber = LevelRig::CharacterTemplate("Bomber", CharacterType::Bomber);
    // Added before Host is called, so the template is there when the app is set up.
    rig.extraTemplates.push_back(bomber);
    TestApp& host = rig.Host();
    // A bomber has no movement: its spawn ends in an argument error, before its first state is set.
    host.log().ExpectError("Invalid entity type");
    host.In([&] {
        // The error ends up in the log and does not reach this code, so the hub can still be
        // examined: it exists, but without strategies or a state.
        SceneObject& o = Instantiate(bomber, {}, Math::Identity);
        o.GetComponent<NetworkedObject>()->Spawn();
        auto* hub = o.GetComponent<CharacterBasic>();
        EXPECT_EQ(hub->MovementStrategy(), nullptr);
        EXPECT_EQ(hub->AimStrategy(), nullptr);
        EXPECT_EQ(hub->AttackStrategy(), nullptr);
        EXPECT_EQ(hub->CurrentState(), nullptr);
        // Removed in the same step, so no frame runs with a character that has no state.
        Destroy(o);
    });
}

TEST(HubStrategies, APlayersAttackEventReachesItsStrategyOnEveryPeerButOnlyItsOwnerFires) {
    StrategyRig rig;
    rig.Host(1);
    TestApp& client = *rig.apps[1];
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 0});
    rig.RunFor(0.5);
    CharacterBasic* copy = LevelRig::Find<CharacterBasic>(client, player->ObjectId());
    int shots = 0;
    // The weapon tells that the strategy ran on the copy, since the attack switches it to the
    // explosive one; the counter tells whether a shot left. The next frame switches the weapon
    // back.
    client.In([&] {
        copy->projectileSpawner->OnProjectileSpawned.Add(copy, [&shots] { ++shots; });
        copy->Attack();
        EXPECT_EQ(copy->weaponSelector->CurrentWeapon(), Character::WeaponType::Explosive);
    });
    client.Frame();
    client.In([&] { EXPECT_EQ(copy->weaponSelector->CurrentWeapon(), Character::WeaponType::Pistol); });
    // Checked after the frame as well, so a shot put off until then would count too.
    EXPECT_EQ(shots, 0);
}

TEST(HubStrategies, APlayersStrategiesServeItsOwnStatesAndRefuseAnEnemysFallAndBlow) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 0});
    rig.RunFor(0.5);
    using Make = std::function<std::shared_ptr<Character::States::IState>()>;
    using namespace Character::States;
    struct Case {
        // A factory, so each state is built fresh when its turn comes, inside In.
        Make state;
        // Concerns aim and attack only. Movement has to accept all nine states, the two refused
        // ones included.
        bool served;
    };
    const std::vector<Case> cases{
        {[] { return std::make_shared<IdleState>(CharacterType::Player); }, true},
        {[] { return std::make_shared<WalkState>(CharacterType::Player); }, true},
        {[] { return std::make_shared<RunState>(CharacterType::Player); }, true},
        {[] { return std::make_shared<DashState>(CharacterType::Player); }, true},
        {[] { return std::make_shared<SpinningJumpSpecialAttackState>(CharacterType::Player); }, true},
        {[] { return std::make_shared<BackSlideSpecialAttackState>(CharacterType::Player); }, true},
        {[] { return std::make_shared<DeadState>(CharacterType::Player); }, true},
        {[] { return std::make_shared<FallingState>(CharacterType::Player); }, false},
        {[] { return std::make_shared<AttackState>(CharacterType::Player); }, false},
    };
    host.In([&] {
        for (const Case& c : cases) {
            player->SetState(c.state());
            const std::string name = typeid(*player->CurrentState()).name();
            // Strategies are called directly, with no frame between the cases, so the state just
            // set is the one they see.
            EXPECT_NO_THROW(player->MovementStrategy()->Move(*player, 1.0f / 60)) << name;
            // Wrapped in lambdas so that the same call can be expected to pass or to throw,
            // depending on the row.
            auto aim = [&] { player->AimStrategy()->Aim(*player, 1.0f / 60); };
            auto attack = [&] {
                player->AttackStrategy()->Attack(*player, player->AimStrategy(), player->weaponSelector.Get(),
                                                 player->projectileSpawner.Get());
            };
            if (c.served) {
                EXPECT_NO_THROW(aim()) << name;
                EXPECT_NO_THROW(attack()) << name;
            } else {
                // A refusal is an exception, not a silent skip: calling aim or attack in such a
                // state is an error of the caller.
                EXPECT_THROW(aim(), std::out_of_range) << name;
                EXPECT_THROW(attack(), std::out_of_range) << name;
            }
        }
    });
}
