#pragma once

#include <optional>

#include "characters/strategies/AimStrategy.h"
#include "characters/strategies/BoxTargetSelector.h"
#include "engine/base/Math.h"
#include "engine/physics/Layers.h"

class Camera;
class SceneObject;

namespace Character::Strategies::Aim {

/// A turret's aim: it turns toward the first living character it can see close by, or toward where it
/// last saw one, and sets its attack going.
class TurretAimStrategy : public AimStrategy {
public:
    static constexpr float AimRange = 5;
    static constexpr float RotationSpeed = 40;  ///< degrees per second

    explicit TurretAimStrategy(Character::CharacterBasic& characterBasic);

    std::optional<Vector3> LastKnownTargetPosition() const { return _lastKnownTargetPosition; }

    ::Camera* MainCamera() const;
    /// Whether the object stands inside the main camera's view, in front of it.
    bool CheckObjectIsInsideCameraView(const SceneObject& target) const;

protected:
    void OnEnter(Character::CharacterBasic&) override {}
    void OnAim(Character::CharacterBasic& characterBasic, float deltaTime) override;
    void OnExit(Character::CharacterBasic& characterBasic) override;

private:
    /// The first living character in range that the muzzle can see, or nullptr.
    SceneObject* FindVisibleTarget(Character::CharacterBasic& characterBasic) const;

    BoxTargetSelector _boxTargetSelector;
    LayerMask _obstacleMask;
    LayerMask _playerMask;
    std::optional<Vector3> _lastKnownTargetPosition;
};

}  // namespace Character::Strategies::Aim
