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
    if (targetTexture && targetTexture->height > 0)
        return static_cast<float>(targetTexture->width) / static_cast<float>(targetTexture->height);
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

Matrix4 Camera::ViewMatrix() const {
    const SceneObject& o = Object();
    return glm::inverse(Math::TRS(o.Position(), o.Rotation(), Math::One));
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1);
    const Vector4 clip = ProjectionMatrix() * view;
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vector3 local{(viewport.x * 2 - 1) * tanHalf * Aspect() * viewport.z,
                        (viewport.y * 2 - 1) * tanHalf * viewport.z, viewport.z};
    return Object().Position() + Math::Rotate(Object().Rotation(), local);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(Screen::Width()), screen.y / static_cast<float>(Screen::Height()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(Screen::Width()), viewport.y * static_cast<float>(Screen::Height()),
            viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const Vector3 far = ViewportToWorldPoint({viewport.x, viewport.y, 1});
    return {Object().Position(), Math::Normalized(far - Object().Position())};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({v.x, v.y});
}
