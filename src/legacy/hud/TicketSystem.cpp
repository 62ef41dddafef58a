#include "legacy/hud/TicketSystem.h"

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
    if (!slot) slot = this;
    if (Preferences* store = Store(); store && !store->HasKey(tickets)) store->SetInt(tickets, 1);
}

void TicketSystem::OnFrame() {
    Preferences* store = Store();
    if (store && store->HasKey(tickets) && m_TicketLabel)
        m_TicketLabel->SetText(std::to_string(store->GetInt(tickets)));
}

void TicketSystem::IncreaseTickets(std::int32_t n) {
    if (Preferences* store = Store()) store->SetInt(tickets, store->GetInt(tickets) + n);
}

bool TicketSystem::TryDecreaseTickets() {
    Preferences* store = Store();
    if (store && store->GetInt(tickets) > 0) {
        store->SetInt(tickets, store->GetInt(tickets) - 1);
        return true;
    }
    if (outOfTicketPanel) outOfTicketPanel->SetActive(true);
    return false;
}
