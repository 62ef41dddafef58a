/*
 * Advances an angle by frame time and sets the object on a horizontal circle, starting on the
 * centre's +z side.
 */
#include "content/world/Orbit.h"

#include <cmath>

#include "engine/base/Device.h"
#include "engine/scene/SceneObject.h"

namespace Content {

void Orbit::OnFrame() {
    angle_ += degreesPerSecond * Time::DeltaTime();
    const float a = angle_ * Math::Deg2Rad;
    Object().SetPosition(centre + Vector3{std::sin(a) * radius, 0, std::cos(a) * radius});
}

}  // namespace Content
