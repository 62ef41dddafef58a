#pragma once

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class EnemyType;
class HealthSystem;

/// The enemy's hit flash, and the removal of a dead bomber or turret after a delay.
class EnemyVFX : public Component {
public:
    static constexpr Color BodyFlash{10, 10, 10, 10};
    static constexpr Color TurretFlash{9.588567f, 9.588567f, 9.588567f, 1.0f};

    Ref<MeshRenderer> enemyRenderer;
    float explosionDelay = 0;

    /// Flashes the body for 0.05 s; a bomber or turret found dead then is removed after `explosionDelay`.
    void DamageVFX();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Routine Restore();
    Routine Remove();

    Ref<HealthSystem> healthSystem;
    Ref<EnemyType> enemyType;
};
