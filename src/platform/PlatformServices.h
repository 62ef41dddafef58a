#pragma once

#include <memory>

#include "platform/Account.h"
#include "platform/Ads.h"
#include "platform/CloudStore.h"
#include "platform/Preferences.h"
#include "platform/Purchases.h"
#include "platform/WebDownload.h"

class Device;

/// The outside services of one device. The program hands it the local providers; tests hand it scripted
/// ones. A service left empty is missing, and its callers skip it.
struct PlatformServices {
    std::shared_ptr<AccountService> account;
    std::shared_ptr<CloudStore> cloud;
    std::shared_ptr<WebDownload> web;
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<AdService> ads;
    std::shared_ptr<PurchaseService> purchases;

    static PlatformServices& Of(Device& device);
    /// The running device's services.
    static PlatformServices& Current();
    /// The providers that keep everything in this user's data folder (see DataFolder).
    static PlatformServices Local();
};
