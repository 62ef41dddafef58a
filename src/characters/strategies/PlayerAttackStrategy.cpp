/*
 * Fires the player's weapon while it aims and directs special attacks at an opponent behind.
 * OnEnter caches the spawner and selector and, for a special attack, chooses the opponent once.
 * OnAttack then either fires or moves the aim target onto that choice, according to the state. The
 * explosive shot itself comes from OnAnimationAttack, which relies on the references cached at
 * entry.
 */
#include "characters/strategies/PlayerAttackStrategy.h"

#include <limits>
#include <stdexcept>

#include "characters/hub/CharacterBasic.h"
#include "characters/states/ReviveState.h"
#include "characters/states/SpecialAttackStates.h"
#include "characters/strategies/AimPoint.h"
#include "characters/strategies/AimStrategy.h"
#include "characters/weapons/ProjectileSpawner.h"
#include "characters/weapons/WeaponSelector.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"

namespace Character::Strategies::Attack {

using namespace Character::States;

namespace {

constexpr float SearchRadius = 20;
constexpr float BehindHalfAngle = 45;  ///< degrees off straight back within which an opponent counts

bool IsSpecialAttack(const IState* state) {
    return dynamic_cast<const SpinningJumpSpecialAttackState*>(state) ||
           dynamic_cast<const BackSlideSpecialAttackState*>(state);
}

}  // namespace

// Expects the character's current state to be the new one already, because that state decides
// whether an opponent is sought.
void PlayerAttackStrategy::OnEnter(Character::CharacterBasic& characterBasic) {
    _projectileSpawner = characterBasic.projectileSpawner.Get();
    _weaponSelector = characterBasic.weaponSelector.Get();
    if (IsSpecialAttack(characterBasic.CurrentState().get())) ChooseOpponentBehind(characterBasic);
}

// Keeps the nearest opponent less than 45 degrees off straight back: one at 40 degrees counts, one
// at 45 does not. The search is not repeated during the attack, so a closer opponent arriving
// later is not picked up.
void PlayerAttackStrategy::ChooseOpponentBehind(Character::CharacterBasic& characterBasic) {
    _results.fill(nullptr);
    _opponentCharacterBasic = nullptr;
    const SceneObject& self = characterBasic.Object();
    const Vector3 position = self.Position();
    const int count = Physics::OverlapSphere(position, SearchRadius, _results, characterBasic.opponentLayerMask);
    // Set before the early return, so that KeepAimOnOpponent has a point to use even when nobody
    // is near.
    _fallbackAimTargetPosition = position - self.Forward() * FallbackDistanceBehindCharacter;
    if (count == 0) return;

    const Vector3 backward = -self.Forward();
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        SceneObject& other = _results[static_cast<std::size_t>(i)]->Object();
        const Vector3 direction = Math::Normalized(other.Position() - position);
        // An opponent on the very same spot has no direction. Giving it 90 degrees makes the next
        // test reject it.
        const float angle = Math::SqrLength(direction) == 0 ? 90 : Math::Angle(backward, direction);
        if (angle >= BehindHalfAngle) continue;
        auto* hub = other.GetComponent<Character::CharacterBasic>();
        if (!hub) continue;
        const float distance = Math::Distance(position, hub->Object().Position());
        // The strict comparison keeps the earlier find on a tie, so a second collider of the same
        // character changes nothing.
        if (distance < nearest) {
            nearest = distance;
            _opponentCharacterBasic = hub;
        }
    }
}

// Dashing, dead and reviving characters do nothing here, and an unlisted or null state throws.
void PlayerAttackStrategy::OnAttack(Character::CharacterBasic& characterBasic, Aim::AimStrategy* aimStrategy,
                                    Character::WeaponSelector*,
                                    Pooling::Spawners::ProjectileSpawner* projectileSpawner) {
    IState* state = characterBasic.CurrentState().get();
    if (dynamic_cast<IdleState*>(state) || dynamic_cast<WalkState*>(state) || dynamic_cast<RunState*>(state))
        return NormalFire(aimStrategy, projectileSpawner);
    if (dynamic_cast<DashState*>(state)) return;
    if (IsSpecialAttack(state)) return KeepAimOnOpponent(characterBasic);
    if (dynamic_cast<DeadState*>(state) || dynamic_cast<ReviveState*>(state)) return;
    throw std::out_of_range("The character's current state has no attack.");
}

// Uses the spawner handed in by the caller, not the one cached at entry. A missing aim strategy
// counts as not aiming.
void PlayerAttackStrategy::NormalFire(Aim::AimStrategy* aimStrategy,
                                      Pooling::Spawners::ProjectileSpawner* projectileSpawner) {
    if (!projectileSpawner) {
        Log::Warning("ProjectileSpawner is not set for the weapon selector.");
        return;
    }
    // Every frame: the spawner's fire rate decides whether a shot leaves.
    if (aimStrategy && aimStrategy->IsAiming()) projectileSpawner->Fire();
}

// Run repeatedly during a special attack, so the target tracks the opponent as it moves. When the
// reference yields nobody, the point fixed at entry takes over.
void PlayerAttackStrategy::KeepAimOnOpponent(Character::CharacterBasic& characterBasic) {
    SceneObject* aimTarget = characterBasic.aimTarget.Get();
    if (!aimTarget) return;
    if (Character::CharacterBasic* opponent = _opponentCharacterBasic.Get()) {
        aimTarget->SetPosition(AimPointOf(opponent->Object()));
        return;
    }
    // Only x and z come from the fallback, and the target keeps its height. A character that
    // entered at the origin facing +z aims at x 0, z -50.
    aimTarget->SetPosition({_fallbackAimTargetPosition.x, aimTarget->Position().y, _fallbackAimTargetPosition.z});
}

// The switch must precede the shot for it to leave as an explosive, and the switch back restores
// the weapon held before. Both references are checked first, so the weapon is not changed when no
// shot can follow.
void PlayerAttackStrategy::OnAnimationAttack() {
    Character::WeaponSelector* selector = _weaponSelector.Get();
    Pooling::Spawners::ProjectileSpawner* spawner = _projectileSpawner.Get();
    if (!selector || !spawner) return;
    selector->SwitchWeapon(Character::WeaponType::Explosive);
    spawner->Fire();
    selector->SwitchBackToPreviousWeapon();
}

}  // namespace Character::Strategies::Attack
