#pragma once

#include <string_view>

#include "core/input/InputManager.h"
#include "engine/base/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneObject.h"

/// The few scene searches the single-player components share.
namespace Legacy {

/// The input service on the scene object named "InputManager", or nullptr.
Services::InputManager* FindInputManager();
/// The main camera; throws when the scene has none.
Camera& MainCamera();
/// The main camera's forward and right with their heights set to 0, each normalised.
void FlatCameraAxes(Vector3& forward, Vector3& right);
/// The first object of that name below `parent` (not `parent` itself), or nullptr.
SceneObject* ChildNamed(const SceneObject& parent, std::string_view name);
/// An instance of the effect at that pose, under `parent` when given, removed after 1 s; nothing without one.
void TimedEffect(const Template& effect, Vector3 at, Quaternion rotation, SceneObject* parent = nullptr);
/// A unit vector's rotation: looking along it with the world up, identity for a zero direction.
inline Quaternion LookAlong(Vector3 direction) { return Math::LookRotation(direction, Math::Up); }

}  // namespace Legacy
