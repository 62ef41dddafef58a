#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

class SceneObject;

namespace General {

/// A billboard: late in each frame it turns its object toward the main camera (or away from it), with the
/// locked axes left out of the direction.
class LookAtCamera : public Component {
public:
    bool invertDirection = false;
    bool lockX = false;
    bool lockY = false;
    bool lockZ = false;

    void UpdateCameraReference();

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    Ref<Camera> _mainCamera;
    Ref<SceneObject> _cameraTransform;
};

}  // namespace General
