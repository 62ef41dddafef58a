/*
 * Hosts a game from the real scene list, loads the first level over the network and counts the
 * characters that are there six seconds later.
 */
#include <gtest/gtest.h>

#include "characters/hub/CharacterBasic.h"
#include "content/Scenes.h"
#include "engine/net/NetworkController.h"
#include "support/NetworkRig.h"

namespace {

struct GameLevelTest : ::testing::Test, NetworkRig {};

}  // namespace

TEST_F(GameLevelTest, TheHostPlaysTheFirstLevelWithTheGamesCharacters) {
    TestApp& host = Add(Content::BuildList());
    // Done before the level loads below, so that the network manager isn't lost with the first
    // scene.
    host.In([&] { host->KeepAcrossLoads(*host->FindObject("NetworkManager")); });
    Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level 1"); });
    RunFor(6);
    host.In([&] {
        int players = 0, enemies = 0;
        for (auto* hub : host->FindObjectsOfType<Character::CharacterBasic>())
            (hub->characterType == Character::CharacterType::Player ? players : enemies) += 1;
        EXPECT_EQ(players, 1);
        EXPECT_GT(enemies, 0);
    });
}
