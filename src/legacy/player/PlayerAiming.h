#pragma once

#include "core/input/InputManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class PlayerMovement;
class SpawnProjectile;

/// Twin-stick aiming: the aim stick points the aim capsule around the body, the arm rig rises toward it, and
/// the pistol fires once the rig is up.
class PlayerAiming : public Component {
public:
    Ref<AimConstraint> arm;
    Ref<AimConstraint> foreArm;
    Ref<AimConstraint> handAim;
    Ref<SceneObject> characterSpine2;
    Ref<SceneObject> aimAssist;
    Ref<SpawnProjectile> spawnProjectile;

    bool isAiming = false;
    Ref<SceneObject> playerTransform;
    Vector3 direction{0, 0, 0};

    /// Turns the aim stick into a view-relative direction and places the aim capsule along it.
    void SetAimTarget();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void RigStep();

    Ref<Services::InputManager> inputManager;
    Ref<Animator> playerController;
    Ref<PlayerMovement> playerMovement;
    Ref<Rig> rig;
    float previousSpineRotation = 0;
};
