/*
 * Drives three upgrade tracks with one set of methods, using a table of member pointers in place
 * of three copies of the code. The first frame wires the buttons, subscribes to the save manager
 * and draws the starting state. After that a click goes through Buy to the save manager, and the
 * screen is redrawn by the manager's events, not by Buy. Both balances and the state of each track
 * decide which buttons can be pressed.
 */
#include "progression/wallet/UpgradeSystem.h"

#include <fmt/format.h>

#include <string>

#include "core/ui/PopupMessageManager.h"
#include "engine/base/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/save/CloudSaveManager.h"

namespace General {

// The order matters: ShowDamageLevel, ShowHealthLevel and ShowSpeedLevel pick their rows by the
// indices 0, 1 and 2.
const UpgradeSystem::Track UpgradeSystem::Tracks[3] = {
    {"Not enough diamonds to upgrade damage!", "Upgrade successful! New damage: {}",
     &CloudSaveManager::CanUpgradeDamage, &CloudSaveManager::UpgradeDamage, &CloudSaveManager::GetDamageMultiplier,
     &CloudSaveManager::GetDamageUpgradeLevel, &UpgradeSystem::damageUpgradeLevelIndicators,
     &UpgradeSystem::upgradeDamageButtonWithTokens, &UpgradeSystem::upgradeDamageButtonWithDiamonds},
    {"Not enough diamonds to upgrade health!", "Upgrade successful! New health: {}",
     &CloudSaveManager::CanUpgradeHealth, &CloudSaveManager::UpgradeHealth, &CloudSaveManager::GetHealthMultiplier,
     &CloudSaveManager::GetHealthUpgradeLevel, &UpgradeSystem::healthUpgradeLevelIndicators,
     &UpgradeSystem::upgradeHealthButtonWithTokens, &UpgradeSystem::upgradeHealthButtonWithDiamonds},
    {"Not enough diamonds to upgrade speed!", "Upgrade successful! New speed: {}", &CloudSaveManager::CanUpgradeSpeed,
     &CloudSaveManager::UpgradeSpeed, &CloudSaveManager::GetSpeedMultiplier, &CloudSaveManager::GetSpeedUpgradeLevel,
     &UpgradeSystem::speedUpgradeLevelIndicators, &UpgradeSystem::upgradeSpeedButtonWithTokens,
     &UpgradeSystem::upgradeSpeedButtonWithDiamonds},
};

void UpgradeSystem::OnFirstFrame() {
    auto save = CloudSaveManager::Instance();
    if (!save) return;
    // The click handlers keep a reference to the track. That holds because Tracks is static and
    // outlives every component; a local copy of the row would not.
    for (const Track& track : Tracks) {
        if (Button* button = (this->*track.withTokens).Get())
            button->onClick.Add(this, [this, &track] { Buy(track, SpendType::UpgradeTokens); });
        if (Button* button = (this->*track.withDiamonds).Get())
            button->onClick.Add(this, [this, &track] { Buy(track, SpendType::Diamonds); });
    }
    save->OnDamageUpgraded.Add(this, &UpgradeSystem::ShowDamageLevel);
    save->OnHealthUpgraded.Add(this, &UpgradeSystem::ShowHealthLevel);
    save->OnSpeedUpgraded.Add(this, &UpgradeSystem::ShowSpeedLevel);
    // Either balance can make an upgrade affordable or not, so a change in one refreshes the
    // buttons of all three tracks.
    save->OnUpgradeTokensChanged.Add(this, &UpgradeSystem::UpdateInteractivityFor);
    save->OnDiamondsChanged.Add(this, &UpgradeSystem::UpdateInteractivityFor);
    for (const Track& track : Tracks) {
        auto price = [](Button* button, std::int32_t cost) {
            if (Label* label = button ? button->GetComponentInChildren<Label>(true) : nullptr)
                label->SetText(std::to_string(cost));
        };
        // One token price and one diamond price apply to all tracks, and they are written once, on
        // the first frame.
        price((this->*track.withTokens).Get(), save->GetUpgradeCostInTokens());
        price((this->*track.withDiamonds).Get(), save->GetUpgradeCostInDiamonds());
    }
    UpdateInteractivity();
    for (const Track& track : Tracks) ShowLevel(track, ((*save).*track.level)());
}

void UpgradeSystem::UpdateInteractivity() {
    auto save = CloudSaveManager::Instance();
    if (!save) return;
    const bool tokens = save->HasEnoughUpgradeTokens(save->GetUpgradeCostInTokens());
    const bool diamonds = save->HasEnoughDiamonds(save->GetUpgradeCostInDiamonds());
    for (const Track& track : Tracks) {
        // A button needs both conditions: the currency must suffice and the track must still
        // accept an upgrade.
        const bool open = ((*save).*track.canUpgrade)();
        if (Button* button = (this->*track.withTokens).Get()) button->SetInteractable(tokens && open);
        if (Button* button = (this->*track.withDiamonds).Get()) button->SetInteractable(diamonds && open);
    }
}

void UpgradeSystem::ShowLevel(const Track& track, std::int32_t level) {
    const auto& marks = this->*track.indicators;
    // Marks with an index below the level are shown: level 2 with five marks shows 0 and 1 and
    // hides 2 to 4. Level 0 hides them all.
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i]) marks[i]->SetActive(static_cast<std::int32_t>(i) < level);
    UpdateInteractivity();
}

void UpgradeSystem::Buy(const Track& track, SpendType spendType) {
    auto save = CloudSaveManager::Instance();
    if (!save) return;
    const bool open = ((*save).*track.canUpgrade)();
    if (spendType == SpendType::Diamonds && !open) {
        if (auto toasts = UI::PopupMessageManager::Instance()) toasts->ShowPopupMessage(track.shortOfDiamonds);
        return;
    }
    // The upgrade is attempted only on an open track, and the line is logged only if it reports
    // success. The multiplier is read afterwards, so the log carries the new value.
    if (open && ((*save).*track.upgrade)(spendType))
        Log::Info("{}", fmt::format(fmt::runtime(track.upgraded), ((*save).*track.multiplier)()));
}

}  // namespace General
