/*
 * Sets up the scene's ad managers and builds the buttons that offer rewarded ads. AdServices fills
 * the rewarded manager's placement list, keyed by the name constants from the header.
 * WatchAdButtonFor hands one such name to a WatchAdButton component, so a button's name must match
 * a listed placement.
 */
#include "content/ui/Adverts.h"

#include "content/ui/Palette.h"
#include "content/ui/Styles.h"
#include "platform/AdUnits.h"
#include "progression/ads/InterstitialAdsManager.h"
#include "progression/ads/RewardedAdsManager.h"
#include "progression/ads/WatchAdButton.h"

namespace Content::Adverts {

using General::AdPlacementConfig;
using General::RewardType;

void AdServices(Scene& scene) {
    auto& rewarded = scene.AddObject("RewardedAdsManager").AddComponent<General::RewardedAdsManager>();
    auto placement = [](const char* name, const char* unit, RewardType type, const char* description) {
        return std::make_shared<const AdPlacementConfig>(AdPlacementConfig{name, unit, type, description});
    };
    // The assignment replaces the whole list, so a new rewarded placement has to be added here as
    // well as named in the header.
    rewarded.adPlacements = {
        placement(FreeEnergy, AdUnits::Energy, RewardType::Energy, "Watch an ad for 10 energy"),
        placement(DoubleEarnings, AdUnits::Earnings, RewardType::SessionEarningsMultiplier,
                  "Watch an ad to earn this level's coins twice more"),
        placement(SecondChance, AdUnits::SecondChance, RewardType::SecondChance,
                  "Watch an ad to get back up at full health"),
    };
    scene.AddObject("InterstitialAdsManager").AddComponent<General::InterstitialAdsManager>();
}

Button& WatchAdButtonFor(SceneObject& parent, std::string placement, Ref<SceneObject> offerPanel, Vector2 anchor,
                         Vector2 size, Vector2 position) {
    using namespace Styles;
    Button& button = MenuButton(parent, "Watch Ad", "WATCH AD", anchor, size, position, Palette::Teal, nullptr);
    button.disabledColor = Color{0.55f, 0.55f, 0.6f, 0.6f};  // grey while the ad loads
    // The line is 120 units wider than the button, so a 300-unit button gets 420 units for its
    // message.
    RectTransform& status = Box(button.Object(), "Status", {0.5f, 0}, {size.x + 120, 36}, {0, -40});
    auto& offer = button.Object().AddComponent<General::WatchAdButton>();
    offer.watchAdButton = &button;
    offer.statusText = &Text(status.Object(), "Loading ad...", 24, Palette::Muted);
    // `placement` is moved from here, so code added below must read `offer.placementName` instead.
    offer.placementName = std::move(placement);
    offer.offerUIContainer = offerPanel;
    return button;
}

}  // namespace Content::Adverts
