#pragma once

#include "engine/base/Ref.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/SceneObject.h"

namespace Content::Characters {

/// Shows a glowing ring at the feet of the player's own character, on its own device only, so that among
/// team-mates of the same skin one always knows which one is oneself.
class OwnPlayerMarker : public NetworkedComponent {
public:
    Ref<SceneObject> marker;

protected:
    void OnSpawned() override;
};

}  // namespace Content::Characters
