/*
 * Drives the player's character controller from the move stick, seen through the camera's axes.
 * Walking moves along the stick while the body faces the aim; running and dashing turn the body
 * first and then move along its facing. Walking and running share one ramped speed, which OnEnter
 * sets up. Each of the three ends by measuring the distance really covered, so that step has to
 * stay after the controller's moves.
 */
#include "characters/strategies/PlayerMovementStrategy.h"

#include "characters/hub/CharacterAbilityPoints.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/states/LocomotionStates.h"
#include "characters/strategies/CameraView.h"
#include "core/input/InputManager.h"
#include "engine/base/Device.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace Character::Strategies::Movement {

namespace {

constexpr float NoInput = 1e-10f;  ///< squared length below which a stick or direction counts as zero
constexpr float AimTurnRate = 10;  ///< how fast a walking player turns to face its aim

/// Turns the object to face along `forward`; a zero direction leaves it as it is.
void SetForward(SceneObject& object, Vector3 forward) {
    // A look rotation cannot be built from a zero direction, which is what a stick at rest may
    // give.
    if (Math::SqrLength(forward) < NoInput) return;
    object.SetRotation(Math::LookRotation(forward));
}

}  // namespace

PlayerMovementStrategy::PlayerMovementStrategy(Character::CharacterBasic& characterBasic,
                                               Character::CharacterAbilityPoints* characterAbilityPoints)
    : MovementStrategy(characterBasic, characterAbilityPoints),
      _characterBasic(characterBasic),
      _characterAbilityPoints(characterAbilityPoints) {}

// A walk entered from a run therefore starts at run speed and ramps down to walk speed. A null
// previous state counts as not idle, and without ability points the old speed stays.
void PlayerMovementStrategy::OnEnter(Character::CharacterBasic& characterBasic, Character::CharacterAbilityPoints*) {
    // From standstill the character accelerates; out of any other state it goes on at full run speed.
    if (dynamic_cast<States::IdleState*>(characterBasic.PreviousState().get()))
        _targetMoveSpeed = 0;
    else if (_characterAbilityPoints)
        _targetMoveSpeed = _characterAbilityPoints->RunSpeed();
}

Vector3 PlayerMovementStrategy::ViewDirection(Vector2 stick) {
    TakeFlatCameraAxes(_cameraForward, _cameraRight);  // without a camera, the last ones
    return Strategies::ViewDirection(stick, _cameraForward, _cameraRight);
}

// Changes the speed by a fixed amount per second, up or down, and stops exactly at the goal.
void PlayerMovementStrategy::RampSpeedToward(float goal, float deltaTime) {
    _targetMoveSpeed = Math::MoveTowards(_targetMoveSpeed, goal, Acceleration * deltaTime);
}

// Gravity serves as a steady downward speed here and does not build up: at -9.81 a frame of 0.02 s
// moves the character down by about 0.2 units.
void PlayerMovementStrategy::ApplyGravity(float deltaTime) {
    if (CharacterController* controller = _characterBasic.Controller())
        controller->Move(Math::Up * (deltaTime * Physics::Gravity().y));
}

// Compares with the position stored by the previous call, so 0.1 units in 0.02 s is reported as 5
// units per second. Height is left out, so falling does not count as speed. A zero frame time
// skips the division but still stores the position.
void PlayerMovementStrategy::MeasureSpeed(float deltaTime) {
    const Vector3 now = _characterBasic.Object().LocalPosition();
    const Vector3 before = _characterBasic.PreviousPosition();
    const float distance = Math::Length(Vector3{now.x - before.x, 0, now.z - before.z});
    if (_characterAbilityPoints && deltaTime > 0) _characterAbilityPoints->SetCurrentMoveSpeed(distance / deltaTime);
    _characterBasic.SetPreviousPosition(now);
}

// The facing and the movement are independent, so the player can back away from what it aims at.
// With the aim stick at rest the body keeps its facing.
void PlayerMovementStrategy::WalkStrategy() {
    const float deltaTime = Time::DeltaTime();
    auto& input = *Services::InputManager::Instance();
    _moveDirection = ViewDirection(input.moveInput);
    _aimDirection = ViewDirection(input.aimInput);
    SceneObject& self = _characterBasic.Object();
    if (Math::SqrLength(_aimDirection) >= NoInput)
        SetForward(self, Math::Slerp(self.Forward(), _aimDirection, AimTurnRate * deltaTime));
    if (_characterAbilityPoints) RampSpeedToward(_characterAbilityPoints->WalkSpeed(), deltaTime);
    if (CharacterController* controller = _characterBasic.Controller())
        controller->Move(_moveDirection * _targetMoveSpeed * deltaTime);
    ApplyGravity(deltaTime);
    MeasureSpeed(deltaTime);
}

void PlayerMovementStrategy::RunStrategy() {
    const float deltaTime = Time::DeltaTime();
    _moveDirection = ViewDirection(Services::InputManager::Instance()->moveInput);
    SceneObject& self = _characterBasic.Object();
    // An about-turn completes at once; any other turn eases in.
    const float angle = Math::Angle(self.Forward(), _moveDirection);
    // At the rate of 8 a frame of 0.02 s covers 0.16 of the turn, while at 100 a frame of 0.01 s
    // already gives a full factor of 1.
    const float turnRate = angle > 175 ? 100.0f : 8.0f;
    SetForward(self, Math::Slerp(self.Forward(), _moveDirection, turnRate * deltaTime));
    if (_characterAbilityPoints) RampSpeedToward(_characterAbilityPoints->RunSpeed(), deltaTime);
    // Moves along the facing just set, not along the stick, so an eased turn bends the run into a
    // curve.
    if (CharacterController* controller = _characterBasic.Controller())
        controller->Move(self.Forward() * _targetMoveSpeed * deltaTime);
    ApplyGravity(deltaTime);
    MeasureSpeed(deltaTime);
}

// Applies no gravity and neither reads nor changes the ramped speed, so a dash runs level at a
// constant pace.
void PlayerMovementStrategy::DashStrategy() {
    const float deltaTime = Time::DeltaTime();
    const Vector2 stick = Services::InputManager::Instance()->moveInput;
    _moveDirection = ViewDirection(stick);
    SceneObject& self = _characterBasic.Object();
    // With the stick at rest the facing is kept and the dash goes straight ahead.
    if (Math::SqrLength(Math::Normalized(stick)) >= NoInput) SetForward(self, _moveDirection);
    // A run speed of 5 gives a dash of 30, or 0.6 units in a frame of 0.02 s. Without ability
    // points the character only turns.
    const float speed = _characterAbilityPoints ? _characterAbilityPoints->RunSpeed() * 6 : 0;
    if (CharacterController* controller = _characterBasic.Controller())
        controller->Move(self.Forward() * speed * deltaTime);
    MeasureSpeed(deltaTime);
}

}  // namespace Character::Strategies::Movement
