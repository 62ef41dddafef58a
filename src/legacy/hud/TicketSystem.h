#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

/// The ticket counter, kept in the device's preferences under "Tickets".
class TicketSystem : public Component {
public:
    static constexpr const char* tickets = "Tickets";

    Ref<Label> m_TicketLabel;
    Ref<SceneObject> outOfTicketPanel;

    /// The first ticket counter created in this device.
    static Ref<TicketSystem> instance();

    void IncreaseTickets(std::int32_t n);
    /// Takes one ticket when any is left; otherwise shows the out-of-tickets panel.
    bool TryDecreaseTickets();

protected:
    void OnCreate() override;
    void OnFrame() override;
};
