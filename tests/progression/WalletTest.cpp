/*
 * Runs the wallet screens inside a test application: balance counters, the energy refill, the
 * bonus coin offer, the upgrade screen and a timed hider. The fixture tests set balances through
 * the save manager, build a small scene, press buttons by raising onClick, and then compare
 * labels, toasts and stored data. The helper structs end their constructors with a frame, so their
 * components have run before a test reads them. The last test needs no save data and makes its own
 * TestApp.
 */
#include <gtest/gtest.h>

#include <limits>

#include "progression/SaveFixture.h"
#include "progression/wallet/BalanceCounters.h"
#include "progression/wallet/DisableMe.h"
#include "progression/wallet/Offers.h"
#include "progression/wallet/UpgradeSystem.h"

namespace {

using Wallet = SaveFixture;

/// A button with a price label under it, as the menu's price buttons are made.
Button& PriceButton(SceneObject& parent, std::string name) {
    SceneObject& o = parent.AddChild(std::move(name));
    o.AddComponent<Image>();
    o.AddChild("Price").AddComponent<Label>();
    return o.AddComponent<Button>();
}
std::string Price(Button& button) { return button.GetComponentInChildren<Label>(true)->Text(); }

/// The three counters on one object of the loaded menu.
struct Counters {
    explicit Counters(TestApp& t) {
        SceneObject& o = t->ActiveScene().AddObject("Counters");
        money = &o.AddChild("Money").AddComponent<Label>();
        diamonds = &o.AddChild("Diamonds").AddComponent<Label>();
        tokens = &o.AddChild("Tokens").AddComponent<Label>();
        o.AddComponent<General::MoneyCounter>().moneyText = money;
        o.AddComponent<General::DiamondsCounter>().diamondText = diamonds;
        o.AddComponent<General::UpgradeTokenCounter>().upgradeTokenText = tokens;
        t.Frame();
    }
    std::vector<std::string> Shown() const { return {money->Text(), diamonds->Text(), tokens->Text()}; }
    Label *money, *diamonds, *tokens;
};

TEST_F(Wallet, CountersFollowTheirBalancesInTheLoadedMenuOnly) {
    manager().AddMoneyToBalance(1234567);
    Counters first(t);
    EXPECT_EQ(first.Shown(), (std::vector<std::string>{"1,234,567", "0", "0"}));

    // Each trip leaves the menu and loads it anew, so the first counters go away with their scene.
    // Had their handlers stayed subscribed, the subscriber count checked below would be above two.
    for (int visit = 0; visit < 3; ++visit) {
        t->LoadScene("Level 1");
        t.Frame();
        t->LoadScene("Main Menu");
        t.Frame();
    }
    Counters menu(t);
    // Starting from zero, this lands exactly on the largest 64-bit value without overflow, and it
    // gives the label its longest number to group by thousands.
    manager().AddDiamonds(std::numeric_limits<std::int64_t>::max());
    manager().AddUpgradeTokens(2);
    EXPECT_EQ(menu.Shown(), (std::vector<std::string>{"1,234,567", "9,223,372,036,854,775,807", "2"}));
    EXPECT_EQ(manager().OnDiamondsChanged.Count(), 2) << "this menu's counter and the save manager's own";

    // A load shows the money and diamonds it brings; the token count is left to its change event.
    GameData stored;
    stored.money = 5;
    stored.diamonds = 6;
    // Two tokens is also what the label already shows, so the check after the load holds without a
    // token change event.
    stored.upgradeTokens = 2;
    Store(stored);
    SignInAndLoad();
    t.RunFor(3, 0.1);  // the load waits for the debounced save of the changes above
    EXPECT_EQ(menu.Shown(), (std::vector<std::string>{"5", "6", "2"}));
}

/// The free-energy panel with its refill button.
struct RefillPanel {
    explicit RefillPanel(TestApp& t) {
        panel = &t->ActiveScene().AddObject("Free Energy");
        // The panel stays inactive while it is put together, so the offer has its button by the
        // time SetActive(true) starts it.
        panel->SetActive(false);
        button = &PriceButton(*panel, "Refill");
        panel->AddComponent<General::EnergyOffer>().claimEnergyWithDiamond = button;
        panel->SetActive(true);
        t.Frame();
    }
    SceneObject* panel;
    Button* button;
};

TEST_F(Wallet, ARefillFillsEnergyForItsPriceAndNothingIsChargedAtFullEnergy) {
    // The price is 15 diamonds for a fill to 30, however little is missing: at 29 energy one point
    // still costs 15, so 40 diamonds become 25. With 14 diamonds the purchase is refused and the
    // panel stays open. At full energy nothing is charged, but the panel closes all the same.
    const struct {
        std::int32_t energy;
        std::int64_t diamonds;
        std::int32_t energyAfter;
        std::int64_t diamondsAfter;
        bool closed;
        const char* toast;
    } cases[] = {
        {0, 15, 30, 0, true, nullptr},
        {29, 40, 30, 25, true, nullptr},
        {12, 14, 12, 14, false, "Not enough diamonds!"},
        {30, 40, 30, 40, true, "Energy Full!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.energy << " energy, " << c.diamonds << " diamonds");
        manager().SetDiamonds(c.diamonds);
        // Adds the difference to reach the row's energy, which may be negative: the first row ends
        // at 30, so the second adds 29 - 30 = -1.
        manager().AddEnergy(c.energy - manager().GetCurrentEnergy());
        RefillPanel refill(t);
        EXPECT_EQ(Price(*refill.button), "15");
        refill.button->onClick.Raise();
        t.Frame();
        EXPECT_EQ(manager().GetCurrentEnergy(), c.energyAfter);
        EXPECT_EQ(manager().GetDiamonds(), c.diamondsAfter);
        EXPECT_EQ(refill.panel->ActiveSelf(), !c.closed);
        EXPECT_EQ(Toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        // Toasts are compared as a whole list, so the message of one row has to be gone before the
        // next row runs.
        UI::PopupMessageManager::Instance()->HideAllPopups();
        t.Frame();
    }
}

TEST_F(Wallet, TheBonusOfferShowsTheCreditedEarningsAndSellsThreeTimesAsMuch) {
    t->LoadScene("Level 2");
    t.Frame();
    Managers::GameManager::Instance()->TriggerGameStart(2);
    manager().AddMoney(1000);  // 2,000 on level 2
    t->LoadScene("Main Menu");
    t.Frame();
    ASSERT_TRUE(OfferShown());
    auto* offer = FindObjectOfType<General::BonusCoinOffer>();
    EXPECT_EQ(offer->earnedCoinsText->Text(), "+2,000");
    Button& claim = *offer->claimBonusWithDiamond;
    EXPECT_EQ(Price(claim), "5");

    manager().SetDiamonds(4);
    claim.onClick.Raise();
    EXPECT_EQ(Toasts(), std::vector<std::string>{"Not enough diamonds!"});
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(data().money, 2000);
    EXPECT_EQ(data().diamonds, 4);

    manager().SetDiamonds(5);
    claim.onClick.Raise();
    EXPECT_FALSE(OfferShown());
    // The 2,000 earned were credited already and the offer adds three times as much: 2,000 + 6,000
    // = 8,000.
    EXPECT_EQ(data().money, 4 * 2000);
    EXPECT_EQ(data().diamonds, 0);
}

/// The upgrade screen with ten level marks a track, and one more for speed.
struct UpgradeScreen {
    explicit UpgradeScreen(TestApp& t) {
        SceneObject& o = t->ActiveScene().AddObject("Upgrades");
        o.SetActive(false);
        screen = &o.AddComponent<General::UpgradeSystem>();
        auto marks = [&](std::vector<Ref<SceneObject>>& row, int count) {
            for (int i = 0; i < count; ++i) row.emplace_back(&o.AddChild("Mark"));
        };
        marks(screen->damageUpgradeLevelIndicators, 10);
        marks(screen->healthUpgradeLevelIndicators, 10);
        marks(screen->speedUpgradeLevelIndicators, 11);
        screen->upgradeDamageButtonWithTokens = &PriceButton(o, "Damage Token");
        screen->upgradeHealthButtonWithTokens = &PriceButton(o, "Health Token");
        screen->upgradeSpeedButtonWithTokens = &PriceButton(o, "Speed Token");
        screen->upgradeDamageButtonWithDiamonds = &PriceButton(o, "Damage Diamond");
        screen->upgradeHealthButtonWithDiamonds = &PriceButton(o, "Health Diamond");
        screen->upgradeSpeedButtonWithDiamonds = &PriceButton(o, "Speed Diamond");
        o.SetActive(true);
        t.Frame();
    }
    /// Per track, how many marks are shown.
    std::vector<int> Levels() const {
        std::vector<int> shown;
        for (auto* row : {&screen->damageUpgradeLevelIndicators, &screen->healthUpgradeLevelIndicators,
                          &screen->speedUpgradeLevelIndicators}) {
            int n = 0;
            for (auto& mark : *row) n += mark->ActiveSelf() ? 1 : 0;
            shown.push_back(n);
        }
        return shown;
    }
    /// Which buttons can be pressed: damage, health, speed with tokens, then with diamonds.
    std::vector<bool> Open() const {
        std::vector<bool> open;
        for (auto* b : {&screen->upgradeDamageButtonWithTokens, &screen->upgradeHealthButtonWithTokens,
                        &screen->upgradeSpeedButtonWithTokens, &screen->upgradeDamageButtonWithDiamonds,
                        &screen->upgradeHealthButtonWithDiamonds, &screen->upgradeSpeedButtonWithDiamonds})
            open.push_back((*b)->Interactable());
        return open;
    }
    General::UpgradeSystem* screen;
};

TEST_F(Wallet, TheUpgradeScreenSellsEachTrackForATokenOrDiamondsUpToLevelTen) {
    GameData stored;
    stored.speedUpgradeLevel = 10;
    // Enough for two upgrades at 10 diamonds each: 25 goes to 15 and then to 5, which no longer
    // pays for a third.
    stored.diamonds = 25;
    Store(stored);
    SignInAndLoad();
    UpgradeScreen upgrades(t);
    EXPECT_EQ(Price(*upgrades.screen->upgradeHealthButtonWithTokens), "1");
    EXPECT_EQ(Price(*upgrades.screen->upgradeHealthButtonWithDiamonds), "10");
    EXPECT_EQ(upgrades.Levels(), (std::vector<int>{0, 0, 10})) << "the eleventh speed mark stays hidden";
    // With no tokens the three token buttons are closed. The diamonds would pay for a step on each
    // track, but speed already stands at level ten, so its diamond button is closed too.
    EXPECT_EQ(upgrades.Open(), (std::vector<bool>{false, false, false, true, true, false}));

    upgrades.screen->upgradeDamageButtonWithDiamonds->onClick.Raise();
    EXPECT_EQ(upgrades.Levels(), (std::vector<int>{1, 0, 10}));
    EXPECT_EQ(data().diamonds, 15);
    upgrades.screen->upgradeHealthButtonWithDiamonds->onClick.Raise();
    EXPECT_EQ(data().diamonds, 5);
    EXPECT_EQ(upgrades.Open(), (std::vector<bool>{false, false, false, false, false, false}));

    manager().AddUpgradeTokens(1);
    EXPECT_EQ(upgrades.Open(), (std::vector<bool>{true, true, false, false, false, false}));
    upgrades.screen->upgradeHealthButtonWithTokens->onClick.Raise();
    EXPECT_EQ(upgrades.Levels(), (std::vector<int>{1, 2, 10}));
    EXPECT_EQ(data().upgradeTokens, 0);

    // Diamonds for a track that cannot be upgraded: the toast, and nothing bought.
    upgrades.screen->upgradeSpeedButtonWithDiamonds->onClick.Raise();
    // Raising onClick directly runs the handler although the button is not interactable, so the
    // handler has to refuse by itself. Both the cap and the 5 diamonds stand in the way here, and
    // the message names the diamonds.
    EXPECT_EQ(Toasts().back(), "Not enough diamonds to upgrade speed!");
    EXPECT_EQ(data().speedUpgradeLevel, 10);
    EXPECT_EQ(data().diamonds, 5);
}

TEST(DisableMe, HidesItsTargetEachTimeItsCountdownRunsOut) {
    TestApp t;
    t.Frame();
    SceneObject& timer = t->ActiveScene().AddObject("Timer");
    SceneObject& other = t->ActiveScene().AddObject("Other");
    auto& hider = timer.AddComponent<General::DisableMe>();
    hider.timer = 2;
    hider.objectToDisable = &other;
    // The seconds from its first frame to each hide, the target shown again at once each time.
    auto hides = [&](SceneObject& target, double seconds) {
        std::vector<double> at;
        // Half a step of slack keeps rounding in the repeated additions from changing the number
        // of frames: 6.5 seconds gives 65 steps of 0.1.
        for (double time = 0.1; time < seconds + 0.05; time += 0.1) {
            t.Frame(0.1);
            if (!target.ActiveSelf()) {
                at.push_back(time);
                target.SetActive(true);
            }
        }
        return at;
    };
    const std::vector<double> times = hides(other, 6.5);
    // At about 2.1 seconds a round the hides fall near 2.1, 4.2 and 6.3, and a fourth would come
    // after the 6.5 seconds. The assertion stops the test before the indexing below if there are
    // fewer.
    ASSERT_EQ(times.size(), 3u);
    // Two seconds are used up after about 20 frames and the hide waits for a value below zero,
    // hence one frame more. The tolerance is one frame plus a little for rounding.
    EXPECT_NEAR(times[0], 2.1, 0.101) << "once the countdown is below zero";
    EXPECT_NEAR(times[1] - times[0], 2.1, 0.101);
    EXPECT_NEAR(times[2] - times[1], 2.1, 0.101);

    // With itself as target it counts only while shown: hidden for a while, it still waits its two seconds.
    hider.objectToDisable = &timer;
    t.RunFor(2.5, 0.1);
    EXPECT_FALSE(timer.ActiveSelf());
    // Five seconds is more than two whole countdowns, so time counted while hidden would show up
    // as an early hide in the next 1.8 seconds.
    t.RunFor(5, 0.1);
    timer.SetActive(true);
    t.RunFor(1.8, 0.1);
    EXPECT_TRUE(timer.ActiveSelf());
    t.RunFor(0.5, 0.1);
    EXPECT_FALSE(timer.ActiveSelf());
}

}  // namespace
