#pragma once

#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Component.h"

class EnemyMovement;
class EnemyType;
class HealthSystem;

/// Drives an enemy's animator from its walking speed and death; a bomber spreads its arms near the player.
class EnemyAnimator : public Component {
public:
    Ref<EnemyType> enemyType;
    Ref<EnemyMovement> enemyMovement;
    Ref<HealthSystem> healthSystem;
    Ref<NavigationAgent> agent;
    Ref<Animator> animator;
    /// The rotation a dead enemy is held at: the one it died with.
    Quaternion TargetRotation{0, 0, 0, 0};

    /// The end of the death animation: removes the enemy's top object.
    void SelfDestruct();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void OnAnimationEvent(const AnimationEvent& event);
    void BomberArms();

    int moveValue_ = 0;
    int isDead_ = 0;
    int animationSpeed_ = 0;
    bool heldAtDeath_ = false;
};
