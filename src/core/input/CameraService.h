#pragma once

#include "engine/base/Ref.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Component.h"

namespace Services {

/// Tells which virtual camera the main camera follows, for turning stick input into view-relative directions.
class CameraService : public Component {
public:
    static Ref<CameraService> Instance();

    /// The brain's live camera when it is a standard virtual camera; nullptr otherwise or without a brain.
    VirtualCamera* ActiveCamera() const;

protected:
    void OnCreate() override;

private:
    Ref<CameraBrain> _cameraBrain;
};

}  // namespace Services
