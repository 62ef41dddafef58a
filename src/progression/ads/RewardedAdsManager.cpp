/*
 * Turns a list of configured placements into loaded rewarded ads and pays out what watching them
 * earns. Start-up goes from the cloud store to the ad network, with a wait of retryDelay after a
 * failure, and the network's first success notice builds the placement records. A load notice sets
 * a record's isAdReady, a timed routine then sets isVideoReady, and ShowAd needs both. Closing an
 * ad or failing to load or display it leads back to a load. The reward hangs on the ad's reward
 * notice, not on its close, and listeners follow each placement by name through events.
 */
#include "progression/ads/RewardedAdsManager.h"

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterBasic.h"
#include "core/ui/PopupMessageManager.h"
#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/Application.h"
#include "platform/PlatformServices.h"
#include "progression/economy/Saturating.h"
#include "progression/save/CloudSaveManager.h"
#include "session/hud/HUDManager.h"

namespace General {

namespace {

AdService* Ads() { return PlatformServices::Current().ads.get(); }

// The switch has no default, so a compiler can warn when a new enumerator is left out; the return
// after it covers a value outside the enumeration.
const char* TypeName(RewardType type) {
    switch (type) {
        case RewardType::None: return "None";
        case RewardType::Energy: return "Energy";
        case RewardType::SessionEarningsMultiplier: return "SessionEarningsMultiplier";
        case RewardType::SecondChance: return "SecondChance";
    }
    return "Unknown";
}

void Toast(const std::string& text) {
    // The popup is optional: with no manager for it the message is skipped and the caller carries
    // on.
    if (auto toasts = UI::PopupMessageManager::Instance()) toasts->ShowPopupMessage(text);
}

}  // namespace

Ref<RewardedAdsManager> RewardedAdsManager::Instance() { return InstanceSlot<RewardedAdsManager>(); }

// Start-up: the cloud services, then the ad network, then one ad per placement.

void RewardedAdsManager::OnCreate() {
    if (!ClaimInstance(*this)) return;
    Application::Current().KeepAcrossLoads(Object());
    Log::Info("[AdsManager] Ads Manager created and persisted across scenes");
}

void RewardedAdsManager::OnFirstFrame() { InitializeServices(); }

// On a cloud error this whole step runs again after retryDelay, looking up both services afresh.
// Without a cloud store the ad network is started directly.
void RewardedAdsManager::InitializeServices() {
    if (!Ads()) {
        Log::Info("[AdsManager] No ad network on this device; rewarded ads are off");
        return;
    }
    CloudStore* cloud = PlatformServices::Current().cloud.get();
    if (!cloud) {
        InitializeAds();
        return;
    }
    cloud->Initialize(*this, [this](const std::optional<std::string>& error) {
        if (error) {
            Log::Error("[AdsManager] Cloud services failed to initialise: {}", *error);
            StartRoutine(After(retryDelay, &RewardedAdsManager::InitializeServices));
            return;
        }
        Log::Info("[AdsManager] Cloud services initialised");
        InitializeAds();
    });
}

void RewardedAdsManager::InitializeAds() {
    AdService* ads = Ads();
    if (!ads) return;
    // The network's notices reach every listener, whoever asked: listening twice, or retrying once a notice
    // while a retry waits, would multiply the attempts with each failure.
    if (!_listening) {
        // Added before Initialize is called, so an answer raised within that call is not missed.
        ads->OnInitialized.Add(this, &RewardedAdsManager::HandleInitialized);
        ads->OnInitializeFailed.Add(this, &RewardedAdsManager::HandleInitializeFailed);
        _listening = true;
    }
    try {
        ads->Initialize("", std::nullopt);
        Log::Info("[AdsManager] Ad network initialisation requested; waiting for its answer");
    } catch (const std::exception& e) {
        Log::Error("[AdsManager] Ad network initialisation failed: {}", e.what());
        // An exception leads to the same retry as a failure notice. Should one attempt produce
        // both, _retryWaiting folds them into a single wait.
        RetryInitialization();
    }
}

void RewardedAdsManager::HandleInitializeFailed(const AdError& error) {
    Log::Error("[AdsManager] Ad network initialisation failed: {}", error.message);
    RetryInitialization();
}

void RewardedAdsManager::RetryInitialization() {
    if (_retryWaiting) return;
    _retryWaiting = true;
    StartRoutine(After(retryDelay, &RewardedAdsManager::RetryNow));
}

void RewardedAdsManager::RetryNow() {
    // Cleared first, because a failure inside InitializeAds would otherwise find a retry still
    // pending, start none, and end the chain of attempts.
    _retryWaiting = false;
    InitializeAds();
}

void RewardedAdsManager::HandleInitialized(const AdConfiguration&) {
    Log::Info("[AdsManager] Ad network initialised");
    // Set before CreatePlacements, whose calls to LoadAdForPlacement are refused while this is
    // false.
    _isInitialized = true;
    if (_placementsCreated) return;
    _placementsCreated = true;
    CreatePlacements();
}

void RewardedAdsManager::CreatePlacements() {
    AdService* ads = Ads();
    for (const auto& config : adPlacements) {
        // An entry without a record, an ad unit or a name costs only itself; the remaining
        // placements are still created.
        if (!config || config->adUnitId.empty() || config->placementName.empty()) {
            Log::Warning("[AdsManager] Skipping placement with missing configuration");
            continue;
        }
        auto data = std::make_shared<AdPlacementData>();
        data->config = config;
        data->rewardedAd = ads->MakeRewardedAd(config->adUnitId);
        _ads.push_back(data->rewardedAd);
        // The order matters. Handlers come first so that the load's notices are heard, and the map
        // entry must exist before LoadAdForPlacement, which finds the record by name.
        Subscribe(data);
        _placements[config->placementName] = data;
        Log::Info("[AdsManager] Created placement: {} with ad unit: {}", config->placementName, config->adUnitId);
        LoadAdForPlacement(config->placementName);
    }
}

// The notices of one placement's ad, each bound to its record.

void RewardedAdsManager::Subscribe(const std::shared_ptr<AdPlacementData>& data) {
    RewardedAd& ad = *data->rewardedAd;
    // The record owns the ad and the ad holds these handlers, so capturing the record strongly
    // would close a cycle that never frees itself. Each handler locks the weak pointer and does
    // nothing when the record has gone. The name is captured by copy, as the handlers outlast this
    // call.
    std::weak_ptr<AdPlacementData> weak = data;
    const std::string name = data->config->placementName;

    ad.OnLoaded.Add(this, [this, weak, name](const AdInfo& info) {
        auto record = weak.lock();
        if (!record) return;
        Log::Info("[AdsManager] Ad loaded for placement: {}", name);
        Log::Info("[AdsManager] Network: {}, Creative: {}", info.adNetwork, info.creativeId);
        // Not yet an offer: listeners hear that the placement is ready only when
        // PrepareVideoContent has finished its wait.
        record->isAdReady = true;
        StartRoutine(PrepareVideoContent(weak, name));
    });
    ad.OnLoadFailed.Add(this, [this, weak, name](const AdError& error) {
        auto record = weak.lock();
        if (!record) return;
        Log::Error("[AdsManager] Failed to load ad for {}: {}", name, error.message);
        // Both flags drop before the event goes out, so a listener that calls IsAdReady from its
        // handler already gets false.
        record->isAdReady = record->isVideoReady = false;
        OnAdNotReadyForPlacement.Raise(name);
        StartRoutine(RetryLoadAfterDelay(name));
    });
    ad.OnDisplayed.Add(this, [this, weak, name](const AdInfo&) {
        auto record = weak.lock();
        if (!record) return;
        Log::Info("[AdsManager] Ad displayed for placement: {}", name);
        // The placement counts as not ready while its ad is on screen. No load is requested here;
        // the close notice does that.
        record->isAdReady = record->isVideoReady = false;
        OnAdNotReadyForPlacement.Raise(name);
    });
    ad.OnDisplayFailed.Add(this, [this, weak, name](const AdInfo&, const AdError& error) {
        auto record = weak.lock();
        if (!record) return;
        Log::Error("[AdsManager] Failed to display ad for {}: {}", name, error.message);
        record->isAdReady = record->isVideoReady = false;
        OnAdNotReadyForPlacement.Raise(name);
        StartRoutine(RetryLoadAfterDelay(name));
    });
    ad.OnRewarded.Add(this, [this, weak, name](const AdInfo&, const AdReward& reward) {
        auto record = weak.lock();
        if (!record) return;
        Log::Info("[AdsManager] User rewarded from {}: {} - {}", name, reward.name, reward.amount);
        // The kind of reward comes from the placement's own configuration, the amount from the
        // network's notice. The notice's reward name serves only the log and the event, which is
        // raised after the grant has been attempted.
        GrantReward(record->config->rewardType, reward.amount);
        OnAdRewardGranted.Raise(name, reward.name, reward.amount);
    });
    ad.OnClosed.Add(this, [this, name](const AdInfo&) {
        Log::Info("[AdsManager] Ad closed for placement: {}", name);
        // Runs whether or not a reward was earned, so leaving an ad early also brings the next
        // load.
        LoadAdForPlacement(name);
    });
    ad.OnClicked.Add(this, [name](const AdInfo&) { Log::Info("[AdsManager] Ad clicked for placement: {}", name); });
    ad.OnInfoChanged.Add(this,
                         [name](const AdInfo&) { Log::Info("[AdsManager] Ad info changed for placement: {}", name); });
}

// Both parameters are taken by value because the routine outlives the handler that starts it;
// references could dangle after the wait. The delay is a fixed time, not a check on the video:
// with the default of 2, a load notice at 10 s makes the placement ready at about 12 s.
Routine RewardedAdsManager::PrepareVideoContent(std::weak_ptr<AdPlacementData> record, std::string name) {
    Log::Info("[AdsManager] Waiting {}s for video preparation: {}", Text::Float(videoPreparationDelay), name);
    co_await Wait::Seconds(videoPreparationDelay);
    if (auto data = record.lock()) data->isVideoReady = true;
    Log::Info("[AdsManager] Video ready for placement: {}", name);
    OnAdReadyForPlacement.Raise(name);
}

// Keeps its own copy of the name and looks the record up again after the wait, so it holds no
// pointer across the suspension.
Routine RewardedAdsManager::RetryLoadAfterDelay(std::string name) {
    co_await Wait::Seconds(retryDelay);
    LoadAdForPlacement(name);
}

// Taking the step as a member pointer lets one routine serve both the cloud retry and the network
// retry.
Routine RewardedAdsManager::After(float seconds, void (RewardedAdsManager::*step)()) {
    co_await Wait::Seconds(seconds);
    (this->*step)();
}

// Loading and showing.

AdPlacementData* RewardedAdsManager::Find(const std::string& name) const {
    // The result is borrowed from _placements and must not be kept beyond the entry's life; null
    // means an unknown name.
    auto found = _placements.find(name);
    return found == _placements.end() ? nullptr : found->second.get();
}

void RewardedAdsManager::LoadAdForPlacement(const std::string& name) {
    if (!_isInitialized) {
        Log::Warning("[AdsManager] Cannot load ad for {} - not initialized yet", name);
        return;
    }
    AdPlacementData* data = Find(name);
    if (!data) {
        Log::Error("[AdsManager] Placement {} not found!", name);
        return;
    }
    Log::Info("[AdsManager] Loading ad for placement: {}", name);
    // Also withdraws an ad that was ready. After ForceReloadAd the placement stays unavailable
    // until a new load notice and the preparation delay have passed.
    data->isAdReady = data->isVideoReady = false;
    OnAdNotReadyForPlacement.Raise(name);
    if (data->rewardedAd) data->rewardedAd->Load();
}

void RewardedAdsManager::ShowAd(const std::string& name) {
    if (!_isInitialized) {
        Log::Warning("[AdsManager] Cannot show ad - not initialized yet");
        return;
    }
    AdPlacementData* data = Find(name);
    if (!data) {
        Log::Error("[AdsManager] Placement {} not found!", name);
        return;
    }
    // A placement whose flags are not both set is merely refused; no load is started from here.
    if (!data->isAdReady || !data->isVideoReady) {
        Log::Warning("[AdsManager] Ad not ready for placement: {}", name);
        return;
    }
    // The flags say ready but the ad itself does not. Requesting a load here lets the placement
    // recover without the caller doing more.
    if (!data->rewardedAd || !data->rewardedAd->IsReady()) {
        Log::Warning("[AdsManager] SDK reports ad not ready for: {}", name);
        data->isAdReady = false;
        LoadAdForPlacement(name);
        return;
    }
    Log::Info("[AdsManager] Showing ad for placement: {}", name);
    try {
        // Returning normally says nothing about a reward, which is granted when OnRewarded is
        // raised. An exception is handled like a lost ad: the record is reset and a new load
        // requested.
        data->rewardedAd->Show(name);
    } catch (const std::exception& e) {
        Log::Error("[AdsManager] Exception showing ad: {}", e.what());
        data->isAdReady = false;
        LoadAdForPlacement(name);
    }
}

bool RewardedAdsManager::IsAdReady(const std::string& name) const {
    const AdPlacementData* data = Find(name);
    // Reads the flags without asking the ad, so ShowAd may still turn down a placement that this
    // reports as ready.
    return data && data->isAdReady && data->isVideoReady;
}

std::string RewardedAdsManager::GetRewardDescription(const std::string& name) const {
    const AdPlacementData* data = Find(name);
    // The configuration needs no null test, since CreatePlacements makes no record for a null
    // entry.
    return data ? data->config->rewardDescription : "Unknown Reward";
}

// The reward.

void RewardedAdsManager::GrantReward(RewardType type, std::int32_t amount) {
    auto save = CloudSaveManager::Instance();
    switch (type) {
        case RewardType::SecondChance: {
            Log::Info("[AdsManager] Granting second chance");
            auto hud = UI::PlayerHUD::HUDManager::Instance();
            // The HUD, its character and that character's health may each be missing. The chain
            // passes null along, and without a health system the grant ends before the revive
            // request and the message.
            Character::CharacterBasic* character = hud ? hud->MainCharacterBasic() : nullptr;
            Character::HealthSystem* health = character ? character->HealthSystem() : nullptr;
            if (!health) return;
            health->RequestReviveServerRpc(static_cast<float>(amount));
            Toast("You've earned a second chance!");
            return;
        }
        case RewardType::SessionEarningsMultiplier: {
            Log::Info("[AdsManager] Applying earnings multiplier");
            if (!save) return;
            // The product is worked out in 64 bits and handed over whole: session earnings of 1200
            // with an amount of 2 give a bonus of 2400.
            const std::int64_t bonus =
                Saturating::Multiply<std::int64_t>(save->GetSessionEarnings(), static_cast<std::int64_t>(amount));
            Toast(fmt::format("Session earnings multiplied! +{} coins!", bonus));
            save->AddMoneyToBalance(bonus);
            return;
        }
        case RewardType::Energy:
            Log::Info("[AdsManager] Granting {} energy", amount);
            Toast(fmt::format("You've earned {} energy!", amount));
            if (save) save->AddEnergy(amount);
            return;
        // None grants nothing and falls to the warning below, as does a value outside the
        // enumeration.
        case RewardType::None: break;
    }
    Log::Warning("[AdsManager] Unknown reward type: {}", TypeName(type));
}

// The end.

void RewardedAdsManager::OnDestroy() {
    if (InstanceSlot<RewardedAdsManager>() != this) return;
    if (AdService* ads = Ads()) {
        ads->OnInitialized.RemoveAll(this);
        ads->OnInitializeFailed.RemoveAll(this);
    }
    // Each ad is held by its record and by _ads, so both must let go before it can be freed along
    // with its handlers.
    for (auto& [name, data] : _placements) data->rewardedAd.reset();
    _ads.clear();
}

}  // namespace General
