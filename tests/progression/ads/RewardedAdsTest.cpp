/*
 * Follows rewarded ads from configuration to granted reward, with a scripted network in place of a
 * real one. Start() builds the manager from a list of placements, and Offer() builds a panel whose
 * button asks for one of them. The main test raises the ad's events in the order of a viewing:
 * loaded, displayed, rewarded, closed. Readiness, button state, status text, balances and toasts
 * are checked between the steps, and the failure tests let the retry delays run out.
 */
#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/SaveFixture.h"
#include "progression/ads/InterstitialAdsManager.h"
#include "progression/ads/RewardedAdsManager.h"
#include "progression/ads/WatchAdButton.h"

namespace {

using General::AdPlacementConfig;
using General::RewardedAdsManager;
using General::RewardType;
using General::WatchAdButton;

/// The save manager's menu with a rewarded-ads manager over a scripted ad network.
class RewardedAds : public SaveFixture {
public:
    RewardedAds() { PlatformServices::Current().ads = ads; }

    /// Makes the manager with these placements and lets the cloud services and the network start.
    RewardedAdsManager& Start(std::vector<AdPlacementConfig> placements) {
        Instantiate(Template("Ads", [placements](SceneObject& root) {
            auto& manager = root.AddComponent<RewardedAdsManager>();
            // Entries keep their order, and the manager makes an ad for each usable one, so
            // ads->rewarded can be indexed by position among the usable placements.
            for (const auto& p : placements) manager.adPlacements.push_back(std::make_shared<AdPlacementConfig>(p));
        }));
        t.Frames(3);
        return *RewardedAdsManager::Instance();
    }

    /// A button for `placement` inside an offer panel.
    WatchAdButton& Offer(const std::string& placement) {
        SceneObject& panel = Instantiate(Template("Offer", [placement](SceneObject& root) {
            auto& offer = root.AddComponent<WatchAdButton>();
            offer.placementName = placement;
            // The container is the panel's own root, so closing the offer deactivates the object
            // that carries the script. StatusOf searches below that root and still reads its label
            // afterwards.
            offer.offerUIContainer = &root;
            offer.watchAdButton = &root.AddChild("Watch").AddComponent<Button>();
            offer.statusText = &root.AddChild("Status").AddComponent<Label>();
            offer.rewardDescriptionText = &root.AddChild("Description").AddComponent<Label>();
        }));
        t.Frame();
        return *panel.GetComponent<WatchAdButton>();
    }
    static Button& ButtonOf(WatchAdButton& offer) { return *offer.Object().Find("Watch")->GetComponent<Button>(); }
    static std::string StatusOf(WatchAdButton& offer) {
        return offer.Object().Find("Status")->GetComponent<Label>()->Text();
    }

    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
};

TEST_F(RewardedAds, APlacementIsReadyOnlyAfterItsPreparationAndItsButtonFollows) {
    RewardedAdsManager& rewarded = Start({{"Energy", "unit-e", RewardType::Energy, "Ten energy"}});
    ASSERT_EQ(ads->rewarded.size(), 1u);
    auto& ad = *ads->rewarded[0];
    EXPECT_EQ(ad.unitId, "unit-e");
    EXPECT_EQ(ad.loads, 1);
    WatchAdButton& offer = Offer("Energy");
    EXPECT_EQ(offer.Object().Find("Description")->GetComponent<Label>()->Text(), "Ten energy");

    ad.Loaded();
    // A loaded ad needs 2 seconds of preparation before it counts as ready. 1.9 seconds is too
    // early, and the 0.2 added below passes the mark.
    t.RunFor(1.9);
    EXPECT_FALSE(rewarded.IsAdReady("Energy")) << "still preparing";
    t.log().ExpectWarning("[AdsManager] Ad not ready for placement: Energy");
    rewarded.ShowAd("Energy");
    EXPECT_EQ(ad.shows, 0);
    EXPECT_FALSE(ButtonOf(offer).Interactable());
    EXPECT_EQ(StatusOf(offer), "Loading ad...");

    t.RunFor(0.2);
    EXPECT_TRUE(rewarded.IsAdReady("Energy"));
    EXPECT_TRUE(ButtonOf(offer).Interactable());
    EXPECT_EQ(StatusOf(offer), "Ad ready! Click to watch.");

    ButtonOf(offer).onClick.Raise();
    EXPECT_EQ(ad.placementsShown, std::vector<std::string>{"Energy"});
    EXPECT_EQ(StatusOf(offer), "Showing ad...");
    ad.Displayed();
    // The display uses up the ready state, and the button closes with it.
    EXPECT_FALSE(rewarded.IsAdReady("Energy"));
    EXPECT_FALSE(ButtonOf(offer).Interactable());

    // Energy starts at its full 30. Taking 20 leaves 10, which gives the reward of 10 room to
    // show: 10 + 10 = 20.
    manager().AddEnergy(-20);
    ad.Rewarded("Energy", 10);
    EXPECT_EQ(manager().GetCurrentEnergy(), 20);
    EXPECT_FALSE(offer.Object().ActiveSelf()) << "the panel closes once the reward is granted";
    EXPECT_EQ(StatusOf(offer), "Reward granted! Energy: 10");
    ad.Closed();
    EXPECT_EQ(ad.loads, 2) << "the next ad loads as soon as this one is closed";
    t.Frame();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"You've earned 10 energy!"});
}

TEST_F(RewardedAds, EachRewardTypeGrantsItsOwnReward) {
    RewardedAdsManager& rewarded = Start({{"Coins", "unit-c", RewardType::SessionEarningsMultiplier, "x"},
                                          {"Revive", "unit-r", RewardType::SecondChance, "x"},
                                          {"Nothing", "unit-n", RewardType::None, "x"}});
    EarnInALevel(150);
    ASSERT_EQ(manager().GetMoney(), 150);

    std::vector<std::pair<std::string, std::int32_t>> granted;
    rewarded.OnAdRewardGranted.Add(&listener, [&](const std::string& name, const std::string&, std::int32_t amount) {
        granted.emplace_back(name, amount);
    });
    // The reward event is raised directly, without loading or showing the ad, as the grant depends
    // on the event. A multiplier of 2 adds 2 x 150 = 300 to the 150 already credited, which makes
    // 450.
    ads->rewarded[0]->Rewarded("Coins", 2);
    EXPECT_EQ(manager().GetMoney(), 450) << "twice the earnings again, on top of those credited";
    ads->rewarded[1]->Rewarded("Revive", 1);  // no level runs: nobody to revive
    t.log().ExpectWarning("[AdsManager] Unknown reward type: None");
    ads->rewarded[2]->Rewarded("Nothing", 5);
    EXPECT_EQ(granted, (std::vector<std::pair<std::string, std::int32_t>>{{"Coins", 2}, {"Revive", 1}, {"Nothing", 5}}))
        << "every reward is announced, whatever it changed";
    t.Frame();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Session earnings multiplied! +300 coins!"});
}

TEST_F(RewardedAds, PlacementsAreLookedUpByNameAndMadeOnceARun) {
    // One expectation for each skipped entry: one lacks a name, the other a unit id. The remaining
    // two share a name, but each gets an ad of its own.
    t.log().ExpectWarning("[AdsManager] Skipping placement with missing configuration");
    t.log().ExpectWarning("[AdsManager] Skipping placement with missing configuration");
    RewardedAdsManager& rewarded = Start({{"Twice", "unit-1", RewardType::Energy, "first"},
                                          {"", "unit-2", RewardType::Energy, "no name"},
                                          {"NoUnit", "", RewardType::Energy, "no unit"},
                                          {"Twice", "unit-3", RewardType::Energy, "second"}});
    ASSERT_EQ(ads->rewarded.size(), 2u);
    EXPECT_EQ(rewarded.GetRewardDescription("Twice"), "second") << "the later entry of a name wins";
    EXPECT_EQ(rewarded.GetRewardDescription("Elsewhere"), "Unknown Reward");
    EXPECT_FALSE(rewarded.IsAdReady("Elsewhere"));
    t.log().ExpectError("[AdsManager] Placement Elsewhere not found!");
    rewarded.ShowAd("Elsewhere");

    ads->rewarded[0]->Loaded();  // the replaced entry's ad still loads, but the name reads the later one
    // Longer than the 2 seconds of preparation, so the name would read as ready by now if it still
    // pointed at the first entry.
    t.RunFor(2.5);
    EXPECT_FALSE(rewarded.IsAdReady("Twice"));
    ads->rewarded[1]->Loaded();
    t.RunFor(2.5);
    EXPECT_TRUE(rewarded.IsAdReady("Twice"));

    ads->OnInitialized.Raise(AdConfiguration{});  // the network reports success again
    EXPECT_EQ(ads->rewarded.size(), 2u) << "no second set of ads";
}

TEST_F(RewardedAds, ANetworkThatNeverStartsIsAskedAgainAtAnEvenPaceByBothManagers) {
    ads->failInitialize = "offline";
    Instantiate(
        Template("Interstitial", [](SceneObject& root) { root.AddComponent<General::InterstitialAdsManager>(); }));
    Start({{"Energy", "unit-e", RewardType::Energy, "x"}});
    t.RunFor(30);
    // Each manager asks once at the start and once every five seconds after a failure, however many
    // failure notices the other's attempts raise.
    EXPECT_GE(ads->initializeCalls, 8);
    // One call at the start and one each 5 seconds make about 7 calls per manager in 30 seconds,
    // 14 together. The bound of 16 leaves a spare call each, while retries multiplied by the other
    // manager's failures would go beyond it.
    EXPECT_LE(ads->initializeCalls, 2 + 2 * 7);
    // The number of error lines depends on the retry timing, so they are marked as expected
    // afterwards from what was logged.
    for (const auto& line : t.log().Lines())
        if (line.level == LogLevel::Error) t.log().ExpectError(line.text);
}

TEST_F(RewardedAds, FailuresAreRetriedAfterTheDelay) {
    cloud->failInitialize = "offline";
    t.log().ExpectError("[AdsManager] Cloud services failed to initialise: offline");
    Start({{"Energy", "unit-e", RewardType::Energy, "x"}});
    EXPECT_TRUE(ads->rewarded.empty());
    // The failure is lifted while the retry is pending, so the next attempt after 5 seconds
    // succeeds and makes the ad.
    cloud->failInitialize.reset();
    t.RunFor(5.1);
    ASSERT_EQ(ads->rewarded.size(), 1u) << "the cloud services were tried again";
    auto& ad = *ads->rewarded[0];
    RewardedAdsManager& rewarded = *RewardedAdsManager::Instance();

    t.log().ExpectError("[AdsManager] Failed to load ad for Energy: no fill");
    ad.OnLoadFailed.Raise(AdError{"no fill"});
    // 4.9 and then 0.2 seconds bracket the 5 second delay after a failed load.
    t.RunFor(4.9);
    EXPECT_EQ(ad.loads, 1);
    t.RunFor(0.2);
    EXPECT_EQ(ad.loads, 2);

    ad.Loaded();
    // Lets the preparation finish first, so the manager believes the ad is ready and the refusal
    // comes from the network's own answer.
    t.RunFor(2.1);
    ad.ready = false;  // the network changed its mind
    t.log().ExpectWarning("[AdsManager] SDK reports ad not ready for: Energy");
    rewarded.ShowAd("Energy");
    EXPECT_EQ(ad.shows, 0);
    EXPECT_EQ(ad.loads, 3) << "loads again at once";
}

}  // namespace
