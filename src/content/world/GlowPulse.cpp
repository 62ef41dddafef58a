/*
 * Each frame, turns the running time into a sine wave and writes the matching emission to the
 * material.
 */
#include "content/world/GlowPulse.h"

#include <cmath>

#include "engine/base/Device.h"
#include "engine/render/Renderers.h"
#include "engine/scene/SceneObject.h"

namespace Content {

void GlowPulse::OnFrame() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer || seconds <= 0) return;
    const double phase = Time::TimeSinceStart() / seconds * 6.283185307;
    // With the defaults it starts at 0.8, peaks at 1.2 after 0.6 seconds and bottoms out at 0.4
    // after 1.8.
    const float k = low + (high - low) * static_cast<float>(0.5 + 0.5 * std::sin(phase));
    Material& m = renderer->Material();
    m.EnableKeyword("_EMISSION");
    m.SetColor("_EmissionColor", glow * k);
}

}  // namespace Content
