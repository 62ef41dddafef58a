/*
 * Keeps a label equal to one balance: the first frame shows the current value, then the save
 * manager's events drive every later update. Without a save manager at that moment the counter
 * never subscribes.
 */
#include "progression/wallet/BalanceCounters.h"

#include "engine/ui/Graphic.h"
#include "progression/save/CloudSaveManager.h"

namespace General {

void BalanceCounter::OnFirstFrame() {
    auto save = CloudSaveManager::Instance();
    if (!save) return;
    // Shown before subscribing, because the event reports later changes and not the value already
    // held.
    Refresh();
    ((*save).*balance_.changed).Add(this, &BalanceCounter::Show);  // ends with this component
    if (balance_.followsLoads) save->OnCloudLoaded.Add(this, &BalanceCounter::Refresh);
}

void BalanceCounter::Refresh() {
    if (auto save = CloudSaveManager::Instance()) Show(((*save).*balance_.current)());
}

void BalanceCounter::Show(std::int64_t balance) {
    auto save = CloudSaveManager::Instance();
    if (save && Target()) Target()->SetText(save->FormatMoney(balance));
}

// The three constructors differ only in which getter and event they bind.
MoneyCounter::MoneyCounter() : BalanceCounter({&CloudSaveManager::GetMoney, &CloudSaveManager::OnMoneyChanged, true}) {}

DiamondsCounter::DiamondsCounter()
    : BalanceCounter({&CloudSaveManager::GetDiamonds, &CloudSaveManager::OnDiamondsChanged, true}) {}

UpgradeTokenCounter::UpgradeTokenCounter()
    : BalanceCounter({&CloudSaveManager::GetUpgradeTokens, &CloudSaveManager::OnUpgradeTokensChanged, false}) {}

}  // namespace General
