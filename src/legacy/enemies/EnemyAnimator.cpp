/*
 * Each frame turns the agent's velocity into animator parameters and, once the enemy is dead, pins
 * the body's rotation and raises the death flag. The reference speed, the body and the bomber's
 * target come from EnemyMovement, so its first frame has to set the default speed before a moving
 * agent is measured here. Removal does not happen in the frame loop: it waits for the
 * "SelfDestruct" animation event.
 */
#include "legacy/enemies/EnemyAnimator.h"

#include "engine/animation/Rig.h"
#include "engine/base/Device.h"
#include "engine/scene/Application.h"
#include "legacy/enemies/EnemyMovement.h"
#include "legacy/enemies/EnemyType.h"
#include "legacy/player/HealthSystem.h"

void EnemyAnimator::OnCreate() {
    enemyType = GetComponentInParent<EnemyType>();
    enemyMovement = GetComponentInParent<EnemyMovement>();
    healthSystem = GetComponentInParent<HealthSystem>();
    agent = GetComponentInParent<NavigationAgent>();
    animator = GetComponent<Animator>();
    moveValue_ = StringToHash("MoveValue");
    isDead_ = StringToHash("IsDead");
    animationSpeed_ = StringToHash("AnimationSpeed");
    if (animator) animator->OnEvent.Add(this, &EnemyAnimator::OnAnimationEvent);
}

void EnemyAnimator::OnAnimationEvent(const AnimationEvent& event) {
    if (event.name == "SelfDestruct") SelfDestruct();
}

void EnemyAnimator::OnFrame() {
    const float velocity = agent && agent->Enabled() ? Math::Length(agent->Velocity()) : 0;
    const float speed = velocity / enemyMovement->DefaultMoveSpeed();
    if (velocity > 0) {
        animator->SetFloat(moveValue_, speed);
        // Playback never drops below normal rate. With a default speed of 5, a velocity of 2.5
        // gives MoveValue 0.5 at rate 1, while 10 gives 2 for both.
        animator->SetFloat(animationSpeed_, speed > 1 ? speed : 1);
    } else {
        animator->SetFloat(moveValue_, 0);
    }

    if (healthSystem->IsDead()) {
        SceneObject& body = enemyMovement->Object();
        // Captured on the first dead frame only; later frames write the same rotation back,
        // undoing any turn made since.
        if (!heldAtDeath_) {
            TargetRotation = body.Rotation();
            heldAtDeath_ = true;
        }
        body.SetRotation(TargetRotation);
        animator->SetBool(isDead_, true);
    }
    if (enemyType->type == EnemyType::Type::Bomber) BomberArms();
}

void EnemyAnimator::BomberArms() {
    auto* rig = GetComponentInChildren<Rig>();
    if (!rig) return;
    const float dt = Time::DeltaTime();
    SceneObject* target = enemyMovement->TargetPlayer();
    const bool near = target && Math::Distance(target->Position(), Object().Position()) < 4;
    if (animator->LayerCount() > 1) animator->SetLayerWeight(1, near ? 1.0f : 0.0f);
    // The rig eases while the layer weight snaps: at 0.02 s a frame closes a tenth of the gap, and
    // the clamp stops frames over 0.2 s from overshooting.
    rig->SetWeight(Math::Lerp(rig->Weight(), near ? 1.0f : 0.0f, Math::Clamp01(5 * dt)));
}

void EnemyAnimator::SelfDestruct() {
    SceneObject& self = Object();
    SceneObject* top = self.Parent() ? (self.Parent()->Parent() ? self.Parent()->Parent() : self.Parent()) : &self;
    Destroy(*top);
}
