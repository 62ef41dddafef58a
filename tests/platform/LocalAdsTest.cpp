/*
 * Shows test ads and follows their card through countdown, reward and closing. Showing an ad sets
 * the time scale to 0, yet the countdown goes on, and the former scale returns when the card
 * closes. An ad has to be loaded, given a frame and then shown, and must be loaded again before
 * another showing. The last test checks that a connected client still receives changes while its
 * game time is stopped.
 */
#include "platform/LocalAds.h"

#include <gtest/gtest.h>

#include "engine/net/NetRig.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "support/TestApp.h"

namespace {

/// A rewarded ad of the local network, loaded, with every notice it raises written down.
struct RewardedCard {
    // The listeners capture this and write to heard, so the object has to stay in place while the
    // ad can raise notices.
    explicit RewardedCard(TestApp& app) : t(app) {
        ad = ads.MakeRewardedAd("unit-e");
        ad->OnDisplayed.Add(&notes, [this](const AdInfo&) { heard.push_back("displayed"); });
        ad->OnRewarded.Add(&notes, [this](const AdInfo&, const AdReward& reward) {
            heard.push_back("rewarded " + reward.name + " " + std::to_string(reward.amount));
        });
        ad->OnClosed.Add(&notes, [this](const AdInfo&) { heard.push_back("closed"); });
        ad->Load();
        t.Frame();
    }
    // Searched for afresh on each call, since the card exists only while an ad is up; null
    // otherwise, so Countdown() needs an open card.
    AdCard* Card() { return t->FindObjectOfType<AdCard>(); }
    std::string Countdown() { return Card()->countdownText->Text(); }

    TestApp& t;
    LocalAds ads{{{"unit-e", {"Energy", 10}}}};
    std::shared_ptr<RewardedAd> ad;
    Tracked notes;
    std::vector<std::string> heard;
};

TEST(LocalAds, ACardCountsDownThreeSecondsWithTheGameStoppedAndPaysAtTheEnd) {
    TestApp t({{"Menu", [](Scene&) {}}});
    t.Frame();
    RewardedCard rewarded(t);
    ASSERT_TRUE(rewarded.ad->IsReady());
    // A scale other than 1 shows that the old value is restored, not merely reset to the default.
    Time::SetTimeScale(0.5f);

    rewarded.ad->Show("Energy");
    t.Frame();
    ASSERT_NE(rewarded.Card(), nullptr);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_FALSE(rewarded.ad->IsReady()) << "an ad is shown once";
    const double gameTime = Time::TimeSinceStart();
    EXPECT_EQ(rewarded.Countdown(), "3");
    // The text rounds the remaining time up: after about 1.1 of 3 seconds 1.9 remain and it reads
    // 2; after 2.1 it reads 1.
    t.RunFor(1.1);
    EXPECT_EQ(rewarded.Countdown(), "2");
    EXPECT_EQ(Time::TimeSinceStart(), gameTime) << "game time stands still";
    t.RunFor(1.0);
    EXPECT_EQ(rewarded.Countdown(), "1");
    EXPECT_TRUE(rewarded.heard == std::vector<std::string>{"displayed"});
    // This passes 3 seconds in total, so the reward is paid and then the card closes, in that
    // order.
    t.RunFor(1.0);
    EXPECT_EQ(rewarded.heard, (std::vector<std::string>{"displayed", "rewarded Energy 10", "closed"}));
    // The card's object is looked for a frame after the closed notice.
    t.Frame();
    EXPECT_EQ(rewarded.Card(), nullptr);
    EXPECT_EQ(Time::TimeScale(), 0.5f) << "the game's own time scale comes back";
}

TEST(LocalAds, ClosingTheCardEarlyPaysNothing) {
    TestApp t({{"Menu", [](Scene&) {}}});
    t.Frame();
    RewardedCard rewarded(t);
    rewarded.ad->Show("Energy");
    // Half a second before the end, so the reward is not yet due.
    t.RunFor(2.5);
    Button* close = rewarded.Card()->Object().Find("Close")->GetComponent<Button>();
    EXPECT_EQ(close->GetComponentInChildren<Label>()->Text(), "CLOSE - NO REWARD");
    close->onClick.Raise();
    // Runs well past the point where the countdown would have ended, to show that no reward
    // follows later.
    t.RunFor(2);
    EXPECT_EQ(rewarded.heard, (std::vector<std::string>{"displayed", "closed"}));
    EXPECT_EQ(Time::TimeScale(), 1);

    // An ad that was not loaded is not shown; a unit the network does not know never loads.
    std::vector<std::string> failures;
    rewarded.ad->OnDisplayFailed.Add(&rewarded.notes,
                                     [&](const AdInfo&, const AdError& e) { failures.push_back(e.message); });
    // The earlier showing used up the loaded ad, and there was no new Load().
    rewarded.ad->Show("Energy");
    t.Frame();
    EXPECT_EQ(failures, std::vector<std::string>{"no ad is loaded"});
    auto unknown = rewarded.ads.MakeRewardedAd("unit-x");
    unknown->OnLoadFailed.Add(&rewarded.notes, [&](const AdError& e) { failures.push_back(e.message); });
    unknown->Load();
    t.Frame();
    EXPECT_EQ(failures.back(), "no ad for unit unit-x");

    auto interstitial = rewarded.ads.MakeInterstitialAd("unit-i");
    interstitial->Load();
    t.Frame();
    interstitial->Show();
    // Just over the 3 seconds, with no button pressed.
    t.RunFor(3.1);
    EXPECT_EQ(rewarded.Card(), nullptr) << "an interstitial goes by itself when its countdown ends";
}

TEST(LocalAds, TheNetworkKeepsRunningWhileTheGameStandsStill) {
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& client = rig.Add();
    ASSERT_TRUE(NetRig::Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level"); }));
    ASSERT_TRUE(rig.Join(client));
    rig.RunFor(1);
    Probe* door = NetRig::Find(host, "Door");
    Probe* clientDoor = NetRig::Find(client, "Door");
    ASSERT_NE(clientDoor, nullptr);

    LocalAds ads{{{"unit-e", {"Energy", 10}}}};
    // The ad is made and shown inside client.In, so that its card and the stopped time belong to
    // the client and not to the host.
    std::shared_ptr<RewardedAd> ad = client.In([&] {
        auto made = ads.MakeRewardedAd("unit-e");
        made->Load();
        return made;
    });
    rig.Frames(1);
    client.In([&] { ad->Show("Energy"); });
    rig.Frames(1);
    // Taken once the ad is up, so the comparison after a second of running must find the same
    // value.
    const double clientTime = client.In([] { return Time::TimeSinceStart(); });
    // Changed on the host after the client's time has stopped, so the new health can reach the
    // client only during the ad.
    host.In([&] { door->health = 55; });
    rig.RunFor(1);
    EXPECT_EQ(client.In([] { return Time::TimeScale(); }), 0);
    EXPECT_EQ(client.In([] { return Time::TimeSinceStart(); }), clientTime);
    EXPECT_EQ(clientDoor->health, 55) << "the host's change arrived during the ad";
    EXPECT_TRUE(client.In([] { return NetworkController::Instance()->IsConnectedClient(); }));
}

}  // namespace
