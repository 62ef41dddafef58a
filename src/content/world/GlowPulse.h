#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace Content {

/// Breathes the emission of its object's renderer between `low` and `high` times `glow`.
class GlowPulse : public Component {
public:
    Color glow = Color::White();
    float low = 0.4f;
    float high = 1.2f;
    float seconds = 2.4f;  ///< one breath

protected:
    void OnFrame() override;
};

}  // namespace Content
