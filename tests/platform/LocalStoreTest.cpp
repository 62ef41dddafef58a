/*
 * Follows a purchase from connecting to the store, through the sheet where the player confirms or
 * cancels, to the notice the listener gets. Journal records the notices as short strings, so the
 * tests can compare their order as well as their content. A frame is run after each request or
 * click before its outcome is checked.
 */
#include "platform/LocalStore.h"

#include <gtest/gtest.h>

#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "support/TestApp.h"

namespace {

/// Writes down what the store tells it.
class Journal : public StoreListener {
public:
    std::vector<std::string> heard;
    std::shared_ptr<StoreController> controller;

    void OnInitialized(std::shared_ptr<StoreController> c, std::shared_ptr<StoreExtensions>) override {
        // Kept because purchases are started through this controller, which is handed over only on
        // success.
        controller = std::move(c);
        heard.push_back("connected");
    }
    void OnInitializeFailed(StoreFailure reason) override { heard.push_back(std::string(ReasonName(reason))); }
    // Both overloads write the same entry, so the recorded text does not depend on which one the
    // store calls. The two purchase failure overloads work alike.
    void OnInitializeFailed(StoreFailure reason, const std::string&) override {
        heard.push_back(std::string(ReasonName(reason)));
    }
    PurchaseProcessing ProcessPurchase(const Product& product) override {
        heard.push_back("bought " + product.definition.id);
        // Tells the store that the purchase is fully handled.
        return PurchaseProcessing::Complete;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailure reason) override {
        heard.push_back("failed " + product.definition.id + " " + std::string(ReasonName(reason)));
    }
    void OnPurchaseFailed(const Product& product, const PurchaseFailureDescription& d) override {
        heard.push_back("failed " + product.definition.id + " " + std::string(ReasonName(d.reason)));
    }
};

std::vector<std::string> Texts(TestApp& t) {
    std::vector<std::string> texts;
    for (Label* label : t->FindObjectsOfType<Label>()) texts.push_back(label->Text());
    return texts;
}

// Needs an open sheet and an existing button name, since none of the lookups is checked for null.
Button& SheetButton(TestApp& t, const char* name) {
    return *t->FindObjectOfType<PurchaseSheet>()->Object().Find("Sheet")->Find(name)->GetComponent<Button>();
}

TEST(LocalStore, APurchaseIsConfirmedOrCancelledOnASheetThatChargesNothing) {
    TestApp t({{"Menu", [](Scene&) {}}, {"Other", [](Scene&) {}}});
    t.Frame();
    LocalStore store({Product::Consumable("2500_diamonds", "$0.99", "2,500 diamonds")});
    auto journal = std::make_shared<Journal>();
    // Two products are asked for and the store sells one. Connecting still succeeds, and the
    // unsold one is simply not found.
    store.Initialize({{"2500_diamonds"}, {"9_diamonds"}}, journal);
    t.Frame();
    ASSERT_EQ(journal->heard, std::vector<std::string>{"connected"});
    EXPECT_EQ(journal->controller->FindProduct("9_diamonds"), nullptr) << "the store does not sell it";
    // The journal holds the controller, and this pointer is used again for the second purchase
    // below.
    const Product* pack = journal->controller->FindProduct("2500_diamonds");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->priceText, "$0.99");

    journal->controller->StartPurchase(*pack);
    t.Frame();
    const auto shown = Texts(t);
    // The sheet joins title and price into one label, so the whole line is searched for.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "2,500 diamonds  -  $0.99"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "This is a test store: no money is charged."), shown.end());
    // Still just the connected entry, as the sheet is open but no button has been pressed.
    EXPECT_TRUE(journal->heard.size() == 1) << "nothing happens before the player chooses";
    SheetButton(t, "Buy").onClick.Raise();
    t.Frame();
    EXPECT_EQ(t->FindObjectOfType<PurchaseSheet>(), nullptr);

    journal->controller->StartPurchase(*pack);
    t->LoadScene("Other");  // the sheet stays over a change of scene
    t.Frame();
    SheetButton(t, "Cancel").onClick.Raise();
    t.Frame();
    // Cancelling is reported as a failed purchase with its own reason, after the one that went
    // through.
    EXPECT_EQ(journal->heard,
              (std::vector<std::string>{"connected", "bought 2500_diamonds", "failed 2500_diamonds Cancelled"}));

    LocalStore empty({});
    // The same journal listens again, so its last entry is the one that belongs to this store.
    // With nothing on sale the connection fails.
    empty.Initialize({{"2500_diamonds"}}, journal);
    t.Frame();
    EXPECT_EQ(journal->heard.back(), "NothingForSale");
}

}  // namespace
