/*
 * Runs the skin shop on top of the save record. A pressed tile becomes the selection, whose event
 * redraws the buttons; equipping and drawing change the record first, then raise their events so
 * that listeners read the new state, and then save to the cloud. The draw price is computed from
 * the number of owned skins, so it needs no counter of its own. While enabled, the component
 * listens to its own events, which is how an unlock also pays out a token.
 */
#include "progression/skins/SkinsManager.h"

#include <algorithm>
#include <limits>

#include "core/ui/PopupMessageManager.h"
#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Application.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/economy/Saturating.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/save/GameData.h"
#include "progression/skins/Skin.h"

namespace General {

Ref<SkinsManager> SkinsManager::Instance() { return InstanceSlot<SkinsManager>(); }

// --- Life ---

void SkinsManager::OnCreate() {
    // When the claim fails, _registered stays false, and OnDestroy then leaves the instance slot
    // alone.
    if (!ClaimInstance(*this)) return;
    _registered = true;
    // Taken before a draw can replace the picture; ResetWonSkinImage puts this one back.
    if (wonSkinImage) _originalWonSkinSprite = wonSkinImage->sprite;
    if (!buyButton)
        Log::Warning("[SkinsManager] Buy Button is not assigned.");
    else if (!equipButton)
        Log::Warning("[SkinsManager] Equip Button is not assigned.");
    else if (!drawButton)
        Log::Warning("[SkinsManager] Draw Button is not assigned.");
}

void SkinsManager::OnEnable() {
    if (buyButton) buyButton->onClick.Add(this, &SkinsManager::BuySkin);
    if (equipButton) equipButton->onClick.Add(this, &SkinsManager::EquipSkin);
    if (drawButton) drawButton->onClick.Add(this, &SkinsManager::DrawRandomSkin);
    OnSkinSelectionChanged.Add(this, &SkinsManager::UpdateButtons);
    OnSkinUnlocked.Add(this, &SkinsManager::UpdateButtons);
    OnSkinUnlocked.Add(this, &SkinsManager::GrantFreeToken);

    auto save = CloudSaveManager::Instance();
    if (!save) return;
    std::string equipped = save->GetEquippedSkinId();
    // A record with no equipped skin is given the starter, both as owned and as equipped, and is
    // saved at once.
    if (equipped.empty()) {
        equipped = GameData::StarterSkinId;
        save->AddOwnedSkin(equipped);
        save->SetEquippedSkin(equipped);
        save->SaveToCloud();
    }
    for (const Ref<Skin>& tile : skins) {
        if (tile && tile->SkinId() == equipped) {
            ShowOutline(tile.Get());
            // Set directly and not through SetCurrentlySelectedSkin, so no change event is raised;
            // the single UpdateButtons call below does the redraw. If no tile matches, an earlier
            // selection stays, or UpdateButtons falls back to the first tile.
            _currentlySelectedSkin = tile;
            break;
        }
    }
    UpdateButtons();
}

void SkinsManager::OnDisable() {
    if (buyButton) buyButton->onClick.Remove(this, &SkinsManager::BuySkin);
    if (equipButton) equipButton->onClick.Remove(this, &SkinsManager::EquipSkin);
    if (drawButton) drawButton->onClick.Remove(this, &SkinsManager::DrawRandomSkin);
    OnSkinSelectionChanged.Remove(this, &SkinsManager::UpdateButtons);
    OnSkinUnlocked.Remove(this, &SkinsManager::UpdateButtons);
    OnSkinUnlocked.Remove(this, &SkinsManager::GrantFreeToken);
}

void SkinsManager::OnDestroy() {
    auto& instance = InstanceSlot<SkinsManager>();
    if (_registered && instance == this) instance = nullptr;
}

// --- Selection ---

void SkinsManager::SetCurrentlySelectedSkin(Skin* skin) {
    // Choosing the same tile again raises no event, so listeners run only on a real change.
    if (_currentlySelectedSkin.Get() == skin) return;
    _currentlySelectedSkin = skin;
    OnSkinSelectionChanged.Raise();
}

void SkinsManager::ShowOutline(Skin* skin) {
    for (const Ref<Skin>& tile : skins)
        if (tile && tile->OutlineImage()) tile->OutlineImage()->SetEnabled(tile.Get() == skin);
}

void SkinsManager::UpdateButtons() {
    auto save = CloudSaveManager::Instance();
    if (!save) return;
    // With nothing selected, the first tile is selected, given to the player and equipped. The
    // skin has to be owned before EquipSkin, which refuses one that is not. EquipSkin calls back
    // into this method, but the selection is set by then, so the nested call skips this branch.
    if (!_currentlySelectedSkin) {
        Log::Warning("[SkinsManager] No skin is currently selected. Selecting first skin.");
        if (skins.empty() || !skins.front()) {
            Log::Error("[SkinsManager] No skins available to select!");
            return;
        }
        _currentlySelectedSkin = skins.front();
        save->AddOwnedSkin(_currentlySelectedSkin->SkinId());
        EquipSkin();
        ShowOutline(_currentlySelectedSkin.Get());
    }
    const std::string& id = _currentlySelectedSkin->SkinId();
    const bool owned = save->IsSkinOwned(id);
    // Ownership decides which button shows: buy for a skin not owned yet, equip for an owned one.
    // The price follows the buy button.
    if (buyButton) buyButton->Object().SetActive(!owned);
    if (equipButton) equipButton->Object().SetActive(owned);
    if (drawPriceText) {
        drawPriceText->SetEnabled(!owned);
        if (!owned) drawPriceText->SetText(save->FormatMoney(CurrentDrawPrice()));
    }
    if (equipButton) {
        const bool equipped = save->GetEquippedSkinId() == id;
        equipButton->SetInteractable(!equipped);
        if (Label* label = equipButton->GetComponentInChildren<Label>(true))
            label->SetText(equipped ? "Equipped" : "Equip");
    }
}

// --- Equip ---

void SkinsManager::EquipSkin() {
    auto save = CloudSaveManager::Instance();
    if (!_currentlySelectedSkin || !save) return;
    // A copy, so the id stays the same through the event handlers and the log line, whatever
    // happens to the selection.
    const std::string id = _currentlySelectedSkin->SkinId();
    if (id.empty()) {
        Log::Warning("[SkinsManager] Skin ID is null, cannot equip.");
        return;
    }
    if (!save->IsSkinOwned(id)) {
        Log::Warning("[SkinsManager] Skin not owned, cannot equip.");
        return;
    }
    // The record changes before the redraw and the event, because the buttons and the tiles' marks
    // read the equipped id from it.
    save->SetEquippedSkin(id);
    UpdateButtons();
    OnSkinEquipped.Raise();
    save->SaveToCloud();
    Log::Info("[SkinsManager] Equipped skin: {}", id);
}

// --- Draw ---

std::int32_t SkinsManager::TierBasePrice(std::size_t tier) {
    // The first two tiers have fixed prices and growth starts at the third: tier 0 is 18000, tier
    // 1 is 48000, tier 2 is 48000 * 2.67 = 128160, and tier 3 is 342187 after the fraction is
    // dropped. The loop also stops once the price is at its ceiling, so a huge tier number costs
    // no extra turns.
    if (tier == 0) return FirstTierBasePrice;
    std::int32_t base = SecondTierBasePrice;
    // Each later tier grows from the one before in single precision; once at the largest amount it stays there.
    for (std::size_t t = 2; t <= tier && base < std::numeric_limits<std::int32_t>::max(); ++t)
        base = Saturating::Truncate<std::int32_t>(static_cast<float>(base) * TierGrowth);
    return base;
}

std::int32_t SkinsManager::DrawPriceFor(std::size_t ownedCount) {
    // The first owned skin does not count as a paid draw. With 1 skin owned the price is 18000.
    // With 6 owned, 5 are paid, which is tier 1 at position 2: 48000 plus two steps of 4800 makes
    // 57600. With 0 owned the guard keeps the unsigned subtraction from wrapping.
    const std::size_t paid = ownedCount > 0 ? ownedCount - 1 : 0;
    const std::int32_t base = TierBasePrice(paid / DrawsPerTier);
    const float step = static_cast<float>(paid % DrawsPerTier) * StepWithinTier * static_cast<float>(base);
    return Saturating::Add(base, Saturating::Truncate<std::int32_t>(step));
}

std::int32_t SkinsManager::CurrentDrawPrice() const {
    auto save = CloudSaveManager::Instance();
    // Without a save manager the count is 0, which gives the same price as owning one skin.
    const std::size_t owned = save ? save->GetCurrentGameData().ownedSkinIds.size() : 0;
    const std::size_t paid = owned > 0 ? owned - 1 : 0;
    const std::int32_t price = DrawPriceFor(owned);
    Log::Info(
        "[SkinsManager] Draw Price Calculation - Owned: {}, Paid Draws: {}, Tier: {}, Position: {}, Base: {}, Final: "
        "{}",
        owned, paid, paid / DrawsPerTier, paid % DrawsPerTier, TierBasePrice(paid / DrawsPerTier), price);
    return price;
}

void SkinsManager::BuySkin() {
    // Spends nothing, despite the name: it opens the draw panel and hides the preview's stand. The
    // payment is made in DrawRandomSkin.
    if (drawRandomSkinUI) drawRandomSkinUI->SetActive(true);
    if (previewMeshRenderer)
        if (SceneObject* stand = previewMeshRenderer->Object().Parent()) stand->SetActive(false);
}

void SkinsManager::DrawRandomSkin() {
    auto save = CloudSaveManager::Instance();
    if (!save) return;
    const std::int32_t price = CurrentDrawPrice();
    if (!save->HasEnoughMoney(price)) {
        if (auto toasts = UI::PopupMessageManager::Instance()) toasts->ShowPopupMessage("Not enough money for draw!");
        Log::Warning("[SkinsManager] Not enough money for draw! Need: {}, Have: {}", price, save->GetMoney());
        return;
    }
    // Candidates come from the grid's tiles, so a skin without a tile cannot be drawn. They are
    // gathered before the payment, so a player who owns everything on the grid is not charged.
    std::vector<Skin*> candidates;
    for (const Ref<Skin>& tile : skins)
        if (tile && !save->IsSkinOwned(tile->SkinId())) candidates.push_back(tile.Get());
    if (candidates.empty()) {
        Log::Warning("[SkinsManager] No unowned skins available to draw!");
        return;
    }
    if (!save->SpendMoney(price)) {
        Log::Error("[SkinsManager] Failed to spend money for draw!");
        return;
    }
    // The candidates are not empty here, so the range has at least one index to pick from.
    Skin& won = *candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    const std::string id = won.SkinId();
    save->AddOwnedSkin(id);
    if (wonSkinImage) {
        // A tile without a picture clears the panel's image, so the previous prize is not left
        // showing.
        wonSkinImage->sprite = won.SkinImage() ? won.SkinImage()->sprite : nullptr;
        Log::Info("[SkinsManager] Won skin image updated for: {}", id);
        AnimateWonSkinImage();
    }
    // Raised after the skin is in the record, since the tiles and buttons read ownership from
    // there, and before the save, so that the token added by GrantFreeToken is part of what is
    // saved.
    OnSkinUnlocked.Raise();
    save->SaveToCloud();
    Log::Info("[SkinsManager] Drew skin: {} for {} coins. Remaining balance: {}", id, price, save->GetMoney());
}

// Runs as a handler of OnSkinUnlocked, so it is connected only between OnEnable and OnDisable.
void SkinsManager::GrantFreeToken() {
    if (auto save = CloudSaveManager::Instance()) save->AddUpgradeTokens(1);
}

void SkinsManager::AnimateWonSkinImage() {
    // The scale is animated on the picture's parent, so whatever else sits in that frame grows
    // with it. It goes from nothing to full size in 0.2 seconds, and the OutBack ease overshoots a
    // little before it settles. The caller has already checked that wonSkinImage is set.
    SceneObject* frame = wonSkinImage->Object().Parent();
    if (!frame) return;
    frame->SetLocalScale(Math::Zero);
    Tween::To(
        frame, [frame] { return frame->LocalScale(); }, [frame](Vector3 scale) { frame->SetLocalScale(scale); },
        Math::One, 0.2f)
        .SetEase(Ease::OutBack);
    Log::Info("[SkinsManager] Won skin image bounce animation started");
}

void SkinsManager::ResetWonSkinImage() {
    if (!wonSkinImage || !_originalWonSkinSprite) {
        Log::Warning("[SkinsManager] Cannot reset won skin image - wonSkinImage or original sprite is null");
        return;
    }
    wonSkinImage->sprite = _originalWonSkinSprite;
    wonSkinImage->Object().SetLocalScale(Math::One);
    Log::Info("[SkinsManager] Won skin image reset to original");
}

}  // namespace General
