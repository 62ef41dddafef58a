/*
 * Finds the main camera's brain once, on creation, and later asks it for the live camera, so the
 * main camera must exist by then.
 */
#include "core/input/CameraService.h"

#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Application.h"

namespace Services {

Ref<CameraService> CameraService::Instance() { return InstanceSlot<CameraService>(); }

void CameraService::OnCreate() {
    if (!ClaimInstance(*this)) return;
    Camera* main = Camera::Main();
    CameraBrain* brain = main ? main->GetComponent<CameraBrain>() : nullptr;
    if (!brain) {
        Log::Error("[CameraService] The main camera has no camera brain");
        return;
    }
    _cameraBrain = brain;
}

VirtualCamera* CameraService::ActiveCamera() const {
    if (!_cameraBrain) return nullptr;
    // Asked anew on each call, since the live camera can change; the cast gives nullptr for
    // another camera type.
    return dynamic_cast<VirtualCamera*>(_cameraBrain->ActiveVirtualCamera());
}

}  // namespace Services
