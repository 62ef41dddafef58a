/*
 * Turns the player's record into JSON text and back. Writing puts the members out in a fixed
 * order; reading first bounds the nesting, then parses, then looks up each member by name through
 * a helper for its type. An absent member keeps its default, while a member of the wrong type or
 * out of range throws. That exception is caught in FromJson, so one bad member refuses the whole
 * record and the caller gets an error text instead.
 */
#include "progression/save/GameData.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

/// Deeper than this, a stored text cannot be a record; refusing it early keeps the parser's work bounded.
constexpr int MaxDepth = 16;

// Counts open brackets in one pass without recursion: sixteen nested ones pass, the seventeenth
// returns true. Brackets inside strings are skipped, as a player name such as "[[x" adds no
// nesting. Whether brackets match is left to the parser.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. If the text stops
            // at the backslash, the index passes the end and the loop finishes.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Throws, so the helpers need no result to check; the text reaches the caller through the catch in
// FromJson.
[[noreturn]] void Refuse(const std::string& member, const char* what) {
    throw std::invalid_argument("member '" + member + "' " + what);
}

template <class Int>
void ReadInteger(const Json& object, const char* name, Int& field) {
    auto found = object.find(name);
    if (found == object.end()) return;
    const Json& value = *found;
    // The parser stores non-negative numbers as unsigned, and is_number_integer is true for those
    // too, so this test must come first. For a 32-bit level, 3000000000 exceeds 2147483647 and is
    // refused here, while -5 takes the second branch and is accepted: only the type's range is
    // checked, not the game's limits. A fraction, and even 1.0, or null is refused.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) Refuse(name, "is out of range");
        field = static_cast<Int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) Refuse(name, "is out of range");
        field = static_cast<Int>(v);
    } else {
        Refuse(name, "is not an integer");
    }
}

void ReadText(const Json& object, const char* name, std::string& field) {
    auto found = object.find(name);
    if (found == object.end()) return;
    // Null empties the text, unlike an absent member, which leaves the default in place.
    if (found->is_null())
        field.clear();
    else if (found->is_string())
        field = found->get<std::string>();
    else
        Refuse(name, "is not a text");
}

void ReadTexts(const Json& object, const char* name, std::vector<std::string>& field) {
    auto found = object.find(name);
    if (found == object.end()) return;
    if (found->is_null()) {
        field.clear();
        return;
    }
    if (!found->is_array()) Refuse(name, "is not a list");
    // Collected apart and moved in at the end, so a bad element leaves the field as it was.
    std::vector<std::string> texts;
    for (const Json& item : *found) {
        if (!item.is_string()) Refuse(name, "holds an element that is not a text");
        texts.push_back(item.get<std::string>());
    }
    field = std::move(texts);
}

}  // namespace

std::string GameData::ToJson() const {
    Json json;
    json["playerAvatar"] = nullptr;
    json["currentLevel"] = currentLevel;
    json["kills"] = kills;
    json["deaths"] = deaths;
    json["revives"] = revives;
    json["wins"] = wins;
    json["totalGamesPlayed"] = totalGamesPlayed;
    json["playerName"] = playerName;
    json["equippedSkinId"] = equippedSkinId;
    json["ownedSkinIds"] = ownedSkinIds;
    json["currentEnergy"] = currentEnergy;
    json["lastEnergyUpdateTime"] = lastEnergyUpdateTime;
    json["money"] = money;
    json["diamonds"] = diamonds;
    json["damageUpgradeLevel"] = damageUpgradeLevel;
    json["healthUpgradeLevel"] = healthUpgradeLevel;
    json["speedUpgradeLevel"] = speedUpgradeLevel;
    json["upgradeTokens"] = upgradeTokens;
    // Texts that came from the account (a name) may hold broken UTF-8; those bytes are replaced.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<GameData> GameData::FromJson(std::string_view text, std::string& error) {
    if (NestsTooDeep(text)) {
        error = "the text nests deeper than " + std::to_string(MaxDepth) + " levels";
        return std::nullopt;
    }
    // Covers both the parser's own exceptions and those from Refuse, as both derive from
    // std::exception.
    try {
        const Json json = Json::parse(text);
        if (!json.is_object()) {
            error = "the text is not a JSON object";
            return std::nullopt;
        }
        // Starts from the defaults, which is what lets a text lacking some members still load.
        GameData data;
        // `playerAvatar` carries no picture in the text; whatever form it has is accepted and ignored.
        ReadInteger(json, "currentLevel", data.currentLevel);
        ReadInteger(json, "kills", data.kills);
        ReadInteger(json, "deaths", data.deaths);
        ReadInteger(json, "revives", data.revives);
        ReadInteger(json, "wins", data.wins);
        ReadInteger(json, "totalGamesPlayed", data.totalGamesPlayed);
        ReadText(json, "playerName", data.playerName);
        ReadText(json, "equippedSkinId", data.equippedSkinId);
        ReadTexts(json, "ownedSkinIds", data.ownedSkinIds);
        ReadInteger(json, "currentEnergy", data.currentEnergy);
        ReadText(json, "lastEnergyUpdateTime", data.lastEnergyUpdateTime);
        ReadInteger(json, "money", data.money);
        ReadInteger(json, "diamonds", data.diamonds);
        ReadInteger(json, "damageUpgradeLevel", data.damageUpgradeLevel);
        ReadInteger(json, "healthUpgradeLevel", data.healthUpgradeLevel);
        ReadInteger(json, "speedUpgradeLevel", data.speedUpgradeLevel);
        ReadInteger(json, "upgradeTokens", data.upgradeTokens);
        return data;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}
