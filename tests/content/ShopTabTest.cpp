/*
 * Opens the shop in the real main menu through mouse presses and checks what it offers, what
 * choosing and buying do to the saved balance, and which store purchase a diamond pack starts. A
 * scripted store stands in for the platform's, and it is installed before the first frame so that
 * the shop finds its products. The steps build on each other: balance and chosen pack carry over
 * from one press to the next.
 */
#include <gtest/gtest.h>

#include "Press.h"
#include "content/Scenes.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "progression/ScriptedPlatform.h"
#include "progression/ads/RewardedAdsManager.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/store/ButtonActionBinder.h"
#include "progression/store/IAPManager.h"
#include "support/TestApp.h"

namespace {

using General::ButtonActionBinder;
using Methods = ButtonActionBinder::Methods;

TEST(ShopTab, SellsCoinsEnergyAndDiamondsAndHoldsTheOddsAndEnds) {
    TestApp t(Content::BuildList());
    auto store = std::make_shared<ScriptedStore>();
    for (const char* id : {"2500_diamonds", "4000_diamonds", "8000_diamonds", "20000_diamonds", "32000_diamonds"})
        store->controller->catalogue.push_back(Product::Consumable(id, "0,50 €", ""));
    PlatformServices::Current().purchases = store;
    t.RunFor(1);
    Press(t, "Shop");
    t.RunFor(1);
    SceneObject* panel = t->FindObject("Shop Panel");
    ASSERT_NE(panel, nullptr);

    std::vector<Methods> actions;
    for (auto* binder : panel->GetComponentsInChildren<ButtonActionBinder>(true)) actions.push_back(binder->method);
    // The order counts too, so moving a button within the panel fails here as well as removing
    // one.
    EXPECT_EQ(actions,
              (std::vector<Methods>{Methods::SpendDiamondsFor1500Coins, Methods::SpendDiamondsFor4000Coins,
                                    Methods::SpendDiamondsFor12000Coins, Methods::SpendDiamondsFor25000Coins,
                                    Methods::SpendDiamondsFor60000Coins, Methods::SpendDiamondsForEnergy,
                                    Methods::InterstitialAd, Methods::ShowMaintenancePopup, Methods::QuitApplication}));
    auto* shop = panel->GetComponentInChildren<General::Character::IAPManager>();
    ASSERT_NE(shop, nullptr);
    // The price comes from the scripted catalogue, which shows that the store's products reached
    // the labels.
    EXPECT_EQ(shop->tmp32000->Text(), "0,50 €");

    // A press on a pack chooses it, its buy button spends; a second press on the chosen pack lets it go.
    auto save = CloudSaveManager::Instance();
    // Enough for the 60,000 coin pack: it costs 490, which leaves the 10 checked below.
    save->SetDiamonds(500);
    SceneObject& first = *panel->Find("Coin Packs")->Find("COINS 1,500");
    SceneObject& last = *panel->Find("Coin Packs")->Find("COINS 60,000");
    EXPECT_TRUE(first.Find("Buy")->ActiveSelf()) << "the first pack starts chosen";
    // Choosing the last pack also drops the first one, whose buy button goes away.
    Press(t, last);
    EXPECT_EQ(save->GetDiamonds(), 500) << "choosing spends nothing";
    EXPECT_FALSE(first.Find("Buy")->ActiveSelf());
    EXPECT_TRUE(last.Find("Chosen")->ActiveSelf());
    Press(t, *last.Find("Buy"));
    EXPECT_EQ(save->GetMoney(), 60000);
    EXPECT_EQ(save->GetDiamonds(), 10);
    // Gives the press animation time to finish before the scale is read.
    t.RunFor(1);
    EXPECT_NEAR(last.Find("Buy")->LocalScale().x, 1.0f, 1e-3f) << "the button springs back after its press";
    Press(t, last);
    EXPECT_FALSE(last.Find("Buy")->ActiveSelf());
    EXPECT_FALSE(last.Find("Chosen")->ActiveSelf());
    // Unlike a coin pack, a diamond pack has no separate buy step here: one press starts the
    // purchase under its product id.
    Press(t, *panel->Find("Diamond Packs")->Find("DIAMONDS 8,000"));
    EXPECT_EQ(store->controller->started, std::vector<std::string>{"8000_diamonds"});
    t.RunFor(1);

    auto ads = General::RewardedAdsManager::Instance();
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->adPlacements.size(), 3u);
}

}  // namespace
