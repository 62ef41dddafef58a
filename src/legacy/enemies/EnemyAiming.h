#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/Rig.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

class FindClosestPlayer;
class HealthSystem;

/// Raises an enemy's upper-body aim rig toward the nearest player's hit point.
class EnemyAiming : public Component {
public:
    Ref<HealthSystem> healthSystem;
    Ref<FindClosestPlayer> findClosestPlayer;
    std::vector<Ref<AimConstraint>> multiAimConstraints;
    Ref<Animator> animator;
    /// The aim that the enemy's gun asked for last.
    bool IsAiming = false;

    void PerformAim(bool aim);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SelectTarget(SceneObject& player);

    Ref<SceneObject> closestPlayerHitPoint;
    Ref<Rig> rig;
};
