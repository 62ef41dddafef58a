#include "characters/presentation/NetworkFollowCamera.h"

#include <algorithm>

#include "characters/hub/CharacterBasic.h"
#include "characters/presentation/CameraShaker.h"
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/tween/Tween.h"

namespace Character {

namespace {
Vector3 NotNegative(Vector3 v) { return {std::max(v.x, 0.0f), std::max(v.y, 0.0f), std::max(v.z, 0.0f)}; }
}  // namespace

void NetworkFollowCamera::OnSpawned() {
    if (!IsOwner()) return;
    CreateCamera();
    AddFollow();
    AddLookAt();
}

void NetworkFollowCamera::OnDespawned() {
    if (_followCamera) Destroy(_followCamera->Object());
}

void NetworkFollowCamera::CreateCamera() {
    SceneObject& made = Instantiate(playerCameraTemplate);
    _followCamera = made.GetComponent<VirtualCamera>();
    if (!_followCamera) return;
    _followCamera->follow = trackingTarget;
    _followCamera->priority = priority;
    if (auto* shaker = made.GetComponent<General::CameraShaker>())
        shaker->SetMainCharacterBasic(GetComponent<CharacterBasic>());
    Log::Info("[NetworkFollowCamera] Created {} for {}", cameraName, Object().Name());
}

void NetworkFollowCamera::AddFollow() {
    if (!_followCamera) {
        Log::Warning("[NetworkFollowCamera] Camera not initialised; cannot add the follow behaviour.");
        return;
    }
    _followComponent = _followCamera;
    _followComponent->damping = NotNegative(positionDamping);
    _followComponent->followOffset = followOffset;
    Log::Info("[NetworkFollowCamera] Following {} in world space", trackingTarget ? trackingTarget->Name() : "nothing");
}

void NetworkFollowCamera::AddLookAt() {
    if (!_followCamera) {
        Log::Warning("[NetworkFollowCamera] Camera not initialised; cannot add the look-at behaviour.");
        return;
    }
    // It turns toward its target (the tracked point, unless the template names one) for a moment, then
    // keeps that angle while only the follow moves it.
    _lookAtComponent = _followCamera;
    const bool named = static_cast<bool>(_followCamera->lookAt);
    if (!named) _followCamera->lookAt = trackingTarget;
    Ref<VirtualCamera> camera = _followCamera;
    Tween::DelayedCall(camera.Get(), 0.2f, [camera] {
        if (camera) camera->lookAt.Reset();
    });
}

void NetworkFollowCamera::SetFollowOffset(Vector3 offset) {
    followOffset = offset;
    if (_followComponent) _followComponent->followOffset = offset;
}

void NetworkFollowCamera::SetPositionDamping(Vector3 damping) {
    positionDamping = damping;
    if (_followComponent) _followComponent->damping = NotNegative(damping);
}

}  // namespace Character
