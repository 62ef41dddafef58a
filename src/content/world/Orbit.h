#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Content {

/// Circles its object slowly around a centre, level with it.
class Orbit : public Component {
public:
    Vector3 centre{0, 0, 0};
    float radius = 6;
    float degreesPerSecond = 6;

protected:
    void OnFrame() override;

private:
    float angle_ = 0;
};

}  // namespace Content
