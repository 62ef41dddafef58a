/*
 * Subtracts a hit from the health count, and refuses it once a frame update has marked the body
 * dead.
 */
#include "legacy/player/HealthSystem.h"

bool HealthSystem::DealDamage(std::int32_t damage) {
    if (isDead_) return false;
    health -= damage;
    return true;
}
