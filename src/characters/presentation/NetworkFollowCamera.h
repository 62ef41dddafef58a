#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Character {

/// The owner's own camera on its player character: made when the character is spawned, following it from
/// high above in world axes, and gone with it.
class NetworkFollowCamera : public NetworkedComponent {
public:
    Template playerCameraTemplate;
    std::string cameraName = "Player Camera";
    std::int32_t priority = 10;
    Ref<SceneObject> trackingTarget;
    Vector3 positionDamping{1, 1, 1};
    Vector3 followOffset{5.4f, 16, -6.4f};

    void SetFollowOffset(Vector3 offset);
    void SetPositionDamping(Vector3 damping);
    VirtualCamera* FollowCamera() const { return _followCamera.Get(); }

protected:
    void OnSpawned() override;
    void OnDespawned() override;

private:
    void CreateCamera();
    void AddFollow();
    void AddLookAt();

    Ref<VirtualCamera> _followCamera;
    Ref<CameraFollow> _followComponent;
    Ref<CameraHardLookAt> _lookAtComponent;
};

}  // namespace Character
