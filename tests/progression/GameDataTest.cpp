/*
 * Fixes the JSON form of the player's record from both sides: the exact text ToJson writes and
 * what FromJson accepts. Reading forgives absent and unknown members but refuses wrong types,
 * fractions and numbers out of range, giving an error text each time. Records are compared through
 * their JSON, so the first test, which spells that text out, carries the others.
 */
#include "progression/save/GameData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GameData, WritesTheFieldsInOrderAsOneCompactObject) {
    // One literal covers member order, spacing and initial values, so a new field or a changed
    // default must be entered here too.
    EXPECT_EQ(GameData().ToJson(),
              R"({"playerAvatar":null,"currentLevel":1,"kills":0,"deaths":0,"revives":0,"wins":0,)"
              R"("totalGamesPlayed":0,"playerName":"Guest","equippedSkinId":"man pedestrian rival rig",)"
              R"("ownedSkinIds":["man pedestrian rival rig"],"currentEnergy":30,"lastEnergyUpdateTime":"",)"
              R"("money":0,"diamonds":0,"damageUpgradeLevel":0,"healthUpgradeLevel":0,"speedUpgradeLevel":0,)"
              R"("upgradeTokens":0})");
}

TEST(GameData, ReadsBackWhatItWrote) {
    GameData data;
    data.currentLevel = 3;
    data.kills = 2147483647;
    data.playerName = "Zoë \"Z\" 名前";
    data.ownedSkinIds = {"a", "b"};
    data.lastEnergyUpdateTime = "2026-12-30T05:08:37.1234567+01:00";
    // The largest 64-bit value; a reader that went through a double would round it to
    // 9223372036854775808.
    data.money = 9223372036854775807;
    data.diamonds = -5;
    data.upgradeTokens = 4;
    std::string error;
    auto read = GameData::FromJson(data.ToJson(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->ToJson(), data.ToJson());
}

TEST(GameData, AbsentMembersKeepTheirInitialValuesAndUnknownOnesAreIgnored) {
    std::string error;
    auto read = GameData::FromJson(R"({"kills":4,"future":{"x":[1,2]},"playerAvatar":{"instanceID":12}})", error);
    ASSERT_TRUE(read) << error;
    GameData expected;
    expected.kills = 4;
    EXPECT_EQ(read->ToJson(), expected.ToJson());

    // A null string reads as empty, not as the initial "Guest", and an empty list replaces the
    // initial skin. The avatar may be an object, as above, or a string.
    read = GameData::FromJson(R"({"playerAvatar":"anything","playerName":null,"ownedSkinIds":[]})", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->playerName, "");
    EXPECT_TRUE(read->ownedSkinIds.empty());
}

TEST(GameData, RefusesTextsThatAreNotARecord) {
    // The 40 nested arrays sit under the unknown member x, so the depth limit holds even for
    // content that is otherwise ignored.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const char* cases[] = {
        "",
        "{",
        R"({"kills":1,})",
        "[]",
        "5",
        R"("text")",
        "null",
        R"({"playerName":"\xff\xfe"})",
        R"({"kills":"3"})",
        R"({"kills":1.5})",
        R"({"kills":true})",
        R"({"kills":2147483648})",
        R"({"currentEnergy":-2147483649})",
        R"({"money":9223372036854775808})",
        R"({"money":1e30})",
        R"({"playerName":5})",
        R"({"ownedSkinIds":"a"})",
        R"({"ownedSkinIds":["a",1]})",
        R"({"lastEnergyUpdateTime":[]})",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(GameData::FromJson(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    EXPECT_FALSE(GameData::FromJson(R"({"x":)" + deep + "}", error));
    EXPECT_NE(error.find("deeper"), std::string::npos);
}

}  // namespace
