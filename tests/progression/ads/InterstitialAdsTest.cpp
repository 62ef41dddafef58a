/*
 * Checks the pacing and the reload behaviour of the interstitial manager against a scripted
 * network. The fixture creates the manager, which makes a single ad. The tests raise the ad's
 * events by hand, advance time, and read the log together with the ad's load and show counts.
 */
#include <gtest/gtest.h>

#include "progression/SaveFixture.h"
#include "progression/ads/InterstitialAdsManager.h"

namespace {

using General::InterstitialAdsManager;

/// An interstitial manager over a scripted ad network, with its ad loaded.
class InterstitialAds : public SaveFixture {
public:
    InterstitialAds() {
        // The scripted network must be in place before the manager is created, since the manager
        // gets its ad from it while starting up.
        PlatformServices::Current().ads = ads;
        Instantiate(Template("Ads", [](SceneObject& root) { root.AddComponent<InterstitialAdsManager>(); }));
        t.Frames(3);
        EXPECT_EQ(ads->interstitials.size(), 1u);
    }
    // Named apart from manager(), which is the fixture's save manager.
    InterstitialAdsManager& manager_() { return *InterstitialAdsManager::Instance(); }
    ScriptedInterstitialAd& ad() { return *ads->interstitials.at(0); }
    bool Logged(const std::string& text) { return t.log().Contains(text, LogLevel::Info); }

    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
};

TEST_F(InterstitialAds, ShowsAtMostOnceEveryFiveMinutesOfRealTime) {
    EXPECT_EQ(ad().unitId.size(), 16u);
    EXPECT_EQ(ad().loads, 1);
    manager_().TryShowInterstitialAd();
    EXPECT_TRUE(Logged("[InterstitialAds] Ad is not ready yet.")) << "still loading";
    ad().Loaded();

    Time::SetTimeScale(0);  // the pacing counts real time, whatever the game's clock does
    // Just under the limit of 300 seconds, which the log shows rounded as 299s with 1 more second
    // needed. The further 1.1 seconds below then pass it.
    t.RunFor(298.9, 0.1);
    manager_().TryShowInterstitialAd();
    EXPECT_TRUE(Logged("[InterstitialAds] No ad shown yet. Time in game: 299s. Should show: False"));
    EXPECT_TRUE(Logged("[InterstitialAds] Not enough time passed. Need 1 more seconds."));
    EXPECT_EQ(ad().shows, 0);

    t.RunFor(1.1, 0.1);
    manager_().TryShowInterstitialAd();
    EXPECT_EQ(ad().shows, 1);
    int shown = 0, closed = 0;
    manager_().OnAdShown.Add(&listener, [&] { ++shown; });
    manager_().OnAdClosed.Add(&listener, [&] { ++closed; });
    ad().Displayed();
    ad().Closed();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ad().loads, 2) << "the next ad loads when this one closes";

    ad().Loaded();
    t.RunFor(120, 0.1);
    manager_().TryShowInterstitialAd();
    EXPECT_EQ(ad().shows, 1) << "the pacing starts again at the display";
    EXPECT_TRUE(Logged("[InterstitialAds] Time since last ad: 120s. Should show: False"));
}

TEST_F(InterstitialAds, EveryFailureLeadsToAnotherLoad) {
    t.log().ExpectError("[InterstitialAds] Failed to load ad: no fill");
    ad().OnLoadFailed.Raise(AdError{"no fill"});
    // 2.9 and then 0.2 seconds bracket the delay of 3 seconds: no new load at 2.9, one by 3.1.
    t.RunFor(2.9);
    EXPECT_EQ(ad().loads, 1);
    t.RunFor(0.2);
    EXPECT_EQ(ad().loads, 2) << "3 s after a failed load";

    ad().Loaded();
    t.log().ExpectError("[InterstitialAds] Failed to display ad: busy");
    ad().OnDisplayFailed.Raise(ad().Info(), AdError{"busy"});
    EXPECT_EQ(ad().loads, 3) << "at once after a failed display";
    EXPECT_TRUE(manager_().IsAdReady()) << "the ready flag stays while the new load runs";

    // The manager's own flag still says ready while the network now says no, so showing must ask
    // the ad again and load instead.
    ad().ready = false;
    manager_().ShowInterstitialAd();
    EXPECT_TRUE(Logged("[InterstitialAds] Ad not available at this moment"));
    EXPECT_EQ(ad().shows, 0);
    EXPECT_EQ(ad().loads, 4) << "and after a failed ready test, so it does not stay unready";
}

}  // namespace
