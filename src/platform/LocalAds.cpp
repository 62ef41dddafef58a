/*
 * Shows a countdown card in place of a real advert and reports its course through the ad events.
 * Load marks the ad as ready; Show uses that load up and instantiates the card, whose AdCard
 * component counts down and hands its result back through `finished`, from which the ad raises
 * OnRewarded and OnClosed. Either the card or the ad may go away first, so the card reaches the ad
 * through a life anchor. AdCard changes the global time scale, so each way out of it must restore
 * that scale.
 */
#include "platform/LocalAds.h"

#include <cmath>

#include "engine/scene/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "platform/LocalScreens.h"

namespace {

using namespace LocalScreens;

constexpr Color Backdrop = Color::Rgb(0x0b0f19);

/// The card: a full-screen backdrop that takes every pointer, the words, the countdown and the close button.
Template CardTemplate(bool rewarded, std::function<void(bool)> finished) {
    return Template("Advert", [rewarded, finished](SceneObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        root.AddComponent<Canvas>().sortOrder = 1000;  // over every interface of the game
        auto& back = root.AddComponent<Image>();
        back.color = Backdrop;
        auto& card = root.AddComponent<AdCard>();
        card.finished = finished;

        SceneObject& panel = Area(root, "Card", {0.5f, 0.5f}, {1100, 620}, {0, 0}).Object();
        auto& face = panel.AddComponent<Image>();
        face.color = Card;
        face.cornerRadius = 36;
        Words(Area(panel, "Badge", {0.5f, 1}, {1000, 70}, {0, -60}).Object(), "ADVERTISEMENT", 44, Warm);
        Words(Area(panel, "Body", {0.5f, 1}, {1000, 120}, {0, -170}).Object(),
              rewarded ? "Stay to the end of the countdown to earn your reward."
                       : "The game goes on when the countdown ends.",
              38, Bright);
        SceneObject& clock = Area(panel, "Countdown", {0.5f, 0}, {240, 240}, {0, 70}).Object();
        auto& ring = clock.AddComponent<Image>();
        ring.color = Cool;
        ring.cornerRadius = 120;
        ring.outline = 10;
        ring.raycastTarget = false;
        card.countdownText = &Words(clock, "3", 120, Bright);

        SceneObject& close = Area(root, "Close", {1, 1}, {380, 96}, {-60, -60}).Object();
        auto& closeFace = close.AddComponent<Image>();
        closeFace.color = Quiet;
        closeFace.cornerRadius = 48;
        Words(close, rewarded ? "CLOSE - NO REWARD" : "CLOSE", 34, Soft);
        auto& button = close.AddComponent<Button>();
        button.targetGraphic = &closeFace;
        Ref<AdCard> cardRef = &card;
        button.onClick.Add(&button, [cardRef] {
            if (cardRef) cardRef->Close();
        });
    });
}

/// What both kinds of local ad share: one load at a time, posted to the next frame, and the card.
template <class Base>
class LocalAd : public Base {
public:
    LocalAd(std::string unitId, std::optional<AdReward> reward) : reward_(std::move(reward)) {
        info_.adUnitId = std::move(unitId);
        info_.adNetwork = "Local";
        info_.creativeId = "card";
    }

    void Load() override {
        Application::Current().Post(life_, [this] {
            // A rewarded ad needs a reward to load, which is what lets PutUpCard dereference
            // `reward_` unchecked. An interstitial has none and loads all the same.
            if (!reward_ && rewarded_) {
                this->OnLoadFailed.Raise(AdError{"no ad for unit " + info_.adUnitId});
                return;
            }
            loaded_ = true;
            this->OnLoaded.Raise(info_);
        });
    }
    bool IsReady() const override { return loaded_ && !showing_; }

protected:
    void PutUpCard() {
        if (!IsReady()) {
            Application::Current().Post(life_,
                                        [this] { this->OnDisplayFailed.Raise(info_, AdError{"no ad is loaded"}); });
            return;
        }
        // The load is spent before the card goes up, so another show needs another Load, and a
        // second Show in the meantime ends in OnDisplayFailed.
        loaded_ = false;
        showing_ = true;
        // The card can outlive this ad, so its callback keeps the anchor and tests the target
        // before it touches a member.
        auto anchor = life_.Anchor();
        Application& app = Application::Current();
        SceneObject& card = app.Instantiate(CardTemplate(rewarded_, [this, anchor](bool watched) {
            if (!anchor->target) return;
            // Cleared before the events, so that IsReady already answers for the next ad inside
            // their handlers. The reward is raised before the closing.
            showing_ = false;
            if constexpr (std::is_same_v<Base, RewardedAd>)
                if (watched) this->OnRewarded.Raise(info_, *reward_);
            this->OnClosed.Raise(info_);
        }));
        app.KeepAcrossLoads(card);  // an ad outlasts a change of scene, as it would on a phone
        app.Post(life_, [this] { this->OnDisplayed.Raise(info_); });
    }

    bool rewarded_ = std::is_same_v<Base, RewardedAd>;

private:
    AdInfo info_;
    std::optional<AdReward> reward_;
    bool loaded_ = false, showing_ = false;
    Tracked life_;
};

class LocalRewardedAd : public LocalAd<RewardedAd> {
public:
    using LocalAd::LocalAd;
    void Show(const std::string&) override { PutUpCard(); }
};

class LocalInterstitialAd : public LocalAd<InterstitialAd> {
public:
    using LocalAd::LocalAd;
    void Show() override { PutUpCard(); }
};

}  // namespace

LocalAds::LocalAds(std::map<std::string, AdReward> rewards) : rewards_(std::move(rewards)) {}

void LocalAds::Initialize(const std::string& appKey, const std::optional<std::string>&) {
    Application::Current().Post(life_, [this, appKey] { OnInitialized.Raise(AdConfiguration{appKey}); });
}

// A unit missing from the table still gets an ad object, only without a reward; the failure shows
// when it is loaded.
std::shared_ptr<RewardedAd> LocalAds::MakeRewardedAd(const std::string& adUnitId) {
    auto found = rewards_.find(adUnitId);
    std::optional<AdReward> reward;
    if (found != rewards_.end()) reward = found->second;
    return std::make_shared<LocalRewardedAd>(adUnitId, reward);
}

std::shared_ptr<InterstitialAd> LocalAds::MakeInterstitialAd(const std::string& adUnitId) {
    return std::make_shared<LocalInterstitialAd>(adUnitId, std::nullopt);
}

void AdCard::OnCreate() {
    // The game may already run at another scale, say 0.5, and must get that back, not 1.
    heldScale_ = Time::TimeScale();
    Time::SetTimeScale(0);
}

void AdCard::OnFrame() {
    // Unscaled time is needed because OnCreate set the scale to 0. Rounding up shows 3 for 2.4
    // seconds left and 1 for 0.2; a 0 is not shown, as the card ends first.
    remaining_ -= Time::UnscaledDeltaTime();
    if (remaining_ <= 0) {
        End(true);
        return;
    }
    if (countdownText) countdownText->SetText(std::to_string(static_cast<int>(std::ceil(remaining_))));
}

void AdCard::Close() { End(remaining_ <= 0); }

// The countdown and the close button both end here. `ended_` is set before Destroy so that
// OnDestroy does not report a second time, and the time scale is back before `finished` lets the
// game's handlers run.
void AdCard::End(bool watched) {
    if (ended_) return;
    ended_ = true;
    Time::SetTimeScale(heldScale_);
    Destroy(Object());
    if (finished) finished(watched);
}

void AdCard::OnDestroy() {
    if (!ended_) {  // taken down from outside: the game's time still comes back
        ended_ = true;
        Time::SetTimeScale(heldScale_);
        if (finished) finished(false);
    }
}
