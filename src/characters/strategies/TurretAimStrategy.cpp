/*
 * Each aiming step looks for an opponent near the turret, remembers where it stood, turns the
 * turret toward it at a limited rate and hands over to the attack strategy. TurretAttackStrategy
 * raises IsBusy for a shot and the rest after it, and the turret does not turn meanwhile. The
 * remembered position keeps it turning after sight is lost, until OnExit clears it.
 */
#include "characters/strategies/TurretAimStrategy.h"

#include <vector>

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/strategies/AttackStrategy.h"
#include "characters/weapons/WeaponSelector.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace Character::Strategies::Aim {

TurretAimStrategy::TurretAimStrategy(Character::CharacterBasic& characterBasic)
    : AimStrategy(characterBasic),
      _obstacleMask(characterBasic.obstacleLayerMask),
      _playerMask(characterBasic.opponentLayerMask) {}

// Candidates are tried in the order the overlap query returns them, so the result is the first
// that passes, not the nearest. Without a muzzle there is no target, though OnAim can still turn
// toward a remembered position.
SceneObject* TurretAimStrategy::FindVisibleTarget(Character::CharacterBasic& characterBasic) const {
    Character::WeaponSelector* selector = characterBasic.WeaponSelector();
    SceneObject* muzzle = selector ? selector->muzzle.Get() : nullptr;
    if (!muzzle) return nullptr;
    const Vector3 position = characterBasic.Object().Position();
    for (Collider* collider : Physics::OverlapSphere(position, AimRange, _playerMask)) {
        SceneObject& candidate = collider->Object();
        const auto* health = candidate.GetComponent<Character::HealthSystem>();
        if (health && health->NetworkIsDead()) continue;
        if (!candidate.GetComponent<Character::CharacterBasic>()) continue;
        const Vector3 toCandidate = candidate.Position() - position;
        if (!Physics::Raycast(muzzle->Position(), Math::Normalized(toCandidate), Math::Length(toCandidate),
                              _obstacleMask))
            return &candidate;
    }
    return nullptr;
}

void TurretAimStrategy::OnAim(Character::CharacterBasic& characterBasic, float deltaTime) {
    SceneObject* target = FindVisibleTarget(characterBasic);
    // Stored before the busy test, so the memory stays current while a shot or a rest holds the
    // turret still.
    if (target) _lastKnownTargetPosition = target->Position();
    if (IsBusy) return;
    if (!target && !_lastKnownTargetPosition) {
        SetIsAiming(false);
        return;
    }
    const Vector3 aimPoint = target ? target->Position() : *_lastKnownTargetPosition;
    SceneObject& self = characterBasic.Object();
    const Quaternion wanted = Math::LookRotation(Math::Normalized(aimPoint - self.Position()), Math::Up);
    // The turn is capped per step: 0.02 seconds allow at most 40 * 0.02 = 0.8 degrees.
    self.SetRotation(Math::RotateTowards(self.Rotation(), wanted, RotationSpeed * deltaTime));
    SetIsAiming(true);
    // This also runs on a remembered position; the attack does its own search and starts no shot
    // when it finds nobody.
    if (Attack::AttackStrategy* attack = characterBasic.AttackStrategy())
        attack->Attack(characterBasic, characterBasic.AimStrategy(), characterBasic.weaponSelector.Get(),
                       characterBasic.projectileSpawner.Get());
}

void TurretAimStrategy::OnExit(Character::CharacterBasic&) {
    _lastKnownTargetPosition.reset();
    SetIsAiming(false);
}

::Camera* TurretAimStrategy::MainCamera() const { return ::Camera::Main(); }

bool TurretAimStrategy::CheckObjectIsInsideCameraView(const SceneObject& target) const {
    const ::Camera* camera = MainCamera();
    if (!camera) return false;
    const Vector3 viewport = camera->WorldToViewportPoint(target.Position());
    // Viewport coordinates run from 0 to 1 across the screen, and z is the depth, which rules out
    // points behind the camera.
    return viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1 && viewport.z > 0;
}

}  // namespace Character::Strategies::Aim
