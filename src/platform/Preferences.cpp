/*
 * Holds whole numbers in a map in memory and mirrors that map to a JSON file. The constructor
 * fills the map through Parse, reads are answered from the map alone, and SetInt changes the map
 * first and then writes all of it through Format. Trouble with reading the file ends in a logged
 * warning and an empty map, not in an error for the caller.
 */
#include "platform/Preferences.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "platform/DataFolder.h"

namespace {
constexpr std::size_t MaxStoreBytes = 64 * 1024;
}

LocalPreferences::LocalPreferences(std::filesystem::path file) : file_(std::move(file)) {
    std::string content, error;
    switch (DataFolder::ReadFile(file_, MaxStoreBytes, content, error)) {
        case DataFolder::ReadResult::Ok:
            if (auto values = Parse(content)) {
                values_ = std::move(*values);
            } else {
                // Starting empty means that the next SetInt writes over the damaged file.
                Log::Warning("[Preferences] The store {} is damaged and is read as empty", file_.string());
            }
            break;
        case DataFolder::ReadResult::Missing: break;
        case DataFolder::ReadResult::TooLarge:
            Log::Warning("[Preferences] The store {} is too large and is read as empty", file_.string());
            break;
        case DataFolder::ReadResult::Failed:
            Log::Warning("[Preferences] The store {} could not be read: {}", file_.string(), error);
            break;
    }
}

bool LocalPreferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }

// A stored value equal to `fallback` looks just like an absent key; HasKey tells them apart.
int LocalPreferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void LocalPreferences::SetInt(const std::string& key, int value) {
    values_[key] = value;
    std::string error;
    if (!DataFolder::Ensure(file_.parent_path(), error) || !DataFolder::WriteFiles({{file_, Format(values_)}}, error))
        Log::Warning("[Preferences] Not written: {}", error);
}

std::string LocalPreferences::Format(const std::map<std::string, int>& values) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values) object[key] = value;
    return object.dump();
}

std::optional<std::map<std::string, int>> LocalPreferences::Parse(const std::string& text) {
    // The `false` turns exceptions off, so bad JSON, empty text included, comes back as a
    // discarded value.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    std::map<std::string, int> values;
    for (const auto& [key, value] : parsed.items()) {
        // One entry that is not a whole number, such as 1.5 or true, spoils the whole store and
        // not just itself.
        if (!value.is_number_integer()) return std::nullopt;
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
        values[key] = static_cast<int>(number);
    }
    return values;
}
