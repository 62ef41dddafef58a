/*
 * Registers enabled cameras with the render world and turns world positions into view, viewport
 * and screen coordinates. Matrices are computed afresh on each call from the object's pose and the
 * public fields, so there is no cached state to refresh.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Screen.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Application.h"
#include "engine/ui/Texture.h"

Camera* Camera::Main() {
    // Found by its tag, so that a component made with it in the same tree finds it in its creation step.
    for (SceneObject* object : Application::Current().FindObjectsWithTag("MainCamera"))
        if (Camera* camera = object->GetComponent<Camera>(); camera && camera->Enabled() && !camera->targetTexture)
            return camera;
    return nullptr;
}

void Camera::OnEnable() { RenderWorld::Current().cameras.emplace_back(this); }
void Camera::OnDisable() { RenderWorld::Remove(RenderWorld::Current().cameras, this); }

float Camera::Aspect() const {
    // A picture of zero height would divide by zero, so the screen's shape is used instead.
    if (targetTexture && targetTexture->height > 0)
        return static_cast<float>(targetTexture->width) / static_cast<float>(targetTexture->height);
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Matrix4 Camera::ViewMatrix() const {
    const SceneObject& o = Object();
    // Scale is fixed at one, so scaling the object does not stretch the view.
    return glm::inverse(Math::TRS(o.Position(), o.Rotation(), Math::One));
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1);
    const Vector4 clip = ProjectionMatrix() * view;
    // A point level with the camera has w near 0. Behind it w is negative and x and y come out
    // mirrored, so callers must check z.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(Screen::Width()), viewport.y * static_cast<float>(Screen::Height()),
            viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
