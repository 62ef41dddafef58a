/*
 * Two panels that sell something for diamonds through the save manager. Each wires its button once
 * on creation; a click checks the balance, spends, credits the goods and then closes the panel. A
 * shortage only shows a message and leaves the panel open, so the player can try again.
 */
#include "progression/wallet/Offers.h"

#include <string>

#include "core/ui/PopupMessageManager.h"
#include "engine/base/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/economy/Saturating.h"
#include "progression/save/CloudSaveManager.h"

namespace General {

namespace {

void Toast(const std::string& text) {
    if (auto toasts = UI::PopupMessageManager::Instance()) toasts->ShowPopupMessage(text);
}

/// Writes the price on the button's first label and has its clicks run `pay`.
template <class Offer>
void PriceButton(Button* button, std::int64_t price, Offer* offer, void (Offer::*pay)()) {
    if (!button) return;
    if (auto* label = button->GetComponentInChildren<Label>(true)) label->SetText(std::to_string(price));
    button->onClick.Add(offer, pay);
}

}  // namespace

void EnergyOffer::OnCreate() {
    PriceButton(claimEnergyWithDiamond.Get(), CloudSaveManager::RefillEnergyCostInDiamonds, this, &EnergyOffer::Refill);
}

void EnergyOffer::Refill() {
    auto save = CloudSaveManager::Instance();
    if (!save) return;
    const std::int64_t price = save->GetRefillEnergyCostInDiamonds();
    // With energy already full there is nothing to sell: the diamonds stay where they are.
    if (save->GetCurrentEnergy() >= save->GetMaxEnergy()) {
        Toast("Energy Full!");
        Object().SetActive(false);
        return;
    }
    // Checked before anything is spent or added, so a refusal changes neither balance.
    if (!save->HasEnoughDiamonds(price)) {
        Toast("Not enough diamonds!");
        return;
    }
    save->SpendDiamonds(price);
    // Adds only the missing part: with 12 of 30 energy left it adds 18.
    save->AddEnergy(save->GetMaxEnergy() - save->GetCurrentEnergy());
    Object().SetActive(false);
}

void BonusCoinOffer::OnCreate() {
    if (!earnedCoinsText) Log::Error("[BonusCoinOffer] earnedCoinsText is not assigned!");
    PriceButton(claimBonusWithDiamond.Get(), CloudSaveManager::BonusCoinsCostInDiamonds, this, &BonusCoinOffer::Claim);
}

// Runs at each showing and not just once, so the label carries the earnings of the session that
// has just ended.
void BonusCoinOffer::OnEnable() {
    auto save = CloudSaveManager::Instance();
    if (!save) {
        Log::Error("[BonusCoinOffer] CloudSaveManager.Instance is null!");
        return;
    }
    if (earnedCoinsText) earnedCoinsText->SetText("+" + save->FormatMoney(save->GetSessionEarnings()));
}

void BonusCoinOffer::Claim() {
    auto save = CloudSaveManager::Instance();
    if (!save) return;
    const std::int64_t price = save->GetBonusCoinsCostInDiamonds();
    if (!save->HasEnoughDiamonds(price)) {
        Toast("Not enough diamonds!");
        return;
    }
    save->SpendDiamonds(price);
    // These coins come on top of the earnings already credited: a session that earned 500 adds
    // another 1500.
    save->AddMoneyToBalance(Saturating::Multiply<std::int64_t>(save->GetSessionEarnings(), 3));
    Object().SetActive(false);
}

}  // namespace General
