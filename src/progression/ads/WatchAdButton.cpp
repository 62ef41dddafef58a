/*
 * Ties a button to one placement name and lets it be clicked only while that placement is reported
 * ready. After subscribing, it reads the state once; from then on the manager's events keep
 * _isAdReady, the button and the status text in step. A click asks the manager for the ad, and a
 * granted reward comes back as an event that hides the offer. The events cover all placements, so
 * each handler first drops names other than its own.
 */
#include "progression/ads/WatchAdButton.h"

#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/ads/RewardedAdsManager.h"

namespace General {

void WatchAdButton::OnFirstFrame() {
    _adsManager = RewardedAdsManager::Instance();
    if (!_adsManager) {
        Log::Error("[WatchAdButton] RewardedAdsManager not found! It must exist in the scene.");
        SetStatus("Ads unavailable");
        return;
    }
    if (watchAdButton) {
        watchAdButton->onClick.Add(this, &WatchAdButton::OnWatchAdClicked);
        watchAdButton->SetInteractable(false);
    }
    _adsManager->OnAdReadyForPlacement.Add(this, &WatchAdButton::HandleAdReady);
    _adsManager->OnAdNotReadyForPlacement.Add(this, &WatchAdButton::HandleAdNotReady);
    _adsManager->OnAdRewardGranted.Add(this, &WatchAdButton::HandleRewardGranted);
    // Events report changes only. Without this read, an ad that became ready before the button
    // subscribed would go unnoticed.
    RefreshAdState();
    if (rewardDescriptionText) rewardDescriptionText->SetText(_adsManager->GetRewardDescription(placementName));
}

void WatchAdButton::OnDestroy() {
    // The manager is kept across scene loads and can outlive this button, so its events must let
    // go of the handlers here.
    if (_adsManager) {
        _adsManager->OnAdReadyForPlacement.Remove(this, &WatchAdButton::HandleAdReady);
        _adsManager->OnAdNotReadyForPlacement.Remove(this, &WatchAdButton::HandleAdNotReady);
        _adsManager->OnAdRewardGranted.Remove(this, &WatchAdButton::HandleRewardGranted);
    }
    if (watchAdButton) watchAdButton->onClick.Remove(this, &WatchAdButton::OnWatchAdClicked);
}

void WatchAdButton::RefreshAdState() {
    if (!_adsManager) return;
    _isAdReady = _adsManager->IsAdReady(placementName);
    SetInteractable(_isAdReady);
    SetStatus(_isAdReady ? "Ad ready! Click to watch." : "Loading ad...");
}

void WatchAdButton::ShowOffer() {
    if (offerUIContainer) offerUIContainer->SetActive(true);
    // Read afresh so the offer opens with the current state, not with a status text left by an
    // earlier reward.
    RefreshAdState();
}

void WatchAdButton::HideOffer() {
    if (offerUIContainer) offerUIContainer->SetActive(false);
}

void WatchAdButton::SetStatus(const std::string& text) {
    if (statusText) statusText->SetText(text);
}

void WatchAdButton::SetInteractable(bool value) {
    if (watchAdButton) watchAdButton->SetInteractable(value);
}

void WatchAdButton::HandleAdReady(const std::string& name) {
    if (name != placementName) return;
    Log::Info("[WatchAdButton] Ad ready for: {}", name);
    _isAdReady = true;
    SetInteractable(true);
    SetStatus("Ad ready! Click to watch.");
    // The animation belongs to the ready event; RefreshAdState sets the same state without playing
    // it.
    if (buttonAnimator && !readyAnimationTrigger.empty()) buttonAnimator->SetTrigger(readyAnimationTrigger);
}

void WatchAdButton::HandleAdNotReady(const std::string& name) {
    if (name != placementName) return;
    Log::Info("[WatchAdButton] Ad not ready for: {}", name);
    _isAdReady = false;
    SetInteractable(false);
    SetStatus("Loading ad...");
}

void WatchAdButton::HandleRewardGranted(const std::string& name, const std::string& reward, std::int32_t amount) {
    if (name != placementName) return;
    Log::Info("[WatchAdButton] Reward granted from {}: {} x{}", name, reward, amount);
    HideOffer();
    SetStatus(fmt::format("Reward granted! {}: {}", reward, amount));
}

void WatchAdButton::OnWatchAdClicked() {
    if (!_adsManager) {
        Log::Error("[WatchAdButton] Ads Manager is null!");
        return;
    }
    if (!_isAdReady) {
        SetStatus("Ad is not ready yet. Please wait...");
        return;
    }
    Log::Info("[WatchAdButton] Requesting ad for placement: {}", placementName);
    SetStatus("Showing ad...");
    // ShowAd checks readiness again and returns no result. A display or a failure to display comes
    // back as a not-ready event, a reward through HandleRewardGranted.
    _adsManager->ShowAd(placementName);
}

}  // namespace General
