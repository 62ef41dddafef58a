#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

/// The root of an interface: its rectangles are laid out on a 1920×1080 reference scaled to the screen, between
/// fitting the width and fitting the height. A world-space canvas is drawn in the scene instead, one canvas
/// unit to `worldUnitsPerUnit` world units, with its object's pose.
class Canvas : public Component {
public:
    enum class Mode { Screen, World };

    Mode renderMode = Mode::Screen;
    int sortOrder = 0;
    Vector2 referenceResolution{1920, 1080};
    /// 0 fits the width, 1 the height; between them the scale is their geometric blend.
    float matchWidthOrHeight = 0.5f;
    /// For a world-space canvas: its size in canvas units, and world units per canvas unit.
    Vector2 worldSize{400, 100};
    float worldUnitsPerUnit = 0.01f;

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};
