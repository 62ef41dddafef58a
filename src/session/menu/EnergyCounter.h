#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class Button;
class Label;

namespace UI::Network {
class NetworkUI;
}

namespace General {

/// The energy label "12 / 30" with the countdown to the next point regained, and the way into the
/// free-energy panel: its own button, or a host or join refused for lack of energy.
class EnergyCounter : public Component {
public:
    Ref<Label> energyText;
    Ref<Label> hintText;
    Ref<Button> addEnergyButton;
    Ref<SceneObject> addEnergyPopup;
    Ref<UI::Network::NetworkUI> networkUI;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Refresh();
    void ShowEnergy(std::int32_t energy);
    void OpenFreeEnergyPopup();
};

}  // namespace General
