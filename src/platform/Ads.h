#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Event.h"

/// What the ad network tells about one ad.
struct AdInfo {
    std::string adUnitId;
    std::string adNetwork;
    std::string creativeId;
};

struct AdError {
    std::string message;
};

/// What a rewarded ad says the viewer earned.
struct AdReward {
    std::string name;
    int amount = 0;
};

/// What the network reports with a successful start-up.
struct AdConfiguration {
    std::string appKey;
};

/// One ad made from an ad unit id. Its notices are raised on the main thread, some frames after the call
/// that caused them; a notice never reaches a handler whose owner has ended.
class AdObject {
public:
    virtual ~AdObject() = default;

    virtual void Load() = 0;
    /// A loaded ad that can be shown now.
    virtual bool IsReady() const = 0;

    Event<const AdInfo&> OnLoaded;
    Event<const AdError&> OnLoadFailed;
    Event<const AdInfo&> OnDisplayed;
    Event<const AdInfo&, const AdError&> OnDisplayFailed;
    Event<const AdInfo&> OnClosed;
    Event<const AdInfo&> OnClicked;
    Event<const AdInfo&> OnInfoChanged;
};

/// An ad that rewards the viewer who watches it to the end.
class RewardedAd : public AdObject {
public:
    /// Shows the loaded ad; `placement` names the offer that asked for it.
    virtual void Show(const std::string& placement) = 0;

    Event<const AdInfo&, const AdReward&> OnRewarded;
};

/// A full-screen ad shown between screens.
class InterstitialAd : public AdObject {
public:
    virtual void Show() = 0;
};

/// The ad network of a device. Start-up is reported through the two notices, to every subscriber, once per
/// Initialize call.
class AdService {
public:
    virtual ~AdService() = default;

    Event<const AdConfiguration&> OnInitialized;
    Event<const AdError&> OnInitializeFailed;

    /// Starts the network; throws when the call itself is refused.
    virtual void Initialize(const std::string& appKey, const std::optional<std::string>& userId) = 0;
    virtual std::shared_ptr<RewardedAd> MakeRewardedAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<InterstitialAd> MakeInterstitialAd(const std::string& adUnitId) = 0;
};
