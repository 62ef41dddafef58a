/*
 * Runs IAPManager against a scripted store, from connection to price labels, purchases and
 * credited diamonds. The store has to be installed before a shop is built, and the fixture does so
 * before it signs in. The first shop gets two frames to connect; until then its prices read as
 * loading and buying is refused. The connection outlives the scene, so a later shop reuses it and
 * purchases still reach the save manager.
 */
#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/SaveFixture.h"
#include "progression/store/IAPManager.h"

namespace {

using General::Character::IAPManager;

/// A shop screen over a scripted store that sells four of the five packs.
class Store : public SaveFixture {
public:
    // The initialiser of store runs before this body although it is written further down, so the
    // pointer is valid here. The 32000 pack is left out to give the shop one product it asks for
    // and does not get.
    Store() {
        PlatformServices::Current().purchases = store;
        for (const auto& [id, price] : {std::pair{"2500_diamonds", "1,99 €"}, std::pair{"4000_diamonds", "2,99 €"},
                                        std::pair{"8000_diamonds", "4,99 €"}, std::pair{"20000_diamonds", "9,99 €"}})
            store->controller->catalogue.push_back(Product::Consumable(id, price, ""));
        SignInAndLoad();
    }

    /// The shop's five buttons and five labels, with the manager.
    IAPManager& Shop() {
        SceneObject& shop = Instantiate(Template("Shop", [](SceneObject& root) {
            auto& manager = root.AddComponent<IAPManager>();
            // Both arrays run in the same order, so index i joins a button and a label on one Pack
            // object.
            Ref<Button>* buttons[] = {&manager.buy2500Button, &manager.buy4000Button, &manager.buy8000Button,
                                      &manager.buy20000Button, &manager.buy32000Button};
            Ref<Label>* labels[] = {&manager.tmp2500, &manager.tmp4000, &manager.tmp8000, &manager.tmp20000,
                                    &manager.tmp32000};
            // The text "price" marks a label the manager has not written to, which the
            // failed-connection test relies on.
            for (int i = 0; i < 5; ++i) {
                SceneObject& pack = root.AddChild("Pack " + std::to_string(i));
                *buttons[i] = &pack.AddComponent<Button>();
                *labels[i] = &pack.AddComponent<Label>();
                (*labels[i])->text = "price";
            }
        }));
        return *shop.GetComponent<IAPManager>();
    }
    static std::vector<std::string> Prices(IAPManager& shop) {
        return {shop.tmp2500->Text(), shop.tmp4000->Text(), shop.tmp8000->Text(), shop.tmp20000->Text(),
                shop.tmp32000->Text()};
    }

    std::shared_ptr<ScriptedStore> store = std::make_shared<ScriptedStore>();
};

TEST_F(Store, ThePacksShowTheStoresPricesAndItsButtonsBuy) {
    IAPManager& shop = Shop();
    EXPECT_EQ(shop.GetProductPrice("2500_diamonds"), "Loading...");
    t.log().ExpectError("IAP not initialized. Purchase failed.");
    shop.buy2500Button->onClick.Raise();
    EXPECT_TRUE(store->controller->started.empty());

    t.Frames(2);
    // Five products are asked for although four are on sale; the fifth has no price and shows N/A.
    EXPECT_EQ(store->registered.size(), 5u);
    EXPECT_EQ(Prices(shop), (std::vector<std::string>{"1,99 €", "2,99 €", "4,99 €", "9,99 €", "N/A"}));
    shop.buy8000Button->onClick.Raise();
    EXPECT_EQ(store->controller->started, std::vector<std::string>{"8000_diamonds"});
    t.log().ExpectError("Product not found or not available for purchase: 32000_diamonds");
    shop.buy32000Button->onClick.Raise();
    // Availability is looked up at the click, not remembered from the connection: this pack showed
    // a price a moment ago.
    store->controller->catalogue[0].purchasable = false;
    t.log().ExpectError("Product not found or not available for purchase: 2500_diamonds");
    shop.buy2500Button->onClick.Raise();
    EXPECT_EQ(store->controller->started.size(), 1u);

    // A later visit reuses the connection and shows the prices at its first frame.
    t->LoadScene("Main Menu");
    t.Frame();
    IAPManager& again = Shop();
    // One frame is enough here, against two for the first shop, as there is no connection to wait
    // for.
    t.Frame();
    EXPECT_EQ(again.tmp20000->Text(), "9,99 €");
    EXPECT_EQ(store->initializeCalls, 1);
}

TEST_F(Store, APurchaseIsCreditedAndSavedBeforeTheStoreIsToldItIsComplete) {
    Shop();
    t.Frames(2);
    EXPECT_EQ(store->Bought("20000_diamonds"), PurchaseProcessing::Complete);
    EXPECT_EQ(manager().GetDiamonds(), 20000);
    EXPECT_TRUE(t.log().Contains("20000 diamonds added!", LogLevel::Info));
    EXPECT_TRUE(manager().IsSaveInProgress()) << "saved at once, not after the pause";
    EXPECT_FALSE(manager().HasPendingChanges());
    t.Frames(3);
    EXPECT_EQ(StoredRecord().diamonds, 20000);

    // Product ids match by exact case. An unknown one is still answered with Complete, but credits
    // nothing.
    t.log().ExpectWarning("Unrecognized product: 20000_DIAMONDS");
    EXPECT_EQ(store->Bought("20000_DIAMONDS"), PurchaseProcessing::Complete);
    EXPECT_EQ(manager().GetDiamonds(), 20000);

    // The store keeps its listener after the shop's scene has gone.
    t->LoadScene("Level 1");
    t.Frames(2);
    EXPECT_EQ(store->Bought("2500_diamonds"), PurchaseProcessing::Complete);
    // 20000 + 2500 = 22500, credited with no shop in the scene.
    EXPECT_EQ(manager().GetDiamonds(), 22500);
}

TEST_F(Store, AFailedConnectionIsTriedAgainByTheNextShop) {
    store->fail = StoreFailure::UnknownGame;
    t.log().ExpectError("IAP Initialization Failed: UnknownGame");
    IAPManager& shop = Shop();
    t.Frames(2);
    EXPECT_EQ(shop.GetProductPrice("2500_diamonds"), "Loading...");
    // Clearing the failure lets the second shop connect while the first is still in the scene.
    store->fail.reset();
    Shop();
    t.Frames(2);
    EXPECT_EQ(store->initializeCalls, 2);
    EXPECT_EQ(Prices(shop)[0], "price") << "the first shop's listener is not the one connected";
    t.log().ExpectError("Purchase failed - Product: 4000_diamonds, Reason: Cancelled, Message: changed my mind");
    // catalogue[1] is the 4000 pack. Its failure is logged with id, reason and message, and the
    // balance stays at 0.
    store->listener->OnPurchaseFailed(
        store->controller->catalogue[1],
        PurchaseFailureDescription{"4000_diamonds", PurchaseFailure::Cancelled, "changed my mind"});
    EXPECT_EQ(manager().GetDiamonds(), 0);
}

}  // namespace
