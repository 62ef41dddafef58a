/*
 * Steers the enemy's navigation agent through three states: idle, chasing the nearest living
 * player, and returning to where it started. Being on screen starts a chase from any state; losing
 * the player or a distance over 30 ends it. The destination is set anew each frame, and Shooter_II
 * gets a point on a circle around the player instead of the player itself. Death switches off the
 * agent, the player search and the character controller.
 */
#include "legacy/enemies/EnemyMovement.h"

#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "legacy/enemies/EnemyType.h"
#include "legacy/enemies/FindClosestPlayer.h"
#include "legacy/player/HealthSystem.h"

void EnemyMovement::OnFirstFrame() {
    // The starting point also fixes the sense of the orbit: from 0 the index counts up, from 7 it
    // counts down.
    initialDirectionIndex = directionIndex = Random::Range(0, 2) == 0 ? 0 : 7;
    defaultMoveSpeed_ = 5;
    initialPosition = Object().Position();
    agent = GetComponent<NavigationAgent>();
    enemyType = GetComponent<EnemyType>();
    findClosestPlayer = GetComponent<FindClosestPlayer>();
    healthSystem = GetComponent<HealthSystem>();
    state = State::Idle;
}

void EnemyMovement::OnFrame() {
    if (healthSystem->IsDead()) {
        agent->SetEnabled(false);
        findClosestPlayer->SetEnabled(false);
        if (auto* body = GetComponent<CharacterController>()) body->SetEnabled(false);
        return;
    }
    if (!agent->IsOnNavMesh()) return;
    // Runs before the switch, so a returning enemy that is on screen goes back to chasing in the
    // same frame.
    if (findClosestPlayer->IsInCameraView()) state = State::Chasing;
    targetPlayer_ = findClosestPlayer->GetPlayer();

    const Vector3 here = Object().Position();
    switch (state) {
        case State::Returning:
            agent->SetDestination(initialPosition);
            if (Math::Distance(here, initialPosition) < 1) state = State::Idle;
            break;
        case State::Chasing: {
            if (!targetPlayer_) {
                state = State::Returning;
                return;
            }
            const Vector3 player = targetPlayer_->Position();
            if (enemyType->type == EnemyType::Type::Shooter_II)
                agent->SetDestination(Orbit(player));
            else
                agent->SetDestination(player);
            if (Math::Distance(here, player) > 30) state = State::Returning;
            break;
        }
        case State::Idle: break;
    }
    agent->Move(Vector3{0, -5, 0} * Time::DeltaTime());
}

Vector3 EnemyMovement::Orbit(Vector3 player) {
    const Vector3 direction = directions[directionIndex];
    const Vector3 unit = Math::Normalized(direction);
    // The ray uses the unit vector, but the point below uses the raw direction, so a diagonal with
    // reach 5 lies about 5.3 out.
    const LayerMask walls = Layers::Mask({"Environment"});
    // As far out as 5 m, closer where a wall stands in the way.
    float reach = 0;
    for (float length : {5.0f, 4.0f, 3.0f, 2.0f, 1.0f})
        if (!Physics::Raycast(player + Math::Up, unit, length, walls)) {
            // The longest free length wins. If even 1 is blocked, reach stays 0 and the point is
            // the player's own position.
            reach = length;
            break;
        }
    const Vector3 point = player + direction * reach;
    // Within 3 of the point the index moves on, wrapping between 7 and 0. The point returned is
    // still the old one; the new index counts from the next call.
    if (Math::Distance(Object().Position(), point) < 3) {
        if (initialDirectionIndex == 0) {
            directionIndex = directionIndex == 7 ? 0 : directionIndex + 1;
            Log::Info("{}", directionIndex);
        } else {
            directionIndex = directionIndex == 0 ? 7 : directionIndex - 1;
        }
    }
    return point;
}
