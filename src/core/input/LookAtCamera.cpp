/*
 * Keeps an object facing the main camera, or facing away from it, by setting its rotation late in
 * the frame from a camera object cached on the first frame and looked up again by
 * UpdateCameraReference.
 */
#include "core/input/LookAtCamera.h"

#include "core/input/CameraService.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneObject.h"

namespace General {

void LookAtCamera::OnFirstFrame() {
    Camera* main = Camera::Main();
    if (!main) {
        Log::Warning("Main Camera not found!");
        return;
    }
    _mainCamera = main;
    _cameraTransform = &main->Object();
}

void LookAtCamera::UpdateCameraReference() {
    auto service = Services::CameraService::Instance();
    if (!service || !service->ActiveCamera()) return;
    Camera* main = Camera::Main();
    _mainCamera = main;
    _cameraTransform = main ? &main->Object() : nullptr;
}

void LookAtCamera::OnLateFrame() {
    if (!_cameraTransform) return;
    Vector3 direction = _cameraTransform->Position() - Object().Position();
    if (invertDirection) direction = -direction;
    if (lockX) direction.x = 0;
    if (lockY) direction.y = 0;
    if (lockZ) direction.z = 0;
    // Nothing is left to look along when the camera is at the same point or the remaining axes are
    // locked; the old rotation then stays.
    if (Math::SqrLength(direction) < 1e-10f) return;
    Object().SetRotation(Math::LookRotation(direction, Math::Up));
}

}  // namespace General
