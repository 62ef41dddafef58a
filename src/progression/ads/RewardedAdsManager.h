#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "platform/Ads.h"

namespace General {

/// What a rewarded placement grants.
enum class RewardType : std::int32_t { None = 0, Energy = 1, SessionEarningsMultiplier = 2, SecondChance = 3 };

/// One rewarded placement as the scene sets it up.
struct AdPlacementConfig {
    std::string placementName = "Placement_Name";
    std::string adUnitId = "YOUR_AD_UNIT_ID";
    RewardType rewardType = RewardType::Energy;
    std::string rewardDescription = "Watch ad for reward!";
};

/// A created placement: its ad and how far that ad is from being shown. Ready when both flags are set.
struct AdPlacementData {
    std::shared_ptr<const AdPlacementConfig> config;
    std::shared_ptr<RewardedAd> rewardedAd;
    bool isAdReady = false;
    bool isVideoReady = false;
};

/// Keeps one rewarded ad per placement loaded, tells who listens when a placement is ready or not, shows an
/// ad on request and grants its placement's reward when the viewer has earned it. Kept across scene loads.
class RewardedAdsManager : public Component {
public:
    static Ref<RewardedAdsManager> Instance();

    std::vector<std::shared_ptr<const AdPlacementConfig>> adPlacements;
    float videoPreparationDelay = 2;
    float retryDelay = 5;

    Event<const std::string&> OnAdReadyForPlacement;
    Event<const std::string&> OnAdNotReadyForPlacement;
    Event<const std::string&, const std::string&, std::int32_t> OnAdRewardGranted;

    void ShowAd(const std::string& placementName);
    bool IsAdReady(const std::string& placementName) const;
    std::string GetRewardDescription(const std::string& placementName) const;
    void ForceReloadAd(const std::string& placementName) { LoadAdForPlacement(placementName); }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void InitializeServices();
    void InitializeAds();
    void HandleInitialized(const AdConfiguration& configuration);
    void HandleInitializeFailed(const AdError& error);
    void RetryInitialization();
    void RetryNow();
    void CreatePlacements();
    void Subscribe(const std::shared_ptr<AdPlacementData>& data);
    void LoadAdForPlacement(const std::string& name);
    void GrantReward(RewardType type, std::int32_t amount);
    AdPlacementData* Find(const std::string& name) const;
    Routine PrepareVideoContent(std::weak_ptr<AdPlacementData> record, std::string name);
    Routine RetryLoadAfterDelay(std::string name);
    Routine After(float seconds, void (RewardedAdsManager::*step)());

    /// Records are shared with their ads' handlers, so a record that a later entry of the same name replaced
    /// still follows its own ad.
    std::map<std::string, std::shared_ptr<AdPlacementData>> _placements;
    bool _isInitialized = false;
    bool _placementsCreated = false;  ///< ads are made once a run, however often start-up succeeds
    bool _listening = false;          ///< to the network's start-up notices
    bool _retryWaiting = false;
    /// Every ad this run has made, the replaced ones too: they keep loading as long as the manager lives.
    std::vector<std::shared_ptr<RewardedAd>> _ads;
};

}  // namespace General
