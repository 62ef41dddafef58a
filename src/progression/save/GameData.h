#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/save/PlayerPicture.h"

/// The player's whole persistent record. Its saved text is one compact JSON object whose members are
/// named as the fields and stand in their order.
struct GameData {
    static constexpr const char* StarterSkinId = "man pedestrian rival rig";

    std::shared_ptr<const PlayerPicture> playerAvatar;  ///< held at run time only; saved as null
    std::int32_t currentLevel = 1;
    std::int32_t kills = 0;
    std::int32_t deaths = 0;
    std::int32_t revives = 0;
    std::int32_t wins = 0;
    std::int32_t totalGamesPlayed = 0;
    std::string playerName = "Guest";
    std::string equippedSkinId = StarterSkinId;
    std::vector<std::string> ownedSkinIds{StarterSkinId};
    std::int32_t currentEnergy = 30;
    std::string lastEnergyUpdateTime;
    std::int64_t money = 0;
    std::int64_t diamonds = 0;
    std::int32_t damageUpgradeLevel = 0;
    std::int32_t healthUpgradeLevel = 0;
    std::int32_t speedUpgradeLevel = 0;
    std::int64_t upgradeTokens = 0;

    std::string ToJson() const;
    /// The record a stored text holds: absent members keep their initial values and unknown ones are
    /// ignored. Nullopt, with the reason in `error`, for a text that is not a record: broken JSON or
    /// UTF-8, not an object, a member of the wrong type or out of its range, or nesting past any use.
    static std::optional<GameData> FromJson(std::string_view text, std::string& error);
};
