/*
 * Wraps an object's transform getters and setters in lambdas for `To`; these hold a bare
 * reference, and naming the object as owner keeps them from being called after its life has ended.
 */
#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

/// Tweens of an object's transform; each belongs to the object and ends with it.
namespace Tween {

inline TweenHandle LocalScale(SceneObject& object, Vector3 endValue, float duration) {
    return To(
        &object, [&object] { return object.LocalScale(); }, [&object](Vector3 v) { object.SetLocalScale(v); }, endValue,
        duration);
}

inline TweenHandle LocalPosition(SceneObject& object, Vector3 endValue, float duration) {
    return To(
        &object, [&object] { return object.LocalPosition(); }, [&object](Vector3 v) { object.SetLocalPosition(v); },
        endValue, duration);
}

// Each step converts the world position through the parent as it stands then, even if the parent
// moves meanwhile.
inline TweenHandle Position(SceneObject& object, Vector3 endValue, float duration) {
    return To(
        &object, [&object] { return object.Position(); }, [&object](Vector3 v) { object.SetPosition(v); }, endValue,
        duration);
}

}  // namespace Tween
