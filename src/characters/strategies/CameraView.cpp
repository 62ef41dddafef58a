/*
 * Turns a stick reading into a ground direction as the camera sees it.
 */
#include "characters/strategies/CameraView.h"

#include "core/input/CameraService.h"
#include "engine/scene/SceneObject.h"

namespace Character::Strategies {

namespace {

// Height goes first, so that the result has unit length even for a tilted camera.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return Math::Normalized(v);
}

}  // namespace

bool TakeFlatCameraAxes(Vector3& forward, Vector3& right) {
    auto service = Services::CameraService::Instance();
    VirtualCamera* camera = service ? service->ActiveCamera() : nullptr;
    if (!camera) return false;
    forward = Flat(camera->Object().Forward());
    right = Flat(camera->Object().Right());
    return true;
}

Vector3 ViewDirection(Vector2 stick, Vector3 forward, Vector3 right) {
    const Vector2 s = Math::Normalized(stick);
    // The stick's y weighs forward and its x weighs right, so (0, 1) gives forward itself.
    return Flat(forward * s.y + right * s.x);
}

}  // namespace Character::Strategies
