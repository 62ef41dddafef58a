#pragma once

#include "characters/strategies/AimStrategy.h"
#include "characters/strategies/ConeTargetSelector.h"
#include "engine/base/Math.h"

namespace Character::Strategies::Aim {

/// A player's aim: the aim stick, turned by the camera's view, swings a holder about the character, the
/// aim rig blends in as the holder catches up, and the rig's target snaps onto the nearest visible
/// opponent ahead of the holder.
class PlayerAimStrategy : public AimStrategy {
public:
    static constexpr float RotationSpeed = 30;  ///< easing rate of the holder's turn
    static constexpr float AimSpeed = 10;       ///< easing rate of the rig weight

    explicit PlayerAimStrategy(Character::CharacterBasic& characterBasic);

    /// The holder's eased turn about the character, in degrees.
    float CurrentAngle() const { return _currentAngle; }

protected:
    void OnEnter(Character::CharacterBasic&) override {}
    void OnAim(Character::CharacterBasic& characterBasic, float deltaTime) override;
    void OnExit(Character::CharacterBasic&) override {}

private:
    void NormalAim(Character::CharacterBasic& characterBasic, float deltaTime);
    void SnapToTarget(Character::CharacterBasic& characterBasic);

    Vector3 _aimTargetInitialLocalPos{0, 0, 0};
    ConeTargetSelector _coneTargetSelector;
    Vector3 _aimDirection{0, 0, 0};
    Vector3 _cameraForward{0, 0, 0};
    Vector3 _cameraRight{0, 0, 0};
    float _currentAngle = 0;
};

}  // namespace Character::Strategies::Aim
