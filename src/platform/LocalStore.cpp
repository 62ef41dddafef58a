/*
 * Sells a fixed catalogue through an on-screen sheet. Initialize posts a step that matches the
 * wanted products against the catalogue and hands the listener a Controller. StartPurchase on that
 * controller instantiates the sheet, a button calls PurchaseSheet::Choose, and the choice travels
 * through `chosen` to the listener as ProcessPurchase or OnPurchaseFailed. The store owns both
 * listener and controller; the controller points only weakly at the listener, as the two could
 * otherwise keep each other alive.
 */
#include "platform/LocalStore.h"

#include "engine/scene/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "platform/LocalScreens.h"

namespace {

using namespace LocalScreens;

// Places a button at the bottom centre of its parent, shifted by `position`. With offsets of -210
// and 210 and a width of 380, the sheet's two buttons leave a gap of 40 between them.
Button& SheetButton(SceneObject& parent, std::string name, std::string text, Vector2 position, Color color) {
    SceneObject& object = Area(parent, std::move(name), {0.5f, 0}, {380, 100}, position).Object();
    auto& face = object.AddComponent<Image>();
    face.color = color;
    face.cornerRadius = 50;
    Words(object, std::move(text), 40, Bright, 12);
    auto& button = object.AddComponent<Button>();
    button.targetGraphic = &face;
    return button;
}

/// A dimmed screen with the sheet rising from the bottom edge.
Template SheetTemplate(const Product& product, std::function<void(bool)> chosen) {
    // Plain strings are copied out, so the template does not depend on the product reference
    // living on. A product without a title shows its id.
    const std::string title = product.title.empty() ? product.definition.id : product.title;
    const std::string price = product.priceText;
    return Template("Purchase Sheet", [title, price, chosen](SceneObject& root) {
        root.AddComponent<RectTransform>().Stretch();
        // Below the 1000 of the advert card, which therefore covers an open sheet.
        root.AddComponent<Canvas>().sortOrder = 900;
        root.AddComponent<Image>().color = Color::Rgb(0x05070c, 0.72f);  // takes every pointer
        auto& sheet = root.AddComponent<PurchaseSheet>();
        sheet.chosen = chosen;

        SceneObject& panel = Area(root, "Sheet", {0.5f, 0}, {1000, 560}, {0, 30}).Object();
        auto& face = panel.AddComponent<Image>();
        face.color = Card;
        face.cornerRadius = 36;
        Words(Area(panel, "Title", {0.5f, 1}, {940, 80}, {0, -40}).Object(), "CONFIRM PURCHASE", 48, Warm, 12);
        Words(Area(panel, "Product", {0.5f, 1}, {940, 70}, {0, -130}).Object(), title + "  -  " + price, 42, Bright,
              12);
        Words(Area(panel, "Notice", {0.5f, 1}, {940, 110}, {0, -215}).Object(),
              "This is a test store: no money is charged.", 36, Cool, 12);
        Ref<PurchaseSheet> sheetRef = &sheet;
        SheetButton(panel, "Cancel", "CANCEL", {-210, 50}, Quiet).onClick.Add(&sheet, [sheetRef] {
            if (sheetRef) sheetRef->Choose(false);
        });
        SheetButton(panel, "Buy", "BUY", {210, 50}, Warm).onClick.Add(&sheet, [sheetRef] {
            if (sheetRef) sheetRef->Choose(true);
        });
    });
}

}  // namespace

class LocalStore::Controller : public StoreController {
public:
    std::vector<Product> products;
    std::weak_ptr<StoreListener> listener;  ///< the store keeps it; a listener may keep the controller

    // The pointer leads into `products`, so it holds only while the controller lives and that
    // vector is unchanged.
    const Product* FindProduct(std::string_view id) const override {
        for (const Product& product : products)
            if (product.definition.id == id) return &product;
        return nullptr;
    }

    void StartPurchase(const Product& product) override {
        // The player answers after this call has returned, so the callback carries its own copy of
        // the product.
        Product bought = product;
        auto life = life_.Anchor();
        Application& app = Application::Current();
        SceneObject& sheet = app.Instantiate(SheetTemplate(product, [this, life, bought](bool confirmed) {
            auto heard = listener.lock();
            if (!life->target || !heard) return;
            if (confirmed) {
                heard->ProcessPurchase(bought);
            } else {
                heard->OnPurchaseFailed(bought,
                                        PurchaseFailureDescription{bought.definition.id, PurchaseFailure::Cancelled,
                                                                   "The player cancelled the purchase"});
            }
        }));
        app.KeepAcrossLoads(sheet);
    }

private:
    Tracked life_;
};

LocalStore::LocalStore(std::vector<Product> catalogue) : catalogue_(std::move(catalogue)) {}

LocalStore::~LocalStore() = default;

void LocalStore::Initialize(std::vector<ProductDefinition> products, std::shared_ptr<StoreListener> listener) {
    listener_ = listener;  // kept for the whole run, as a store keeps its listener
    Application::Current().Post(life_, [this, products = std::move(products), listener] {
        auto controller = std::make_shared<Controller>();
        controller->listener = listener;
        // The list follows the order of the request but takes price and title from the catalogue.
        // An id that the catalogue lacks is dropped without a word, and one asked for twice is
        // listed twice; initialising fails only when nothing matches.
        for (const ProductDefinition& wanted : products)
            for (const Product& offered : catalogue_)
                if (offered.definition.id == wanted.id) controller->products.push_back(offered);
        if (controller->products.empty()) {
            listener->OnInitializeFailed(StoreFailure::NothingForSale, "The store sells none of these products");
            return;
        }
        controller_ = controller;
        listener->OnInitialized(controller, std::make_shared<StoreExtensions>());
    });
}

// `done_` is set first, so neither a second click nor the OnDestroy that follows Destroy can
// report again.
void PurchaseSheet::Choose(bool bought) {
    if (done_) return;
    done_ = true;
    Destroy(Object());
    if (chosen) chosen(bought);
}

void PurchaseSheet::OnDestroy() {
    if (done_) return;  // taken down from outside: that is a cancel
    done_ = true;
    if (chosen) chosen(false);
}
