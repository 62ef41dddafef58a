/*
 * Counts tickets directly in the platform's preferences, with no copy held in memory, so the
 * label, refreshed each frame, follows every change. The store may be absent; each method checks
 * for it first.
 */
#include "legacy/hud/TicketSystem.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/Instance.h"
#include "engine/scene/SceneObject.h"
#include "platform/PlatformServices.h"

namespace {
Preferences* Store() { return PlatformServices::Current().preferences.get(); }
}  // namespace

Ref<TicketSystem> TicketSystem::instance() { return InstanceSlot<TicketSystem>(); }

void TicketSystem::OnCreate() {
    auto& slot = InstanceSlot<TicketSystem>();
    // The first counter takes the slot, and later ones leave it alone while it is filled.
    if (!slot) slot = this;
    // Grants one ticket only when the key is missing, so a stored count of 0 is not topped up on
    // the next start.
    if (Preferences* store = Store(); store && !store->HasKey(tickets)) store->SetInt(tickets, 1);
}

void TicketSystem::OnFrame() {
    Preferences* store = Store();
    if (store && store->HasKey(tickets) && m_TicketLabel)
        m_TicketLabel->SetText(std::to_string(store->GetInt(tickets)));
}

void TicketSystem::IncreaseTickets(std::int32_t n) {
    Preferences* store = Store();
    if (!store) return;
    // Held to the stored number's range: a count near its end does not wrap round.
    const std::int64_t sum = std::int64_t{store->GetInt(tickets)} + n;
    store->SetInt(tickets, static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                                     std::numeric_limits<int>::max())));
}

bool TicketSystem::TryDecreaseTickets() {
    Preferences* store = Store();
    // Without a store this counts as having no tickets: the panel shows and the result is false.
    if (store && store->GetInt(tickets) > 0) {
        store->SetInt(tickets, store->GetInt(tickets) - 1);
        return true;
    }
    if (outOfTicketPanel) outOfTicketPanel->SetActive(true);
    return false;
}
