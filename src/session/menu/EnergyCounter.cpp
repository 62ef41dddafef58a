/*
 * Shows the energy held in the save manager and opens the free-energy panel. The count is redrawn
 * by events, while the hint is polled every frame because its countdown runs continuously. The add
 * button and the network interface's refusal both end in OpenFreeEnergyPopup, which decides
 * whether the panel is needed.
 */
#include "session/menu/EnergyCounter.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "progression/save/CloudSaveManager.h"
#include "session/network/NetworkUI.h"

namespace General {

void EnergyCounter::OnFirstFrame() {
    if (!addEnergyButton)
        Log::Error("[EnergyCounter] Add Energy Button reference is missing.");
    else
        addEnergyButton->onClick.Add(this, &EnergyCounter::OpenFreeEnergyPopup);
    if (!networkUI)
        Log::Error("[EnergyCounter] NetworkUI reference is missing.");
    else
        networkUI->OnEnergyInsufficient.Add(this, &EnergyCounter::OpenFreeEnergyPopup);
    // Draws what is known now; the subscriptions below redraw it when the cloud record loads or
    // the energy changes.
    Refresh();
    if (auto save = CloudSaveManager::Instance()) {
        save->OnCloudLoaded.Add(this, &EnergyCounter::Refresh);
        save->OnEnergyChanged.Add(this, &EnergyCounter::ShowEnergy);
    }
}

void EnergyCounter::Refresh() {
    if (auto save = CloudSaveManager::Instance()) ShowEnergy(save->GetCurrentEnergy());
}

// The amount comes from the caller but the maximum from the manager, so without a manager the
// label keeps its old text.
void EnergyCounter::ShowEnergy(std::int32_t energy) {
    auto save = CloudSaveManager::Instance();
    if (save && energyText) energyText->SetText(fmt::format("{} / {}", energy, save->GetMaxEnergy()));
}

void EnergyCounter::OnFrame() {
    auto save = CloudSaveManager::Instance();
    if (!save || !hintText) return;
    // Energy above the maximum counts as full too, and no countdown is shown for it.
    if (save->GetCurrentEnergy() >= save->GetMaxEnergy()) {
        hintText->SetText("Energy Full!");
        return;
    }
    const float t = save->GetTimeUntilNextEnergy();
    // Both parts are rounded down: 125.7 seconds gives 2 minutes and a remainder of 5.7, shown as
    // "02:05".
    hintText->SetText(fmt::format("Next energy in {:02}:{:02}", static_cast<int>(std::floor(t / 60)),
                                  static_cast<int>(std::floor(std::fmod(t, 60.0f)))));
}

void EnergyCounter::OpenFreeEnergyPopup() {
    auto save = CloudSaveManager::Instance();
    // Without a save manager fullness cannot be judged, and the panel is opened anyway.
    if (save && save->GetCurrentEnergy() >= save->GetMaxEnergy()) {
        Log::Info("[EnergyCounter] Energy is already full. No need to show free energy popup.");
        return;
    }
    if (addEnergyPopup)
        addEnergyPopup->SetActive(true);
    else
        Log::Warning("[EnergyCounter] Free Energy Popup reference is missing.");
}

}  // namespace General
