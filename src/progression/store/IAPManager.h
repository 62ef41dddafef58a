#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "platform/Purchases.h"

class Button;
class Label;

namespace General::Character {

/// Sells the five diamond packs through the purchase service: it connects the store once a run, shows each
/// pack's price, starts a purchase when a pack's button is clicked and credits the diamonds of every purchase
/// the store reports, saving at once.
class IAPManager : public Component {
public:
    static constexpr const char* DIAMONDS_2500 = "2500_diamonds";
    static constexpr const char* DIAMONDS_4000 = "4000_diamonds";
    static constexpr const char* DIAMONDS_8000 = "8000_diamonds";
    static constexpr const char* DIAMONDS_20000 = "20000_diamonds";
    static constexpr const char* DIAMONDS_32000 = "32000_diamonds";

    Ref<Button> buy2500Button, buy4000Button, buy8000Button, buy20000Button, buy32000Button;
    Ref<Label> tmp2500, tmp4000, tmp8000, tmp20000, tmp32000;

    void BuyDiamonds2500() { BuyProductID(DIAMONDS_2500); }
    void BuyDiamonds4000() { BuyProductID(DIAMONDS_4000); }
    void BuyDiamonds8000() { BuyProductID(DIAMONDS_8000); }
    void BuyDiamonds20000() { BuyProductID(DIAMONDS_20000); }
    void BuyDiamonds32000() { BuyProductID(DIAMONDS_32000); }

    void BuyProductID(const std::string& productId);
    /// "Loading..." until the store is connected, "N/A" for a product it does not sell, else its price.
    std::string GetProductPrice(const std::string& productId) const;
    void UpdatePriceDisplay();
    void InitializePurchasing();
    /// Both halves of the store connection are held.
    static bool IsInitialized();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    class Listener;
};

}  // namespace General::Character
