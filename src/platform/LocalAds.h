#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "platform/Ads.h"

class Label;

/// An ad network of our own for a device without one: every ad is a full-screen card that counts down
/// `Seconds` of real time. Game time stands still while it is up; the network and the interface run on.
/// A rewarded ad pays when its countdown ends; closing the card before that pays nothing.
class LocalAds : public AdService {
public:
    /// How long the card stays up.
    static constexpr float Seconds = 3;

    /// What each rewarded ad unit pays; a unit not in the table fails to load.
    explicit LocalAds(std::map<std::string, AdReward> rewards);

    void Initialize(const std::string& appKey, const std::optional<std::string>& userId) override;
    std::shared_ptr<RewardedAd> MakeRewardedAd(const std::string& adUnitId) override;
    std::shared_ptr<InterstitialAd> MakeInterstitialAd(const std::string& adUnitId) override;

private:
    std::map<std::string, AdReward> rewards_;
    Tracked life_;
};

/// The card on the screen. It holds the game's time scale at 0 from its creation to its end and gives it back
/// as it found it.
class AdCard : public Component {
public:
    Ref<Label> countdownText;
    /// Runs once, when the countdown ends or the card is closed; `watched` tells which.
    std::function<void(bool watched)> finished;

    /// Closes the card before its end.
    void Close();
    float Remaining() const { return remaining_; }

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void End(bool watched);

    float remaining_ = LocalAds::Seconds;
    float heldScale_ = 1;
    bool ended_ = false;
};
