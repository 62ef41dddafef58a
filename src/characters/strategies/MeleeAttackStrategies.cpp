/*
 * Turns the attack clip's event into at most one damage request. OnEnter must run before the
 * event, since it caches the weapon selector whose attack points are probed. The subclasses differ
 * only in the reach they pass to the constructor.
 */
#include "characters/strategies/MeleeAttackStrategies.h"

#include "characters/health/HealthSystem.h"
#include "characters/hub/CharacterBasic.h"
#include "characters/weapons/WeaponSelector.h"
#include "engine/physics/Physics.h"

namespace Character::Strategies::Attack {

MeleeAttackStrategy::MeleeAttackStrategy(Character::CharacterBasic& characterBasic, float reach)
    : AttackStrategy(characterBasic), reach_(reach) {}

void MeleeAttackStrategy::OnEnter(Character::CharacterBasic& characterBasic) {
    _results = {};  // a fresh buffer for each state
    _weaponSelector = characterBasic.weaponSelector.Get();
}

// Tries the points in list order, skipping empty references, and stops at the first one whose
// sphere touches an opponent. A missing selector or point list makes the blow do nothing.
void MeleeAttackStrategy::OnAnimationAttack() {
    Character::WeaponSelector* selector = _weaponSelector.Get();
    if (!selector) return;
    const std::vector<Ref<SceneObject>>* points = selector->GetAttackPoints();
    if (!points) return;
    Character::CharacterBasic& self = CharacterBasic();
    for (const Ref<SceneObject>& point : *points) {
        if (!point) continue;
        // Only the first collider is used below, so the order in which the query fills the buffer
        // decides who is hit.
        const int count =
            Physics::OverlapSphere(point->Position(), reach_, _results, self.opponentLayerMask, TriggerQuery::Ignore);
        if (count == 0) continue;
        // One blow hurts at most one character, once.
        if (auto* health = _results[0]->Object().GetComponent<Character::HealthSystem>())
            health->RequestTakeDamageServerRpc(self.attackDamage, Math::Zero, 0, Character::WeaponType::Pistol);
        return;
    }
}

}  // namespace Character::Strategies::Attack
