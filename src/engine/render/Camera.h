#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

struct Texture;

/// A perspective view from its object along the object's forward. The main camera is the first enabled one on
/// an object tagged "MainCamera". Screen points are pixels from the bottom-left with z the distance in front
/// of the camera; viewport points run from 0 to 1.
class Camera : public Component {
public:
    float fieldOfView = 60;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::Rgb(0x1b2030);
    /// When set, the camera draws the scene into this picture every frame, before the screen is drawn, and is
    /// never the main camera.
    std::shared_ptr<Texture> targetTexture;

    static Camera* Main();

    float Aspect() const;
    Matrix4 ViewMatrix() const;
    /// Depth from -1 (near) to 1 (far), as the drawing needs it.
    Matrix4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
