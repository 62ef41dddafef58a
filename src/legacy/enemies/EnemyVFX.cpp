/*
 * Flashes the enemy's material on a hit and, through a chain of routines, removes a dead bomber or
 * turret. DamageVFX sets the flash, Restore undoes it and then starts Remove for those two kinds.
 * Removal therefore happens only after a call to DamageVFX.
 */
#include "legacy/enemies/EnemyVFX.h"

#include "engine/scene/Application.h"
#include "legacy/enemies/EnemyType.h"
#include "legacy/player/HealthSystem.h"

void EnemyVFX::OnCreate() {
    healthSystem = GetComponent<HealthSystem>();
    enemyType = GetComponent<EnemyType>();
}

void EnemyVFX::OnFirstFrame() { enemyRenderer->Material().DisableKeyword("_EMISSION"); }

void EnemyVFX::DamageVFX() {
    Material& material = enemyRenderer->Material();
    if (enemyType->type == EnemyType::Type::Building) {
        material.EnableKeyword("_EMISSION");
        material.SetColor("_EmissionColor", TurretFlash);
    } else {
        material.SetColor("_BaseColor", BodyFlash);
    }
    StartRoutine(Restore());
}

Routine EnemyVFX::Restore() {
    co_await Wait::Seconds(0.05);
    Material& material = enemyRenderer->Material();
    const EnemyType::Type kind = enemyType->type;
    if (kind == EnemyType::Type::Building) {
        material.DisableKeyword("_EMISSION");
    } else {
        material.SetColor("_BaseColor", Color::White());
    }
    if (kind == EnemyType::Type::Bomber || kind == EnemyType::Type::Building) StartRoutine(Remove());
}

Routine EnemyVFX::Remove() {
    // Health is read once, before the delay: an enemy still alive here is left alone, and a later
    // hit starts its own check.
    if (!healthSystem->IsDead()) co_return;
    co_await Wait::Seconds(explosionDelay);
    // A turret is removed by itself, a bomber together with its parent object.
    if (enemyType->type == EnemyType::Type::Building)
        Destroy(Object());
    else if (SceneObject* parent = Object().Parent())
        Destroy(*parent);
}
