#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

class PlayerMovement;
class HealthSystem;
class SpawnProjectile;

/// Fills its image with the dash charges left.
class DashBarController : public Component {
public:
    Ref<PlayerMovement> playerMovement;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<Image> dashBarImage;
};

/// Fills its image with the health left of the starting health, and shows it as a percentage.
class HealthBarController : public Component {
public:
    Ref<HealthSystem> healthSystemPlayer;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Ref<Image> healthBarImage;
    Ref<Label> healthText;
    float initialHealth = 0;
};

/// The overdrive meter: white while it charges, yellow once full or in the automatic mode, where an outer
/// bar pulses faster as the meter empties.
class OverdriveMeterController : public Component {
public:
    static constexpr Color Charging{1, 1, 1, 1};
    static constexpr Color Charged{1, 0.92156863f, 0.015686275f, 1};

    Ref<SpawnProjectile> spawnProjectile;
    Ref<Image> meterBarOutsideImage;
    Ref<Animator> meterBarOutsideController;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Ref<Image> meterBarInsideImage;
};

/// The gun-mode indicator: its image takes the colour of the gun's mode.
class Test : public Component {
public:
    Ref<SpawnProjectile> spawnProjectile;
    /// Index 0 for the pistol, 1 for the automatic mode.
    std::vector<Color> colors;

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
};
