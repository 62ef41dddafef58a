#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// How a product may be bought: a consumable again and again.
enum class ProductKind { Consumable, Lasting };

struct ProductDefinition {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
};

/// One product of the store's catalogue.
struct Product {
    ProductDefinition definition;
    std::string priceText;  ///< as the store writes it, currency and all
    std::string title;
    bool purchasable = true;

    /// A consumable that can be bought.
    static Product Consumable(std::string id, std::string priceText, std::string title) {
        Product product;
        product.definition.id = std::move(id);
        product.priceText = std::move(priceText);
        product.title = std::move(title);
        return product;
    }
};

enum class StoreFailure { Unavailable, NothingForSale, UnknownGame };
enum class PurchaseFailure { Unavailable, ProductMissing, Cancelled, Declined, Unknown };

std::string_view ReasonName(StoreFailure reason);
std::string_view ReasonName(PurchaseFailure reason);

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailure reason = PurchaseFailure::Unknown;
    std::string message;
};

/// What the listener tells the store about a purchase it was handed: done, or to be handed again later.
enum class PurchaseProcessing { Complete, Pending };

/// The connected store: its catalogue and the purchase.
class StoreController {
public:
    virtual ~StoreController() = default;
    /// The catalogue's product of that id, or none.
    virtual const Product* FindProduct(std::string_view id) const = 0;
    /// Starts buying; the listener hears the outcome later.
    virtual void StartPurchase(const Product& product) = 0;
};

/// The store's platform-specific extras; the game uses none of them.
class StoreExtensions {
public:
    virtual ~StoreExtensions() = default;
};

/// Hears the store. The store keeps its listener for the whole run and calls it on the main thread.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(std::shared_ptr<StoreController> controller,
                               std::shared_ptr<StoreExtensions> extensions) = 0;
    virtual void OnInitializeFailed(StoreFailure reason) = 0;
    virtual void OnInitializeFailed(StoreFailure reason, const std::string& message) = 0;
    virtual PurchaseProcessing ProcessPurchase(const Product& product) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailure reason) = 0;
    virtual void OnPurchaseFailed(const Product& product, const PurchaseFailureDescription& description) = 0;
};

/// The device's purchase service.
class PurchaseService {
public:
    virtual ~PurchaseService() = default;
    /// Connects to the store with these products; the listener hears the result.
    virtual void Initialize(std::vector<ProductDefinition> products, std::shared_ptr<StoreListener> listener) = 0;
};
