#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class Animator;
class Button;
class Label;

namespace General {

class RewardedAdsManager;

/// The button that offers one rewarded placement: it follows the placement's readiness, says so on its
/// status line, asks for the ad when pressed and hides its offer panel once the reward is granted.
class WatchAdButton : public Component {
public:
    Ref<SceneObject> offerUIContainer;
    Ref<Button> watchAdButton;
    Ref<Label> statusText;
    Ref<Label> rewardDescriptionText;
    std::string placementName = "YOUR_PLACEMENT_NAME";
    Ref<Animator> buttonAnimator;
    std::string readyAnimationTrigger = "AdReady";

    void RefreshAdState();
    void ShowOffer();
    void HideOffer();

protected:
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void SetStatus(const std::string& text);
    void SetInteractable(bool value);
    void HandleAdReady(const std::string& name);
    void HandleAdNotReady(const std::string& name);
    void HandleRewardGranted(const std::string& name, const std::string& reward, std::int32_t amount);
    void OnWatchAdClicked();

    Ref<RewardedAdsManager> _adsManager;
    bool _isAdReady = false;
};

}  // namespace General
