#include <gtest/gtest.h>

#include "characters/strategies/EnemyMovementStrategies.h"
#include "characters/strategies/PlayerMovementStrategy.h"
#include "characters/strategies/StrategyRig.h"

using Character::CharacterBasic;
using Character::CharacterType;
using namespace Character::States;
using namespace Character::Strategies::Movement;

TEST(PlayerMovement, SmokeCompiles) {
    StrategyRig rig;
    TestApp& host = rig.Host();
    CharacterBasic* player = rig.Spawn(StrategyRig::Aimer(), {0, 0, 0});
    rig.RunFor(0.5);
    ASSERT_NE(player, nullptr);
    host.In([&] { EXPECT_NE(dynamic_cast<PlayerMovementStrategy*>(player->MovementStrategy()), nullptr); });
}
