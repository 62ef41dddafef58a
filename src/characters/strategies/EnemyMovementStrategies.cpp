/*
 * Steers walkers and runners along navigation paths by rotation alone, and moves them directly
 * only while they fall. OnEnter has to come first, because it stores the hub that the other
 * operations work on. The walk and run operations choose a clip name and a turn rate, and
 * FollowPathWhile does the rest for both kinds. The fall velocity is carried from one frame to the
 * next in a shared field.
 */
#include "characters/strategies/EnemyMovementStrategies.h"

#include <algorithm>

#include "characters/hub/CharacterAnimator.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/states/LocomotionStates.h"
#include "engine/animation/Animator.h"
#include "engine/base/Device.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"

namespace Character::Strategies::Movement {

namespace {

constexpr float CloseRange = 2;  ///< within this of its target an enemy turns faster
constexpr float CloseRangeTurnFactor = 6;
constexpr float RunningTurnFactor = 2.5f;

}  // namespace

// --- EnemyMovementStrategy ---

void EnemyMovementStrategy::TakeCharge(Character::CharacterBasic& characterBasic) {
    _characterBasic = &characterBasic;
    if (NavigationAgent* agent = characterBasic.navMeshAgent.Get()) {
        agent->SetSpeed(0);  // the clips move the enemy and the strategy turns it
        agent->updateRotation = false;
    }
}

// Ends early, leaving the rotation as it was, unless the clip plays, the agent stands on the mesh
// and a path exists. Without a target the agent keeps its earlier destination, so the enemy goes
// on turning along the path it still has.
void EnemyMovementStrategy::FollowPathWhile(const AnimationStateInfo& layerState, bool inTransition,
                                            const char* clipState, float turnRate) {
    if (!_characterBasic || !layerState.IsName(clipState) || inTransition) return;
    Character::CharacterBasic& character = *_characterBasic;
    NavigationAgent* agent = character.navMeshAgent.Get();
    SceneObject* target = character.NearbyTarget.Get();
    if (target && agent && agent->IsOnNavMesh()) agent->SetDestination(target->Position());
    if (!agent || !agent->IsOnNavMesh() || !agent->HasPath()) return;

    SceneObject& self = character.Object();
    agent->PathCorners(_corners);
    // Corner 0 is where the path starts, so corner 1 is the next one to face. A path with fewer
    // corners falls back to the destination itself.
    const Vector3 aimPoint = _corners.size() > 1 ? _corners[1] : agent->Destination();
    // Height is dropped so that the enemy turns about the vertical only and does not tilt on
    // slopes.
    const Vector3 direction{aimPoint.x - self.Position().x, 0, aimPoint.z - self.Position().z};
    // Closer than about 0.03 units there is no usable direction to look along.
    if (Math::SqrLength(direction) < 0.001f) return;
    turnRate *= _rotationSpeed;
    // A running enemy within 2 units turns at 2.5 * 6 = 15, which in a frame of 0.02 s covers 0.3
    // of the remaining turn.
    if (target && Math::Distance(self.Position(), target->Position()) < CloseRange) turnRate *= CloseRangeTurnFactor;
    self.SetRotation(
        Math::Slerp(self.Rotation(), Math::LookRotation(direction, Math::Up), turnRate * Time::DeltaTime()));
}

void EnemyMovementStrategy::FallingStrategy() {
    if (!_characterBasic) return;
    const float deltaTime = Time::DeltaTime();
    // Downward velocity is negative, so max() is what caps the fall speed at 20. With gravity at
    // -9.81 the velocity changes by -39.24 per second and meets the cap after about half a second.
    _verticalVelocity =
        std::max(_verticalVelocity + deltaTime * Physics::Gravity().y * GravityMultiplier, -MaxVerticalVelocity);
    SceneObject& self = _characterBasic->Object();
    self.SetPosition(self.Position() + Vector3{0, _verticalVelocity * deltaTime, 0});
}

// --- WalkerMovementStrategy ---

void WalkerMovementStrategy::OnEnter(Character::CharacterBasic& characterBasic, Character::CharacterAbilityPoints*) {
    TakeCharge(characterBasic);
    _characterAnimator = characterBasic.CharacterAnimator();
    _verticalVelocity = 0;
}

void WalkerMovementStrategy::OnExit(Character::CharacterBasic&) { _verticalVelocity = 0; }

void WalkerMovementStrategy::WalkStrategy() {
    if (!_characterAnimator) return;
    FollowPathWhile(_characterAnimator->GetCurrentAnimatorStateInfo(0), _characterAnimator->IsInTransition(0),
                    "Walking", 1);
}

// --- RunnerMovementStrategy ---

void RunnerMovementStrategy::OnEnter(Character::CharacterBasic& characterBasic, Character::CharacterAbilityPoints*) {
    // Unlike the walker's entry, this one leaves the fall velocity as it stands.
    TakeCharge(characterBasic);
}

void RunnerMovementStrategy::FollowPathWhilePlaying(const char* clipState) {
    if (!_characterBasic) return;
    const Animator* animator = _characterBasic->Object().GetComponent<Animator>();
    if (!animator) return;
    // The turn rate depends on the character's state, while the clip name only decides whether it
    // turns at all.
    const bool running = dynamic_cast<States::RunState*>(_characterBasic->CurrentState().get()) != nullptr;
    FollowPathWhile(animator->CurrentState(0), animator->IsInTransition(0), clipState, running ? RunningTurnFactor : 1);
}

void RunnerMovementStrategy::WalkStrategy() { FollowPathWhilePlaying("Walking"); }

void RunnerMovementStrategy::RunStrategy() { FollowPathWhilePlaying("Running"); }

}  // namespace Character::Strategies::Movement
