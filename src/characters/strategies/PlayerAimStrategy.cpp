/*
 * Turns the aim stick into a holder rotation, a rig weight and a position for the aim target while
 * the character idles, walks or runs. NormalAim works in a fixed order: direction, weight, holder
 * angle, aiming flag, then the snap. The snap searches along the holder's forward axis, so the
 * holder must be turned first. The eased angle is kept between frames, and the aiming flag is what
 * the player's attack consults before it fires.
 */
#include "characters/strategies/PlayerAimStrategy.h"

#include <cmath>
#include <stdexcept>

#include "characters/hub/CharacterBasic.h"
#include "characters/states/ReviveState.h"
#include "characters/states/SpecialAttackStates.h"
#include "characters/strategies/AimPoint.h"
#include "characters/strategies/CameraView.h"
#include "core/input/InputManager.h"
#include "engine/base/Log.h"

namespace Character::Strategies::Aim {

using namespace Character::States;

namespace {

constexpr float Released = 1e-10f;  ///< squared length below which the aim stick is at rest
constexpr float DestinationDistance = 5;
constexpr float MinimumAngle = -160, MaximumAngle = 165;  ///< how far the holder turns each way, in degrees
constexpr float CatchUpAngle = 25;  ///< while the holder lags further behind the stick, the rig stays out
// The half angle is measured from the holder's axis, so the search cone is 60 degrees wide.
constexpr float SnapRange = 15, SnapHalfAngle = 30;

}  // namespace

// Records the target's resting place before any snap moves it; SnapToTarget returns it there when
// no opponent is found.
PlayerAimStrategy::PlayerAimStrategy(Character::CharacterBasic& characterBasic) : AimStrategy(characterBasic) {
    if (SceneObject* aimTarget = characterBasic.aimTarget.Get()) _aimTargetInitialLocalPos = aimTarget->LocalPosition();
}

// In the states that return without aiming, the rig weight, the target and the aiming flag stay as
// they were. A null state matches no cast and throws.
void PlayerAimStrategy::OnAim(Character::CharacterBasic& characterBasic, float deltaTime) {
    IState* state = characterBasic.CurrentState().get();
    if (dynamic_cast<IdleState*>(state) || dynamic_cast<WalkState*>(state) || dynamic_cast<RunState*>(state))
        return NormalAim(characterBasic, deltaTime);
    if (dynamic_cast<DashState*>(state) || dynamic_cast<SpinningJumpSpecialAttackState*>(state) ||
        dynamic_cast<BackSlideSpecialAttackState*>(state) || dynamic_cast<DeadState*>(state) ||
        dynamic_cast<ReviveState*>(state))
        return;
    throw std::out_of_range("The character's current state has no aim.");
}

void PlayerAimStrategy::NormalAim(Character::CharacterBasic& characterBasic, float deltaTime) {
    if (!TakeFlatCameraAxes(_cameraForward, _cameraRight))
        Log::Warning("[PlayerAimStrategy] The camera service has no active camera.");
    _aimDirection = ViewDirection(Services::InputManager::Instance()->aimInput, _cameraForward, _cameraRight);

    SceneObject& self = characterBasic.Object();
    const Vector3 position = self.Position();
    SceneObject* destination = characterBasic.aimTargetDestination.Get();
    // With the stick at rest the rig drops out at once instead of easing. The holder's angle is
    // kept, so the next aim eases on from there.
    if (Math::SqrLength(_aimDirection) < Released) {
        if (destination) destination->SetPosition(position);
        characterBasic.SetRigWeight(0);
        SetIsAiming(false);
        return;
    }

    const float weight = characterBasic.GetRigWeight();
    // Closes a share of the gap to 1: a weight of 0.4 and a frame of 0.02 s give 0.4 + 0.6 * 0.2 =
    // 0.52. The clamp prevents overshoot on frames longer than 0.1 s.
    characterBasic.SetRigWeight(weight + (1 - weight) * Math::Clamp01(deltaTime * AimSpeed));

    const Vector3 aimPoint = position + _aimDirection * DestinationDistance;
    if (destination) destination->SetPosition(aimPoint);
    // The angle is signed about the character's up axis and then limited, so a stick at 175
    // degrees asks for 165.
    const float wanted =
        Math::Clamp(Math::SignedAngle(self.Forward(), Math::Normalized(aimPoint - position), self.Up()), MinimumAngle,
                    MaximumAngle);
    _currentAngle += (wanted - _currentAngle) * Math::Clamp01(deltaTime * RotationSpeed);
    SceneObject* holder = characterBasic.aimTargetHolder.Get();
    if (holder) holder->SetLocalRotation(Math::AngleAxis(_currentAngle, Math::Up));
    // The lag is taken after easing. A jump from 0 to 90 degrees in a 0.02 s frame reaches 54, and
    // the remaining 36 keeps the rig out; the next frame reaches 75.6, and 14.4 lets it blend in.
    if (std::fabs(wanted - _currentAngle) > CatchUpAngle) characterBasic.SetRigWeight(0);
    // Reads the weight back after the possible reset above, so a lagging holder also clears the
    // aiming flag.
    SetIsAiming(characterBasic.GetRigWeight() > 0.5f);

    SnapToTarget(characterBasic);

    // A target that has ended up behind the character, beyond the holder's reach, goes back to rest.
    SceneObject* aimTarget = characterBasic.aimTarget.Get();
    const SceneObject* restPosition = characterBasic.aimTargetOriginalPosition.Get();
    if (!aimTarget || !restPosition) return;
    const float toTarget =
        Math::SignedAngle(self.Forward(), Math::Normalized(aimTarget->Position() - position), self.Up());
    // The snap cone can reach past the holder's limits: with the holder at 160 degrees its edge
    // lies at 190, which reads as -170 and is below the minimum.
    if (toTarget < MinimumAngle || toTarget > MaximumAngle) aimTarget->SetPosition(restPosition->Position());
}

// Places the target anew at each call, so it follows a moving opponent and lets go once none
// qualifies. An opponent sets the world position, while the resting place is local and moves with
// the target's parent.
void PlayerAimStrategy::SnapToTarget(Character::CharacterBasic& characterBasic) {
    SceneObject* holder = characterBasic.aimTargetHolder.Get();
    SceneObject* aimTarget = characterBasic.aimTarget.Get();
    if (!holder || !aimTarget) return;
    Character::CharacterBasic* target =
        _coneTargetSelector.SelectTarget(holder->Position(), holder->Forward(), characterBasic.opponentLayerMask,
                                         characterBasic.obstacleLayerMask, SnapRange, SnapHalfAngle);
    if (target)
        aimTarget->SetPosition(AimPointOf(target->Object()));
    else
        aimTarget->SetLocalPosition(_aimTargetInitialLocalPos);
}

}  // namespace Character::Strategies::Aim
