#pragma once

#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Tracked.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

/// The running device's interface: its canvases, their layout, and the pointers routed to the controls. A
/// pointer goes to the topmost raycast target under it and from there to the nearest control at or above it;
/// that control keeps the pointer until it comes up.
class UiSystem : public Tracked {
public:
    UiSystem();
    static UiSystem& Current();

    /// A graphic to draw, in drawing order, with the screen rectangle it is clipped to.
    struct DrawItem {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        Rect clip;
        bool clipped = false;
    };

    /// Lays out every enabled canvas for the current screen size.
    void Layout();
    /// Every visible graphic of the screen-space canvases, bottom first (call Layout before).
    std::vector<DrawItem> ScreenDrawList();
    /// The same for one world-space canvas, rectangles in canvas units.
    std::vector<DrawItem> CanvasDrawList(Canvas& canvas);
    std::vector<Canvas*> Canvases() const;
    /// The topmost raycast target at that screen point, or nullptr.
    Graphic* Raycast(Vector2 screen);

private:
    friend class Canvas;
    void Register(Canvas& canvas) { canvases_.emplace_back(canvas); }
    void Unregister(Canvas& canvas);
    void RoutePointers();
    void LayoutTree(SceneObject& object, const RectTransform* parent);
    void Collect(SceneObject& object, Canvas& canvas, Rect clip, bool clipped, std::vector<DrawItem>& out);

    std::vector<Ref<Canvas>> canvases_;
    void Hover(Vector2 mouse);
    std::map<int, Ref<Component>> captured_;
    std::map<int, Vector2> downAt_;
    Ref<Component> hovered_;
};
