/*
 * Keeps a list of players gathered once at creation and searches it anew on each query, so deaths
 * and movement show at once but players added later do not. The on-screen test uses the same
 * search and fails when no player is living.
 */
#include "legacy/enemies/FindClosestPlayer.h"

#include "engine/render/Camera.h"
#include "engine/scene/Application.h"
#include "legacy/Lookups.h"
#include "legacy/player/HealthSystem.h"
#include "legacy/player/PlayerMovement.h"

void FindClosestPlayer::OnCreate() {
    playerMovements.clear();
    for (PlayerMovement* player : FindObjectsOfType<PlayerMovement>()) playerMovements.emplace_back(player);
}

SceneObject* FindClosestPlayer::GetPlayer() const {
    SceneObject* closest = nullptr;
    float best = Math::Infinity;
    const Vector3 from = Object().Position();
    for (const auto& player : playerMovements) {
        if (!player) continue;
        SceneObject& body = player->Object();
        // A player without a HealthSystem counts as living.
        if (auto* health = body.GetComponent<HealthSystem>(); health && health->IsDead()) continue;
        const float distance = Math::Distance(from, body.Position());
        if (distance < best) {
            best = distance;
            closest = &body;
        }
    }
    return closest;
}

bool FindClosestPlayer::IsInCameraView() const {
    if (!GetPlayer()) return false;
    const Vector3 view = Legacy::MainCamera().WorldToViewportPoint(Object().Position());
    // A point behind the camera can still project into the 0 to 1 square, so depth is checked too.
    return view.x >= 0 && view.x <= 1 && view.y >= 0 && view.y <= 1 && view.z >= 0;
}
