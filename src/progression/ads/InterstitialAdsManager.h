#pragma once

#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "platform/AdUnits.h"
#include "platform/Ads.h"

class Label;

namespace General {

/// Keeps one interstitial ad loaded and shows it on request, at most once every `minimumTimeBetweenAds`
/// seconds of real time, the first not before that long after its own creation. Kept across scene loads.
class InterstitialAdsManager : public Component {
public:
    static Ref<InterstitialAdsManager> Instance();

    std::string interstitialAdUnitId = AdUnits::Interstitial;
    float minimumTimeBetweenAds = 300;
    Ref<Label> debugStatusText;

    Event<> OnAdShown;
    Event<> OnAdClosed;

    /// Shows the ad when it is loaded and the pacing allows.
    void TryShowInterstitialAd();
    bool ShouldShowAd() const;
    /// Shows the ad when it is loaded, whatever the pacing.
    void ShowInterstitialAd();
    float GetTimeSinceLastAd() const;
    bool IsAdReady() const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void UpdateDebugStatus(const std::string& status);
    void InitializeAds();
    void HandleInitialized(const AdConfiguration& configuration);
    void HandleInitializeFailed(const AdError& error);
    void CreateInterstitialAdObject();
    void LoadInterstitialAd();
    void HandleQuit();
    Routine RetryInitialization();
    Routine LoadAfter(float seconds);
    float Elapsed() const;
    /// The network is up and an ad is loaded; logs why not.
    bool HasLoadedAd() const;

    std::shared_ptr<InterstitialAd> interstitialAd;
    bool isAdReady = false;
    bool isInitialized = false;
    bool listening = false;  ///< to the network's start-up notices
    bool retryWaiting = false;
    float lastAdShownTime = -1;
    float sessionStartTime = 0;
};

}  // namespace General
