/*
 * Checks the rules for energy, money, diamonds, tokens, upgrades, levels and skins through the
 * save manager's public calls. Many tests start signed out and work on the record in memory; those
 * about stored values put JSON in the account and load it first. Damage earnings take a longer
 * path: they build up during a level, double with a victory, and reach the balance on the return
 * to the main menu. Amounts that would pass the limits of their type stay at the limit.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/Text.h"
#include "progression/SaveFixture.h"
#include "progression/economy/Saturating.h"

namespace {

using Economy = SaveFixture;
constexpr std::int64_t Max64 = std::numeric_limits<std::int64_t>::max();

/// Loads a stored record whose energy was last stamped `ago` seconds before now, at UTC offset `offset`.
void LoadEnergy(SaveFixture& f, TestApp& t, std::int32_t energy, double ago,
                std::chrono::minutes offset = std::chrono::minutes(0), bool signIn = true) {
    // The record goes in through the account because energy for elapsed time is added during a
    // load. Unsaved changes in memory would hold the load up or keep it from replacing the record,
    // so callers need a saved state first.
    GameData record;
    record.currentEnergy = energy;
    // A negative `ago` puts the stamp in the future, as one of the cases below needs.
    const auto then =
        t.clock().WallNow() - std::chrono::duration_cast<Clock::WallTime::duration>(std::chrono::duration<double>(ago));
    record.lastEnergyUpdateTime = Text::RoundTripTime(then, offset);
    f.account->stored = record.ToJson();
    if (signIn) f.account->signedIn = true;
    CloudSaveManager::Instance()->WaitAndLoadFromCloud();
    t.Frames(3);
}

// Energy starts at 30 and a game costs 10. Exactly 10 is enough, 9 is refused and stays 9, and
// additions stop at 30, even one so large that a plain sum would overflow.
TEST_F(Economy, EnergyPaysForAGame) {
    manager().AddEnergy(-20);
    EXPECT_EQ(manager().GetCurrentEnergy(), 10);
    EXPECT_TRUE(manager().HasEnoughEnergy());
    EXPECT_TRUE(manager().UseEnergy());
    EXPECT_EQ(manager().GetCurrentEnergy(), 0);
    manager().AddEnergy(9);
    EXPECT_FALSE(manager().UseEnergy());
    EXPECT_EQ(manager().GetCurrentEnergy(), 9);
    manager().AddEnergy(100);
    EXPECT_EQ(manager().GetCurrentEnergy(), 30);
    manager().AddEnergy(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(manager().GetCurrentEnergy(), 30);
}

TEST_F(Economy, EnergyComesBackOnePointEveryTwoMinutesOfPlay) {
    LoadEnergy(*this, t, 29, 0);
    t.RunFor(119.8, 0.1);
    EXPECT_EQ(manager().GetCurrentEnergy(), 29);
    // Together with the 119.8 seconds above this makes 120.1, just past the two minutes that one
    // point takes.
    t.RunFor(0.3, 0.1);
    EXPECT_EQ(manager().GetCurrentEnergy(), 30);
    const float left = manager().GetTimeUntilNextEnergy();
    EXPECT_EQ(left, 0.0f);
    t.RunFor(50, 0.1);  // full: the timer stands still
    EXPECT_TRUE(manager().UseEnergy());
    // The part of the interval left over before energy was full counts towards the next point.
    const float next = manager().GetTimeUntilNextEnergy();
    EXPECT_GT(next, 119.5f);
    EXPECT_LT(next, 120.0f);
    // A game took energy from 30 to 20, so ten points are missing: nine full intervals of 120
    // seconds and the rest of the one under way.
    EXPECT_FLOAT_EQ(manager().GetTimeUntilFullEnergy(), 9 * 120 + next);
    t.RunFor(next - 0.2, 0.1);
    EXPECT_EQ(manager().GetCurrentEnergy(), 20);
    t.RunFor(0.3, 0.1);
    EXPECT_EQ(manager().GetCurrentEnergy(), 21);
}

TEST_F(Economy, EnergyComesBackForTheTimeTheGameWasClosed) {
    // One point comes back per 120 seconds. An hour gives 30 points, so 5 would become 35 and
    // stops at 30; 119 seconds give none; 240 give two, hence 7. A stamp ten minutes in the future
    // changes nothing, and 8e9 seconds, more than fits in 32 bits, still just fills the energy.
    struct Case {
        std::int32_t energy;
        double ago;
        std::int32_t after;
    } cases[] = {{5, 3600, 30}, {5, 119, 5}, {5, 240, 7}, {20, -600, 20}, {0, 8e9, 30}};
    for (const Case& c : cases) {
        SaveFixture* fixture = this;
        LoadEnergy(*fixture, t, c.energy, c.ago);
        EXPECT_EQ(manager().GetCurrentEnergy(), c.after) << c.ago;
        // The stamp is now, whatever was regained.
        auto stamp = Text::ParseDateTime(data().lastEnergyUpdateTime, std::chrono::minutes(0));
        ASSERT_TRUE(stamp);
        // The load is followed by a few frames, so the stamp is compared with a small tolerance
        // instead of for equality.
        EXPECT_LT(std::chrono::abs(*stamp - t.clock().WallNow()), std::chrono::milliseconds(100));
        manager().SaveToCloud();  // nothing unsaved stands in the way of the next reload
        t.Frames(2);
    }
}

TEST_F(Economy, AnUnreadableEnergyStampIsReplacedByNow) {
    account->stored = R"({"currentEnergy":4,"lastEnergyUpdateTime":"yesterday"})";
    // The text ends where the parser's own message would begin, so the test does not depend on
    // that wording.
    t.log().ExpectError("[CloudSaveManager] Error parsing energy timestamp: ");
    SignInAndLoad();
    EXPECT_EQ(manager().GetCurrentEnergy(), 4);
    auto stamp = Text::ParseDateTime(data().lastEnergyUpdateTime, std::chrono::minutes(0));
    ASSERT_TRUE(stamp);
    EXPECT_LT(std::chrono::abs(*stamp - t.clock().WallNow()), std::chrono::milliseconds(100));
}

// Written without a fixture because it needs two runs of the application, one after the other. The
// block ends the first run before the second is built, and just the saved text and the closing
// time pass between them.
TEST(EconomyRestart, EnergyComesBackAcrossARestartAndAChangeOfUtcOffset) {
    std::string saved;
    Clock::WallTime closedAt;
    {
        struct First : SaveFixture {
            // Google Test leaves TestBody() pure virtual, so a fixture that is created by hand
            // needs an empty one.
            void TestBody() override {}
        } first;
        first.t.clock().SetUtcOffset(std::chrono::minutes(120));
        first.SignInAndLoad();
        first.manager().UseEnergy();
        first.manager().UseEnergy();
        first.t.RunFor(2.2);
        saved = *first.account->stored;
        closedAt = first.t.clock().WallNow();
        // The stamp carries its UTC offset, which is what lets a run in another zone work out the
        // same instant.
        EXPECT_NE(saved.find("+02:00"), std::string::npos);
    }
    struct Second : SaveFixture {
        // Puts off the start, so that the clock, the offset and the stored save can be set before
        // the application runs.
        Second() : SaveFixture(false) {}
        void TestBody() override {}
    } second;
    // Fifteen minutes later, in a time zone seven hours to the west.
    second.t.clock().SetWallStart(closedAt + std::chrono::minutes(15));
    second.t.clock().SetUtcOffset(std::chrono::minutes(-300));
    second.account->stored = saved;
    second.Start();
    second.SignInAndLoad();
    // Two games left 10 of 30. Fifteen minutes are 900 seconds, or seven full intervals, which
    // makes 17. Comparing local times without their offsets would be wrong by seven hours.
    EXPECT_EQ(second.manager().GetCurrentEnergy(), 17);
    EXPECT_NE(second.data().lastEnergyUpdateTime.find("-05:00"), std::string::npos);
}

TEST_F(Economy, DamageEarnsMoneyByLevelAndVictoriesDoubleIt) {
    std::vector<std::int64_t> earnings;
    // Listening starts before the game does, so the list also holds the 0 that a new game
    // announces.
    manager().OnSessionEarningsChanged.Add(&listener, [&](std::int64_t e) { earnings.push_back(e); });
    manager().AddMoneyToBalance(100);
    t->LoadScene("Level 3");
    t.Frame();
    Managers::GameManager::Instance()->TriggerGameStart(3);
    manager().AddMoney(13);
    manager().AddMoney(0);
    t.log().ExpectWarning("[CloudSaveManager] Attempted to add negative money: -4");
    manager().AddMoney(-4);
    Managers::GameManager::Instance()->TriggerGameVictory();
    Managers::GameManager::Instance()->TriggerGameVictory();
    // Level 3 turns 13 damage into 39. Adding 0 announces 39 once more, while the negative amount
    // and both victories announce nothing.
    EXPECT_EQ(earnings, (std::vector<std::int64_t>{0, 39, 39}));
    EXPECT_EQ(data().money, 100);  // earnings wait for the return

    t->LoadScene("Main Menu");
    t.Frame();
    // Two victories double the 39 twice, so 156 is added to the 100 and the balance becomes 256.
    EXPECT_EQ(data().money, 100 + 39 * 4);
    // This is the amount credited by the last return, not the running total: it keeps 156 while
    // the announced earnings are already back at 0.
    EXPECT_EQ(manager().GetSessionEarnings(), 39 * 4);
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(earnings.back(), 0);
    EXPECT_EQ(data().totalGamesPlayed, 1);
    EXPECT_EQ(data().wins, 2);  // a victory counts a win

    // A game without damage credits nothing and opens no offer.
    t->LoadScene("Level 1");
    t.Frame();
    Managers::GameManager::Instance()->TriggerGameStart(1);
    t->LoadScene("Main Menu");
    t.Frame();
    // A return replaces the credited amount even when it is zero, so the earlier 156 does not
    // linger.
    EXPECT_EQ(manager().GetSessionEarnings(), 0);
    EXPECT_FALSE(OfferShown());
    EXPECT_EQ(data().money, 256);
}

// Calls the return handler while still in the level, where there is no offer to open. Level 1 pays
// 13 for 13 damage, and the missing offer costs a warning but not the money.
TEST_F(Economy, AWithoutAnOfferInTheSceneTheCreditStillHappens) {
    t->LoadScene("Level 1");
    t.Frame();
    manager().AddMoney(13);
    t.log().ExpectWarning("[CloudSaveManager] BonusCoinOffer not found in scene!");
    manager().HandleOnReturnedToMainMenu();  // as a return to a menu without the offer would
    EXPECT_EQ(data().money, 13);
}

TEST_F(Economy, WinningTheHighestLevelUnlocksTheNext) {
    t->LoadScene("Level 1");
    t.Frame();
    Managers::GameManager::Instance()->TriggerGameVictory();
    EXPECT_EQ(data().currentLevel, 2);
    Managers::GameManager::Instance()->TriggerGameVictory();
    // Level 1 is no longer the highest one open, so winning it again unlocks nothing. The next
    // step comes from level 2.
    EXPECT_EQ(data().currentLevel, 2);
    t->LoadScene("Level 2");
    t.Frame();
    manager().AddLevel();
    EXPECT_EQ(data().currentLevel, 3);
}

TEST_F(Economy, UpgradesArePaidWithATokenOrTenDiamonds) {
    manager().AddDiamonds(9);
    manager().AddUpgradeTokens(3);
    std::vector<std::int32_t> health;
    manager().OnHealthUpgraded.Add(&listener, [&](std::int32_t level) { health.push_back(level); });

    // Nine diamonds are one short. The three tokens are not used in their place, and a refused
    // upgrade changes neither balance.
    EXPECT_FALSE(manager().UpgradeHealth(SpendType::Diamonds));
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Not enough Diamonds"}));
    EXPECT_EQ(manager().GetDiamonds(), 9);
    EXPECT_EQ(manager().GetUpgradeTokens(), 3);
    EXPECT_EQ(manager().GetHealthUpgradeLevel(), 0);

    EXPECT_TRUE(manager().UpgradeHealth(SpendType::UpgradeTokens));
    EXPECT_EQ(manager().GetUpgradeTokens(), 2);
    EXPECT_EQ(health, (std::vector<std::int32_t>{1}));
    EXPECT_FLOAT_EQ(manager().GetHealthMultiplier(), 1.3f);

    t.log().ExpectWarning("[CloudSaveManager] Invalid SpendType for UpgradeDamage");
    EXPECT_FALSE(manager().UpgradeSpeed(SpendType::Money));
    EXPECT_EQ(manager().GetSpeedUpgradeLevel(), 0);

    // Nine left and 200 more make 209. Ten upgrades at ten each leave 109, and an eleventh is
    // refused at level 10 without taking anything.
    manager().AddDiamonds(200);
    for (int i = 0; i < 10; ++i) manager().UpgradeDamage(SpendType::Diamonds);
    EXPECT_EQ(manager().GetDamageUpgradeLevel(), 10);
    EXPECT_EQ(manager().GetDiamonds(), 109);
    EXPECT_FALSE(manager().CanUpgradeDamage());
    EXPECT_FALSE(manager().UpgradeDamage(SpendType::Diamonds));
    EXPECT_EQ(manager().GetDiamonds(), 109);
    // Each level adds 0.3 to a base of 1, so level 1 gave 1.3 for health and level 10 gives 4.0
    // for damage.
    EXPECT_FLOAT_EQ(manager().GetDamageMultiplier(), 4.0f);
    // The lowest of the three levels counts: health is at 1 and damage at 10, but speed is still
    // at 0.
    EXPECT_EQ(manager().GetMinimumUpgradeLevel(), 0);
    // Buys until an upgrade is refused. With 109 diamonds that takes ten purchases at most, so the
    // loop ends.
    while (manager().UpgradeSpeed(SpendType::Diamonds)) {
    }
    EXPECT_FLOAT_EQ(manager().GetSpeedMultiplier(), 1.2f);

    manager().SetUpgradeTokens(0);
    manager().SetDiamonds(10);
    // Ten diamonds would pay for this, but a purchase with tokens does not fall back on them.
    EXPECT_FALSE(manager().UpgradeHealth(SpendType::UpgradeTokens));
    EXPECT_EQ(Toasts().back(), "Not enough Tokens");
    manager().SetDiamonds(0);
    EXPECT_FALSE(manager().CanUpgradeHealth());
    EXPECT_FALSE(manager().SpendCurrencyForEnergy(SpendType::Diamonds));
    manager().AddDiamonds(10);
    EXPECT_TRUE(manager().SpendCurrencyForEnergy(SpendType::Diamonds));
    EXPECT_EQ(manager().GetDiamonds(), 0);
    t.log().ExpectWarning("[CloudSaveManager] Invalid SpendType for SpendCurrencyForEnergy");
    EXPECT_FALSE(manager().SpendCurrencyForEnergy(SpendType::UpgradeTokens));
}

TEST_F(Economy, BalancesRefuseNegativeAmountsAndShortfalls) {
    manager().AddMoneyToBalance(1234567);
    EXPECT_EQ(manager().FormatMoney(manager().GetMoney()), "1,234,567");
    // One coin more than the balance is refused as a whole; nothing is spent in part, as the next
    // two lines show.
    EXPECT_FALSE(manager().SpendMoney(1234568));
    EXPECT_TRUE(manager().SpendMoney(567));
    EXPECT_EQ(manager().GetMoney(), 1234000);
    t.log().ExpectWarning("[CloudSaveManager] Attempted to spend negative diamonds: -1");
    EXPECT_FALSE(manager().SpendDiamonds(-1));
    t.log().ExpectWarning("[CloudSaveManager] Attempted to set negative diamonds: -1");
    manager().SetDiamonds(-1);
    EXPECT_EQ(manager().GetDiamonds(), 0);
    t.log().ExpectWarning("[CloudSaveManager] Attempted to add negative tokens: -2");
    manager().AddUpgradeTokens(-2);
    EXPECT_EQ(manager().GetUpgradeTokens(), 0);
    // The log keeps its lines, so the message from the refused purchase further up can still be
    // found here.
    EXPECT_TRUE(
        t.log().Contains("[CloudSaveManager] Insufficient funds! Has: 1234567, Needs: 1234568", LogLevel::Info));
    manager().AddFewDiamonds();
    EXPECT_EQ(manager().GetFormattedDiamonds(), "100");
}

TEST_F(Economy, AmountsStopAtTheirBoundsInsteadOfWrapping) {
    manager().AddMoneyToBalance(Max64 - 5);
    manager().AddMoneyToBalance(10);
    EXPECT_EQ(manager().GetMoney(), Max64);
    manager().AddDiamonds(Max64);
    manager().AddDiamonds(Max64);
    EXPECT_EQ(manager().GetDiamonds(), Max64);

    t->LoadScene("Level 3");
    t.Frame();
    manager().AddMoney(Max64 / 2);  // three times as much does not fit
    EXPECT_EQ(manager().GetSessionEarnings(), 0);
    Managers::GameManager::Instance()->TriggerGameVictory();
    t->LoadScene("Main Menu");
    t.Frame();
    // The victory doubles an amount that is already at the limit, and it stays there. The balance
    // was full before the credit and does not wrap either.
    EXPECT_EQ(manager().GetSessionEarnings(), Max64);
    EXPECT_EQ(manager().GetMoney(), Max64);

    EXPECT_EQ(Saturating::Add<std::int32_t>(2147483647, 1), 2147483647);
    // The smallest 32-bit value is written as a difference because 2147483648 alone does not fit
    // an int.
    EXPECT_EQ(Saturating::Add<std::int32_t>(-2147483647, -5), -2147483647 - 1);
    // Max64 is odd, so half of it, rounded down, plus one and then doubled is exactly one above
    // the limit. The line below goes past the lower limit by two.
    EXPECT_EQ(Saturating::Multiply<std::int64_t>(Max64 / 2 + 1, 2), Max64);
    EXPECT_EQ(Saturating::Multiply<std::int64_t>(-(Max64 / 2) - 2, 2), -Max64 - 1);
    EXPECT_EQ(Saturating::Truncate<std::int64_t>(1e300), Max64);
    EXPECT_EQ(Saturating::Truncate<std::int64_t>(-1e300), -Max64 - 1);
    // The fraction is cut off towards zero, so -2.9 gives -2 and not -3. NaN has no place in the
    // range and becomes 0.
    EXPECT_EQ(Saturating::Truncate<std::int32_t>(-2.9), -2);
    EXPECT_EQ(Saturating::Truncate<std::int32_t>(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST_F(Economy, StatisticsAtTheirLimitStayThere) {
    // The count arrives at the largest 32-bit value, where adding one more with plain int
    // arithmetic would overflow.
    account->stored = R"({"kills":2147483647,"currentLevel":2147483647})";
    SignInAndLoad();
    manager().AddKill();
    EXPECT_EQ(data().kills, 2147483647);
}

TEST_F(Economy, OnlyOwnedSkinsCanBeWorn) {
    EXPECT_TRUE(manager().IsSkinOwned("man pedestrian rival rig"));
    t.log().ExpectWarning("[CloudSaveManager] Cannot equip unowned skin: robot");
    manager().SetEquippedSkin("robot");
    EXPECT_EQ(manager().GetEquippedSkinId(), "man pedestrian rival rig");
    manager().AddOwnedSkin("robot");
    // Adding a skin twice leaves a single entry, so the list below has two names.
    manager().AddOwnedSkin("robot");
    manager().SetEquippedSkin("robot");
    EXPECT_EQ(manager().GetEquippedSkinId(), "robot");
    auto owned = manager().GetOwnedSkinIds();
    EXPECT_EQ(owned, (std::vector<std::string>{"man pedestrian rival rig", "robot"}));
    // The list handed to a caller is its own copy; emptying it takes no skin away from the player.
    owned.clear();
    EXPECT_EQ(manager().GetOwnedSkinIds().size(), 2u);
    // Skin ids are compared with upper and lower case kept apart.
    EXPECT_FALSE(manager().IsSkinOwned("Robot"));
    EXPECT_FALSE(manager().HasPendingChanges());  // skins schedule no save of their own
}

}  // namespace
