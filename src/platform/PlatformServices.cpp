#include "platform/PlatformServices.h"

#include "engine/base/Device.h"
#include "platform/CurlWebDownload.h"
#include "platform/DataFolder.h"
#include "platform/LocalAccount.h"
#include "platform/LocalCloudStore.h"

PlatformServices& PlatformServices::Of(Device& device) { return device.Extension<PlatformServices>(); }

PlatformServices& PlatformServices::Current() { return Of(Device::Current()); }

PlatformServices PlatformServices::Local() {
    const auto folder = DataFolder::Path();
    PlatformServices services;
    services.account = std::make_shared<LocalAccount>(folder);
    services.cloud = std::make_shared<LocalCloudStore>(folder);
    services.web = std::make_shared<CurlWebDownload>();
    services.preferences = std::make_shared<LocalPreferences>(folder / "preferences.json");
    return services;
}

std::string_view StatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::InternalError: return "InternalError";
        case SignInStatus::Canceled: return "Canceled";
    }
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
