// The texts the game reads back from its data folder: the saved game, the local cloud store's file and the
// key-value mirror. Whatever a text holds, reading it never fails badly, and what it reads writes back to
// a text that reads the same.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/LocalCloudStore.h"
#include "platform/Preferences.h"
#include "progression/save/GameData.h"

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            std::string error;
            if (auto record = GameData::FromJson(text, error)) {
                const std::string saved = record->ToJson();
                auto again = GameData::FromJson(saved, error);
                Require(again.has_value(), "a saved game that was read does not read back");
                Require(again->ToJson() == saved, "a saved game changes when written again");
            }
            return 0;
        }
        case 1: {
            if (auto entries = LocalCloudStore::Parse(text))
                Require(LocalCloudStore::Parse(LocalCloudStore::Format(*entries)) == entries,
                        "the cloud store's entries change when written again");
            return 0;
        }
        default: {
            if (auto values = LocalPreferences::Parse(text))
                Require(LocalPreferences::Parse(LocalPreferences::Format(*values)) == values,
                        "the mirror's values change when written again");
            return 0;
        }
    }
}
