/*
 * Connects the device's store, keeps the price labels current and turns finished purchases into
 * saved diamonds. A manager wires its buttons on creation; on its first frame it either reuses the
 * connection left by an earlier scene or asks the store for a new one. The answer comes back
 * through Listener, which fills the shared connection. A click only starts a purchase: the
 * diamonds are credited later, in the listener's ProcessPurchase, and perhaps without the manager
 * whose button was clicked. The Packs table decides both which products are registered and what
 * each one credits.
 */
#include "progression/store/IAPManager.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "platform/PlatformServices.h"
#include "progression/save/CloudSaveManager.h"

namespace General::Character {

namespace {

/// The store connection of a device: made once a run by the first manager whose start-up succeeds, and kept
/// across every scene load.
struct StoreConnection {
    std::shared_ptr<StoreController> storeController;
    std::shared_ptr<StoreExtensions> storeExtensionProvider;
};

// Hands out a reference to the one object held by the device, so what the listener writes here is
// what a manager in a later scene reads.
StoreConnection& Connection() { return Device::Current().Extension<StoreConnection>(); }

struct Pack {
    const char* id;
    std::int64_t diamonds;
    const char* granted;
};

// A row added here is registered with the store and credited on purchase, but its button and label
// still have to be wired in OnCreate and UpdatePriceDisplay.
constexpr Pack Packs[] = {
    {IAPManager::DIAMONDS_2500, 2500, "2500 diamonds added!"},
    {IAPManager::DIAMONDS_4000, 4000, "4000 diamonds added!"},
    {IAPManager::DIAMONDS_8000, 8000, "8000 diamonds added!"},
    {IAPManager::DIAMONDS_20000, 20000, "20000 diamonds added!"},
    {IAPManager::DIAMONDS_32000, 32000, "32000 diamonds added!"},
};

}  // namespace

/// What the store calls back. The store keeps it for the whole run, also after the manager that connected
/// it has gone with its scene: crediting needs only the save manager, and the labels are skipped once gone.
class IAPManager::Listener : public StoreListener {
public:
    explicit Listener(IAPManager& manager) : manager_(&manager) {}

    void OnInitialized(std::shared_ptr<StoreController> controller,
                       std::shared_ptr<StoreExtensions> extensions) override {
        Log::Info("IAP Initialized Successfully");
        // Must be stored before the labels are refreshed: GetProductPrice answers "Loading..." for
        // as long as either half is empty.
        Connection() = {std::move(controller), std::move(extensions)};
        if (manager_) manager_->UpdatePriceDisplay();
    }

    // Leaves the connection as it was. If it is still empty, buying stays refused, and the next
    // manager to reach its first frame tries to connect again.
    void OnInitializeFailed(StoreFailure reason) override {
        Log::Error("IAP Initialization Failed: {}", ReasonName(reason));
    }

    void OnInitializeFailed(StoreFailure reason, const std::string& message) override {
        Log::Error("IAP Initialization Failed: {} - {}", ReasonName(reason), message);
    }

    PurchaseProcessing ProcessPurchase(const Product& product) override {
        const std::string& id = product.definition.id;
        Log::Info("Processing purchase: {}", id);
        auto save = CloudSaveManager::Instance();
        if (!save) {
            // Nothing could hold the diamonds: the store keeps the purchase and hands it over again.
            Log::Error("Purchase of {} kept pending: no save manager to credit it", id);
            return PurchaseProcessing::Pending;
        }
        // The id is a std::string, so this compares text and not addresses. For "4000_diamonds"
        // the first row is skipped, the second matches and 4000 diamonds are added.
        for (const Pack& pack : Packs) {
            if (id != pack.id) continue;
            save->AddDiamonds(pack.diamonds);
            // The store finishes the purchase as soon as this returns: the diamonds are saved now, not after
            // the usual pause.
            save->FlushPendingSave();
            Log::Info("{}", pack.granted);
            return PurchaseProcessing::Complete;
        }
        Log::Warning("Unrecognized product: {}", id);
        // Completed although nothing is credited: a pending purchase would be handed over again,
        // and its id would still match no row.
        return PurchaseProcessing::Complete;
    }

    void OnPurchaseFailed(const Product& product, PurchaseFailure reason) override {
        Log::Error("Purchase failed - Product: {}, Reason: {}", product.definition.id, ReasonName(reason));
    }

    void OnPurchaseFailed(const Product& product, const PurchaseFailureDescription& description) override {
        Log::Error("Purchase failed - Product: {}, Reason: {}, Message: {}", product.definition.id,
                   ReasonName(description.reason), description.message);
    }

private:
    Ref<IAPManager> manager_;
};

bool IAPManager::IsInitialized() {
    const StoreConnection& connection = Connection();
    return connection.storeController && connection.storeExtensionProvider;
}

void IAPManager::OnCreate() {
    const std::pair<Ref<Button>&, void (IAPManager::*)()> buttons[] = {
        {buy2500Button, &IAPManager::BuyDiamonds2500},   {buy4000Button, &IAPManager::BuyDiamonds4000},
        {buy8000Button, &IAPManager::BuyDiamonds8000},   {buy20000Button, &IAPManager::BuyDiamonds20000},
        {buy32000Button, &IAPManager::BuyDiamonds32000},
    };
    for (const auto& [button, buy] : buttons) button->onClick.Add(this, buy);  // every buy button is required
}

void IAPManager::OnFirstFrame() {
    // From the second scene on the connection usually exists already, and no OnInitialized call
    // will follow for this manager, so it has to fill its labels itself.
    if (Connection().storeController) {
        UpdatePriceDisplay();
        return;
    }
    InitializePurchasing();
}

void IAPManager::InitializePurchasing() {
    if (IsInitialized()) return;
    PurchaseService* store = PlatformServices::Current().purchases.get();
    if (!store) {
        Log::Info("[IAPManager] No store on this device; nothing is sold");
        return;
    }
    std::vector<ProductDefinition> products;
    for (const Pack& pack : Packs) products.push_back({pack.id, ProductKind::Consumable});
    // Nothing is ready when this line is reached in the flow; the labels get their prices once the
    // store calls OnInitialized on the listener.
    store->Initialize(std::move(products), std::make_shared<Listener>(*this));
}

std::string IAPManager::GetProductPrice(const std::string& productId) const {
    if (!IsInitialized()) return "Loading...";
    const Product* product = Connection().storeController->FindProduct(productId);
    return product ? product->priceText : "N/A";
}

// Runs from the first frame when a connection exists, otherwise from the listener. A label may be
// left unassigned, unlike a buy button.
void IAPManager::UpdatePriceDisplay() {
    const std::pair<const Ref<Label>&, const char*> labels[] = {
        {tmp2500, DIAMONDS_2500},   {tmp4000, DIAMONDS_4000},   {tmp8000, DIAMONDS_8000},
        {tmp20000, DIAMONDS_20000}, {tmp32000, DIAMONDS_32000},
    };
    for (const auto& [label, id] : labels)
        if (label) label->SetText(GetProductPrice(id));
}

void IAPManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        Log::Error("IAP not initialized. Purchase failed.");
        return;
    }
    // The check above has ruled out a null controller, so it can be dereferenced here.
    StoreController& controller = *Connection().storeController;
    const Product* product = controller.FindProduct(productId);
    if (!product || !product->purchasable) {
        Log::Error("Product not found or not available for purchase: {}", productId);
        return;
    }
    Log::Info("Purchasing product: {}", product->definition.id);
    controller.StartPurchase(*product);
}

}  // namespace General::Character
