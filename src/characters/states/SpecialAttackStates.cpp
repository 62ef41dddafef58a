/*
 * Runs two special attacks that are timed by their animation clip, and the state of a dead
 * character. Both attacks share the helpers below: entry stores the aim target's local position
 * and triggers the start, OnUpdate reads the time left in the clip, and PlayerStateSwitcher leaves
 * once that time is down to a margin. OnExit triggers the end and puts the aim target back. The
 * spinning jump also runs the attack strategy in its late update. DeadState does its work on
 * entry, and its other methods are empty.
 */
#include "characters/states/SpecialAttackStates.h"

#include <limits>
#include <memory>

#include "characters/hub/CharacterAnimator.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/strategies/AttackStrategy.h"
#include "engine/render/Effects.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace Character::States {

namespace {

// Stands for a clip time that has not been read yet. It exceeds every margin, so a switcher that
// runs before the first OnUpdate cannot end the attack.
constexpr float Infinite = std::numeric_limits<float>::infinity();

// The position is stored in local space and must be written back the same way, so that movement of
// the parent during the attack does not matter. Without an aim target the stored value stays as it
// was.
void BeginSpecialAttack(CharacterBasic& character, Vector3& originalAimTarget) {
    if (SceneObject* aimTarget = character.aimTarget.Get()) originalAimTarget = aimTarget->LocalPosition();
    character.SetRigWeight(0);
    character.TriggerSpecialAttackStart();
}

// Without an animator the answer is 0, which lies within both margins used here, so the attack
// ends at the next check instead of lasting for ever.
float RemainingClipTime(CharacterBasic& character) {
    CharacterAnimator* animator = character.CharacterAnimator();
    return animator ? animator->GetRemainingAnimationTime(0) : 0;
}

/// Once the clip is nearly done: idle with the stick at rest, otherwise run on.
void EndWhenClipNearlyDone(CharacterBasic& character, float remaining, float margin, Character::CharacterType type) {
    // The margin itself counts as done: with a margin of 0.3, a clip with 0.31 s left goes on and
    // one with 0.3 s left ends.
    if (remaining > margin) return;
    if (BaseState::NoMovementInput())
        character.SetState(std::make_shared<IdleState>(type));
    else
        character.SetState(std::make_shared<RunState>(type));
}

}  // namespace

// --- SpinningJumpSpecialAttackState ---

void SpinningJumpSpecialAttackState::OnEnter(CharacterBasic& character, CharacterAbilityPoints*) {
    StateTime = 0;
    _currentAnimationRemainingTime = Infinite;
    BeginSpecialAttack(character, _originalAimTargetPosition);
}

void SpinningJumpSpecialAttackState::OnUpdate(CharacterBasic& character, CharacterAbilityPoints*) {
    // Kept in a field because PlayerStateSwitcher decides on it; the switcher does not ask the
    // animator itself.
    _currentAnimationRemainingTime = RemainingClipTime(character);
}

void SpinningJumpSpecialAttackState::OnLateUpdate(CharacterBasic& character, float) {
    // A character without an attack strategy still plays the attack through, but nothing is fired
    // from here.
    if (auto* attack = character.AttackStrategy())
        attack->Attack(character, character.AimStrategy(), character.weaponSelector.Get(),
                       character.projectileSpawner.Get());
}

void SpinningJumpSpecialAttackState::OnExit(CharacterBasic& character) {
    character.TriggerSpecialAttackEnd();
    // The restore belongs to the exit, not to the end of the clip, so an attack cut short by
    // another state also puts the aim target back.
    if (SceneObject* aimTarget = character.aimTarget.Get()) ResetAimTarget(*aimTarget, _originalAimTargetPosition);
}

void SpinningJumpSpecialAttackState::PlayerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    // The small margin lets the spin play almost to its end: at 0.06 s left it continues, at 0.05
    // s it leaves.
    EndWhenClipNearlyDone(character, _currentAnimationRemainingTime, 0.05f, CharacterType());
}

void SpinningJumpSpecialAttackState::WalkerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

void SpinningJumpSpecialAttackState::RunnerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

void SpinningJumpSpecialAttackState::ResetAimTarget(SceneObject& aimTarget, Vector3 localPosition) {
    aimTarget.SetLocalPosition(localPosition);
}

// --- BackSlideSpecialAttackState ---

void BackSlideSpecialAttackState::OnEnter(CharacterBasic& character, CharacterAbilityPoints*) {
    StateTime = 0;
    _remainingAnimationTime = Infinite;
    BeginSpecialAttack(character, _originalAimTargetPosition);
}

void BackSlideSpecialAttackState::OnUpdate(CharacterBasic& character, CharacterAbilityPoints*) {
    _remainingAnimationTime = RemainingClipTime(character);
}

// Unlike the spinning jump, the slide does not call the attack strategy from its late update.
void BackSlideSpecialAttackState::OnLateUpdate(CharacterBasic&, float) {}

void BackSlideSpecialAttackState::OnExit(CharacterBasic& character) {
    character.TriggerSpecialAttackEnd();
    if (SceneObject* aimTarget = character.aimTarget.Get()) ResetAimTarget(*aimTarget, _originalAimTargetPosition);
}

void BackSlideSpecialAttackState::PlayerStateSwitcher(CharacterBasic& character, CharacterAbilityPoints*) {
    // The margin is six times that of the spinning jump, so idle or running takes over while 0.3 s
    // of the clip is still to play.
    EndWhenClipNearlyDone(character, _remainingAnimationTime, 0.3f, CharacterType());
}

void BackSlideSpecialAttackState::WalkerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

void BackSlideSpecialAttackState::RunnerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) { NotImplemented(); }

void BackSlideSpecialAttackState::ResetAimTarget(SceneObject& aimTarget, Vector3 localPosition) {
    aimTarget.SetLocalPosition(localPosition);
}

// --- DeadState ---

namespace {
/// Seconds that an exploding character's blast stays in the world after it was set off.
constexpr float BlastLifetime = 5;
}  // namespace

void DeadState::OnEnter(CharacterBasic& character, CharacterAbilityPoints*) {
    if (character.isExplosiveCharacter) {
        if (ParticleSystem* effect = character.explosionEffect.Get()) {
            // The blast outlives the body it leaves behind: freed from the character, which is hidden now, it
            // plays where the character stood and goes once it has burnt out.
            effect->Object().SetParent(nullptr);
            effect->Play();
            Destroy(effect->Object(), BlastLifetime);
        }
        character.Object().SetActive(false);
        character.SetState(std::make_shared<IdleState>(CharacterType()));
    }
    // A player gets neither the ragdoll nor the delayed removal, since its character is still
    // needed for a revive.
    if (CharacterType() != Character::CharacterType::Player) {
        character.EnableRagDoll();
        // The delayed call holds a Ref and tests it when it runs, because the character may be
        // gone before the five seconds are over.
        Ref<CharacterBasic> dead = &character;
        Tween::DelayedCall(&character, 5.0f, [dead] {
            if (!dead) return;
            dead->DisableColliders();
            dead->Destruction(&dead->Object(), 3.0f);
        });
    }
}

void DeadState::OnUpdate(CharacterBasic&, CharacterAbilityPoints*) {}

void DeadState::OnLateUpdate(CharacterBasic&, float) {}

void DeadState::OnExit(CharacterBasic&) {}

// None of the three switchers leaves this state, so a character stays dead until other code sets
// another state.
void DeadState::PlayerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) {}

void DeadState::WalkerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) {}

void DeadState::RunnerStateSwitcher(CharacterBasic&, CharacterAbilityPoints*) {}

}  // namespace Character::States
