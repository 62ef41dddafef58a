#pragma once

#include "engine/base/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

class PlayerAiming;

/// On the aim capsule: the rig's aim target follows the capsule, and holds still on a living enemy inside it.
class AimAssist : public Component, public TriggerReceiver {
public:
    Ref<SceneObject> aimTarget;
    Ref<PlayerAiming> playerAiming;
    /// The player's own object.
    Ref<SceneObject> playerMovement;

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool enemyDetected = false;
    int enemyLayer = -1;
    Ref<SceneObject> targetedEnemy;
};
