#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"

namespace Character::Strategies {

/// Where a shot at an object should land: the middle of its first collider, else its position.
inline Vector3 AimPointOf(const SceneObject& object) {
    const Collider* collider = object.GetComponent<Collider>();
    return collider ? collider->WorldBounds().center : object.Position();
}

}  // namespace Character::Strategies
