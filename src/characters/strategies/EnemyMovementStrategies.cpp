#include "characters/strategies/EnemyMovementStrategies.h"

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

/// The agent plans only: the clips move the enemy and the strategy turns it.
void PlanOnly(Character::CharacterBasic& character) {
    if (NavigationAgent* agent = character.navMeshAgent.Get()) {
        agent->SetSpeed(0);
        agent->updateRotation = false;
    }
}

/// Heads the agent for the target and turns the enemy toward the next corner of its path.
void FollowPath(Character::CharacterBasic& character, float turnRate) {
    NavigationAgent* agent = character.navMeshAgent.Get();
    SceneObject* target = character.NearbyTarget.Get();
    if (target && agent && agent->IsOnNavMesh()) agent->SetDestination(target->Position());
    if (!agent || !agent->IsOnNavMesh() || !agent->HasPath()) return;

    SceneObject& self = character.Object();
    const std::vector<Vector3> corners = agent->PathCorners();
    const Vector3 aimPoint = corners.size() > 1 ? corners[1] : agent->Destination();
    const Vector3 direction{aimPoint.x - self.Position().x, 0, aimPoint.z - self.Position().z};
    if (Math::SqrLength(direction) < 0.001f) return;
    if (target && Math::Distance(self.Position(), target->Position()) < CloseRange) turnRate *= CloseRangeTurnFactor;
    self.SetRotation(
        Math::Slerp(self.Rotation(), Math::LookRotation(direction, Math::Up), turnRate * Time::DeltaTime()));
}

/// Gravity, four times over and up to a top speed, moves the enemy down directly.
void Fall(Character::CharacterBasic& character, float& verticalVelocity, float multiplier, float maxVelocity) {
    const float deltaTime = Time::DeltaTime();
    verticalVelocity = std::max(verticalVelocity + deltaTime * Physics::Gravity().y * multiplier, -maxVelocity);
    SceneObject& self = character.Object();
    self.SetPosition(self.Position() + Vector3{0, verticalVelocity * deltaTime, 0});
}

bool Plays(const AnimationStateInfo& state, bool inTransition, const char* name) {
    return state.IsName(name) && !inTransition;
}

}  // namespace

// --- WalkerMovementStrategy ---

void WalkerMovementStrategy::OnEnter(Character::CharacterBasic& characterBasic, Character::CharacterAbilityPoints*) {
    _characterBasic = &characterBasic;
    _characterAnimator = characterBasic.CharacterAnimator();
    _verticalVelocity = 0;
    PlanOnly(characterBasic);
}

void WalkerMovementStrategy::OnExit(Character::CharacterBasic&) { _verticalVelocity = 0; }

void WalkerMovementStrategy::WalkStrategy() {
    if (!_characterBasic || !_characterAnimator) return;
    if (!Plays(_characterAnimator->GetCurrentAnimatorStateInfo(0), _characterAnimator->IsInTransition(0), "Walking"))
        return;
    FollowPath(*_characterBasic, _rotationSpeed);
}

void WalkerMovementStrategy::FallingStrategy() {
    if (_characterBasic) Fall(*_characterBasic, _verticalVelocity, GravityMultiplier, MaxVerticalVelocity);
}

// --- RunnerMovementStrategy ---

void RunnerMovementStrategy::OnEnter(Character::CharacterBasic& characterBasic, Character::CharacterAbilityPoints*) {
    _characterBasic = &characterBasic;
    PlanOnly(characterBasic);
}

void RunnerMovementStrategy::FollowPathWhile(const char* clipState) {
    if (!_characterBasic) return;
    const Animator* animator = _characterBasic->Object().GetComponent<Animator>();
    if (!animator || !Plays(animator->CurrentState(0), animator->IsInTransition(0), clipState)) return;
    float turnRate = _rotationSpeed;
    if (dynamic_cast<States::RunState*>(_characterBasic->CurrentState().get())) turnRate *= RunningTurnFactor;
    FollowPath(*_characterBasic, turnRate);
}

void RunnerMovementStrategy::WalkStrategy() { FollowPathWhile("Walking"); }

void RunnerMovementStrategy::RunStrategy() { FollowPathWhile("Running"); }

void RunnerMovementStrategy::FallingStrategy() {
    if (_characterBasic) Fall(*_characterBasic, _verticalVelocity, GravityMultiplier, MaxVerticalVelocity);
}

}  // namespace Character::Strategies::Movement
