#include "legacy/Lookups.h"

#include "engine/base/Ref.h"
#include "engine/scene/Application.h"

namespace Legacy {

Services::InputManager* FindInputManager() {
    SceneObject* object = Application::Current().FindObject("InputManager");
    return object ? object->GetComponent<Services::InputManager>() : nullptr;
}

Camera& MainCamera() {
    Camera* camera = Camera::Main();
    if (!camera) throw MissingReferenceError("the scene has no main camera");
    return *camera;
}

void FlatCameraAxes(Vector3& forward, Vector3& right) {
    const SceneObject& view = MainCamera().Object();
    forward = view.Forward();
    right = view.Right();
    forward.y = 0;
    right.y = 0;
    forward = Math::Normalized(forward);
    right = Math::Normalized(right);
}

void TimedEffect(const Template& effect, Vector3 at, Quaternion rotation, SceneObject* parent) {
    if (effect) Destroy(Instantiate(effect, at, rotation, parent), 1);
}

SceneObject* ChildNamed(const SceneObject& parent, std::string_view name) {
    for (SceneObject* child : parent.Children())
        if (SceneObject* found = child->FindInSubtree(name)) return found;
    return nullptr;
}

}  // namespace Legacy
