#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "platform/Purchases.h"

/// A store of our own for a device without one. Its catalogue is fixed at construction; a purchase opens a
/// sheet that names the product and its price, says plainly that no money is charged, and buys or cancels.
class LocalStore : public PurchaseService {
public:
    explicit LocalStore(std::vector<Product> catalogue);
    ~LocalStore() override;

    void Initialize(std::vector<ProductDefinition> products, std::shared_ptr<StoreListener> listener) override;

private:
    class Controller;
    std::vector<Product> catalogue_;
    std::shared_ptr<Controller> controller_;
    std::shared_ptr<StoreListener> listener_;
    Tracked life_;
};

/// The confirm-or-cancel sheet of one purchase; it ends with its choice.
class PurchaseSheet : public Component {
public:
    std::function<void(bool bought)> chosen;

    void Choose(bool bought);

protected:
    void OnDestroy() override;

private:
    bool done_ = false;
};
