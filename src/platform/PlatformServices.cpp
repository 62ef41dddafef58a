/*
 * Assembles the local providers into one PlatformServices value, finds the set that belongs to a
 * device, and names status codes as text. Local only builds and returns a set; Of and Current look
 * at the one held as the device's extension. The account, the cloud store and the preferences
 * share one data folder, while ads and purchases are given fixed tables.
 */
#include "platform/PlatformServices.h"

#include "engine/base/Device.h"
#include "platform/AdUnits.h"
#include "platform/CurlWebDownload.h"
#include "platform/DataFolder.h"
#include "platform/LocalAccount.h"
#include "platform/LocalAds.h"
#include "platform/LocalCloudStore.h"
#include "platform/LocalStore.h"

PlatformServices& PlatformServices::Of(Device& device) { return device.Extension<PlatformServices>(); }

PlatformServices& PlatformServices::Current() { return Of(Device::Current()); }

PlatformServices PlatformServices::Local() {
    const auto folder = DataFolder::Path();
    PlatformServices services;
    services.account = std::make_shared<LocalAccount>(folder);
    services.cloud = std::make_shared<LocalCloudStore>(folder);
    services.web = std::make_shared<CurlWebDownload>();
    services.preferences = std::make_shared<LocalPreferences>(folder / "preferences.json");
    // The keys are ad unit ids; a rewarded unit left out of this table can still be made but fails
    // to load.
    services.ads = std::make_shared<LocalAds>(
        std::map<std::string, AdReward>{{AdUnits::Energy, {"Energy", AdUnits::EnergyAmount}},
                                        {AdUnits::Earnings, {"Coins", AdUnits::EarningsAmount}},
                                        {AdUnits::SecondChance, {"Revive", AdUnits::SecondChanceAmount}}});
    static const char* const packs[][3] = {{"2500_diamonds", "2,500 diamonds", "$0.99"},
                                           {"4000_diamonds", "4,000 diamonds", "$1.49"},
                                           {"8000_diamonds", "8,000 diamonds", "$2.99"},
                                           {"20000_diamonds", "20,000 diamonds", "$6.99"},
                                           {"32000_diamonds", "32,000 diamonds", "$9.99"}};
    std::vector<Product> catalogue;
    // A row holds id, title, price, while Consumable takes the price before the title, so the last
    // two change places here. All three are strings, so a mix-up would still compile.
    for (const auto& [id, title, price] : packs) catalogue.push_back(Product::Consumable(id, price, title));
    services.purchases = std::make_shared<LocalStore>(std::move(catalogue));
    return services;
}

std::string_view StatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::InternalError: return "InternalError";
        case SignInStatus::Canceled: return "Canceled";
    }
    // The switch has no default, so a compiler can warn about an enumerator without a name; a
    // value outside the enum still gets a text.
    return "InternalError";
}

std::string_view StatusName(SavedGameStatus status) {
    switch (status) {
        case SavedGameStatus::Success: return "Success";
        case SavedGameStatus::TimeoutError: return "TimeoutError";
        case SavedGameStatus::InternalError: return "InternalError";
        case SavedGameStatus::AuthenticationError: return "AuthenticationError";
        case SavedGameStatus::BadInputError: return "BadInputError";
    }
    return "InternalError";
}
