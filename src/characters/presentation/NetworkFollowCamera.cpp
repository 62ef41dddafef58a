/*
 * Builds a camera for the owning peer and steers it through added behaviours. OnSpawned creates
 * the camera first, since the follow and look-at steps attach to its object and give up with a
 * warning without it. The setters keep the public fields and the live follow behaviour in step.
 */
#include "characters/presentation/NetworkFollowCamera.h"

#include <algorithm>

#include "characters/hub/CharacterBasic.h"
#include "characters/presentation/CameraShaker.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/tween/Tween.h"

namespace Character {

namespace {
// Raises negative components to 0, so (-1, 2, 0) becomes (0, 2, 0).
Vector3 NotNegative(Vector3 v) { return {std::max(v.x, 0.0f), std::max(v.y, 0.0f), std::max(v.z, 0.0f)}; }
}  // namespace

void NetworkFollowCamera::OnSpawned() {
    if (!IsOwner()) return;
    CreateCamera();
    AddFollow();
    AddLookAt();
}

void NetworkFollowCamera::OnDespawned() {
    // Null on peers that do not own the character, as they made no camera. Destroying the object
    // takes the behaviours added to it along.
    if (_followCamera) Destroy(_followCamera->Object());
}

void NetworkFollowCamera::CreateCamera() {
    SceneObject& made = Instantiate(playerCameraTemplate);
    _followCamera = made.GetComponent<VirtualCamera>();
    if (!_followCamera) return;
    _followCamera->follow = trackingTarget;
    _followCamera->priority = priority;
    // The shaker is optional; a template without one gives a camera that does not shake.
    if (auto* shaker = made.GetComponent<General::CameraShaker>())
        shaker->SetMainCharacterBasic(GetComponent<CharacterBasic>());
    Log::Info("[NetworkFollowCamera] Created {} for {}", cameraName, Object().Name());
}

void NetworkFollowCamera::AddFollow() {
    if (!_followCamera) {
        Log::Warning("[NetworkFollowCamera] Camera not initialised; cannot add the follow behaviour.");
        return;
    }
    auto& follow = _followCamera->Object().AddComponent<CameraFollow>();  // world axes: it never turns with us
    follow.damping = NotNegative(positionDamping);
    follow.followOffset = followOffset;
    _followComponent = &follow;
    Log::Info("[NetworkFollowCamera] Following {} in world space", trackingTarget ? trackingTarget->Name() : "nothing");
}

void NetworkFollowCamera::AddLookAt() {
    if (!_followCamera) {
        Log::Warning("[NetworkFollowCamera] Camera not initialised; cannot add the look-at behaviour.");
        return;
    }
    // It turns toward the player for a moment, then keeps that angle while only the follow moves it.
    auto& lookAt = _followCamera->Object().AddComponent<CameraHardLookAt>();
    _lookAtComponent = &lookAt;
    Ref<CameraHardLookAt> added = &lookAt;
    // The camera may be destroyed within the 0.2 s, so the call goes through a Ref and does
    // nothing if the behaviour has gone.
    Tween::DelayedCall(&lookAt, 0.2f, [added] {
        if (added) Destroy(*added.Get());
    });
}

void NetworkFollowCamera::SetFollowOffset(Vector3 offset) {
    // Stored even without a camera, so an offset set before spawning is picked up by AddFollow.
    followOffset = offset;
    if (_followComponent) _followComponent->followOffset = offset;
}

void NetworkFollowCamera::SetPositionDamping(Vector3 damping) {
    // The field keeps the value as given; clamping happens where it is applied, here and in
    // AddFollow.
    positionDamping = damping;
    if (_followComponent) _followComponent->damping = NotNegative(damping);
}

}  // namespace Character
