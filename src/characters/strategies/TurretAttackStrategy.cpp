/*
 * Turns calls to attack into single shots with a pause between them. OnAttack searches the box
 * ahead of the gun, moves the aim target onto the character found and starts DelayedShot, which
 * waits, fires and starts Rest. IsBusy on the aim strategy stays set from DelayedShot to the end
 * of Rest, 0.1 + 0.5 = 0.6 seconds, and holds off both turning and the next shot.
 */
#include "characters/strategies/TurretAttackStrategy.h"

#include "characters/hub/CharacterBasic.h"
#include "characters/strategies/AimPoint.h"
#include "characters/strategies/AimStrategy.h"
#include "characters/weapons/ProjectileSpawner.h"

namespace Character::Strategies::Attack {

void TurretAttackStrategy::OnAttack(Character::CharacterBasic& characterBasic, Aim::AimStrategy* aimStrategy,
                                    Character::WeaponSelector*,
                                    Pooling::Spawners::ProjectileSpawner* projectileSpawner) {
    if (!projectileSpawner) return;
    const SceneObject& gun = projectileSpawner->Object();
    Character::CharacterBasic* target =
        Aim::BoxTargetSelector::SelectTarget(gun.Position(), gun.Forward(), characterBasic.opponentLayerMask,
                                             characterBasic.obstacleLayerMask, Range, BoxWidth, BoxHeight);
    if (!target) return;
    if (SceneObject* aimTarget = characterBasic.aimTarget.Get()) aimTarget->SetPosition(AimPointOf(target->Object()));
    if (!aimStrategy || aimStrategy->IsBusy || _shootingRoutine) return;
    _shootingRoutine = characterBasic.StartRoutine(DelayedShot(characterBasic, *aimStrategy, projectileSpawner));
}

Routine TurretAttackStrategy::DelayedShot(Character::CharacterBasic& characterBasic, Aim::AimStrategy& aimStrategy,
                                          Ref<Pooling::Spawners::ProjectileSpawner> projectileSpawner) {
    aimStrategy.IsBusy = true;
    co_await Wait::Seconds(ShotDelay);
    // The spawner may be gone after the wait, so the reference is tested again. Fire still applies
    // its own ownership and fire rate tests.
    if (projectileSpawner) projectileSpawner->Fire();
    characterBasic.StartRoutine(Rest(aimStrategy));
    // From here IsBusy alone holds back the next shot, until Rest lowers it.
    _shootingRoutine = {};
}

Routine TurretAttackStrategy::Rest(Aim::AimStrategy& aimStrategy) {
    co_await Wait::Seconds(RestTime);
    aimStrategy.IsBusy = false;
}

}  // namespace Character::Strategies::Attack
