#pragma once

#include <vector>

#include "engine/net/NetworkedObject.h"
#include "engine/physics/Collider.h"

namespace General::Managers {

/// The level's exit zone: once as many player characters stand in it as peers are connected, the host
/// raises the victory, once per level.
class VictoryTrigger : public NetworkedComponent, public TriggerReceiver {
public:
    int PlayersInside() const;

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    std::vector<NetworkedObjectRef> _playersInside;
    bool _victoryTriggered = false;
};

}  // namespace General::Managers
