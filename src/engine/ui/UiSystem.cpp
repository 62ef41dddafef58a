#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/scene/Application.h"
#include "engine/ui/Controls.h"

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::Width()) / referenceResolution.x;
    const float h = static_cast<float>(Screen::Height()) / referenceResolution.y;
    const float m = Math::Clamp01(matchWidthOrHeight);
    return std::exp(std::log(w) * (1 - m) + std::log(h) * m);
}

void Canvas::OnEnable() { UiSystem::Current().Register(*this); }
void Canvas::OnDisable() { UiSystem::Current().Unregister(*this); }

UiSystem::UiSystem() { InputSystem::Current().OnDevicesUpdated.Add(this, &UiSystem::RoutePointers); }

UiSystem& UiSystem::Current() { return Device::Current().Extension<UiSystem>(); }

void UiSystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> out;
    for (const auto& c : canvases_)
        if (c && c->IsActiveAndEnabled()) out.push_back(c.Get());
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void UiSystem::Layout() {
    for (Canvas* canvas : Canvases()) {
        SceneObject& root = canvas->Object();
        RectTransform* rt = root.GetComponent<RectTransform>();
        if (!rt) rt = &root.AddComponent<RectTransform>();
        if (canvas->renderMode == Canvas::Mode::Screen) {
            const float s = canvas->ScaleFactor();
            rt->Stretch();
            rt->pivot = {0, 0};
            rt->Layout({0, 0, static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s},
                       {0, 0}, {s, s});
        } else {
            const Vector2 size = canvas->worldSize;
            rt->Stretch();
            rt->pivot = {0.5f, 0.5f};
            rt->Layout({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, {0, 0}, {1, 1});
        }
        for (SceneObject* child : root.Children()) LayoutTree(*child, rt);
    }
}

void UiSystem::LayoutTree(SceneObject& object, const RectTransform* parent) {
    if (!object.ActiveSelf()) return;
    RectTransform* rt = object.GetComponent<RectTransform>();
    if (rt) rt->Layout(parent->LocalRect(), parent->ScreenOrigin(), parent->ScreenScale());
    if (SafeArea* safe = object.GetComponent<SafeArea>(); safe && rt) {
        safe->Fit();
        rt->Layout(parent->LocalRect(), parent->ScreenOrigin(), parent->ScreenScale());
    }
    for (SceneObject* child : object.Children()) LayoutTree(*child, rt ? rt : parent);
}

void UiSystem::Collect(SceneObject& object, Canvas& canvas, Rect clip, bool clipped, std::vector<DrawItem>& out) {
    if (!object.ActiveSelf()) return;
    for (const auto& c : object.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled() && g->Rect())
            out.push_back({g, &canvas, clip, clipped});
    if (object.GetComponent<ScrollView>())
        if (auto* rt = object.GetComponent<RectTransform>()) {
            const Rect own = rt->ScreenRect();
            clip = clipped ? clip.Intersect(own) : own;
            clipped = true;
        }
    for (SceneObject* child : object.Children()) Collect(*child, canvas, clip, clipped, out);
}

std::vector<UiSystem::DrawItem> UiSystem::ScreenDrawList() {
    std::vector<DrawItem> out;
    for (Canvas* canvas : Canvases())
        if (canvas->renderMode == Canvas::Mode::Screen) Collect(canvas->Object(), *canvas, {}, false, out);
    return out;
}

std::vector<UiSystem::DrawItem> UiSystem::CanvasDrawList(Canvas& canvas) {
    std::vector<DrawItem> out;
    Collect(canvas.Object(), canvas, {}, false, out);
    return out;
}

Graphic* UiSystem::Raycast(Vector2 screen) {
    auto list = ScreenDrawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        if (g->Rect()->ScreenRect().Contains(screen)) return g;
    }
    return nullptr;
}

namespace {
Component* HandlerFor(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}
/// Pixels a pointer moves before a press on a list item becomes a drag of the list.
constexpr float DragThreshold = 12;
Component* ScrollAround(SceneObject& object) {
    for (SceneObject* o = object.Parent(); o; o = o->Parent())
        if (auto* scroll = o->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled()) return scroll;
    return nullptr;
}
bool IsWithin(SceneObject* object, SceneObject& ancestor) {
    for (SceneObject* o = object; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}
}  // namespace

void UiSystem::Hover(Vector2 mouse) {
    Graphic* hit = Raycast(mouse);
    Component* now = hit ? HandlerFor(&hit->Object()) : nullptr;
    if (hovered_.Get() == now) return;
    if (hovered_) dynamic_cast<PointerHandler*>(hovered_.Get())->PointerHover(false);
    hovered_ = now;
    if (now) dynamic_cast<PointerHandler*>(now)->PointerHover(true);
}

void UiSystem::RoutePointers() {
    InputSystem& input = InputSystem::Current();
    const Vector2 wheel = input.MouseWheel();
    if (input.PointerEvents().empty() && wheel == Vector2{0, 0}) return;
    Layout();
    if (wheel != Vector2{0, 0})
        if (Graphic* hit = Raycast(input.MousePosition()))
            for (SceneObject* o = &hit->Object(); o; o = o->Parent())
                if (auto* scroll = o->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled()) {
                    scroll->PointerScroll(wheel);
                    break;
                }
    for (const PointerEvent& e : input.PointerEvents()) {
        switch (e.phase) {
            case PointerEvent::Phase::Down: {
                Graphic* hit = Raycast(e.position);
                input.SetPointerOverInterface(e.id, hit != nullptr);
                captured_.erase(e.id);
                if (!hit) break;
                if (Component* handler = HandlerFor(&hit->Object())) {
                    captured_[e.id] = Ref<Component>(handler);
                    downAt_[e.id] = e.position;
                    dynamic_cast<PointerHandler*>(handler)->PointerDown(e);
                }
                break;
            }
            case PointerEvent::Phase::Move: {
                if (e.id == InputSystem::MousePointer) Hover(e.position);
                auto found = captured_.find(e.id);
                if (found == captured_.end() || !found->second) break;
                auto* handler = dynamic_cast<PointerHandler*>(found->second.Get());
                if (handler->LetsDragsThrough() && Math::Distance(e.position, downAt_[e.id]) > DragThreshold)
                    if (Component* scroll = ScrollAround(found->second->Object())) {
                        handler->PointerUp(e, false);
                        found->second = Ref<Component>(scroll);
                        handler = dynamic_cast<PointerHandler*>(scroll);
                        handler->PointerDown({e.id, PointerEvent::Phase::Down, downAt_[e.id]});
                    }
                handler->PointerDrag(e);
                break;
            }
            case PointerEvent::Phase::Up:
            case PointerEvent::Phase::Cancel: {
                auto found = captured_.find(e.id);
                if (found == captured_.end()) break;
                Ref<Component> handler = found->second;
                captured_.erase(found);
                if (!handler) break;
                Graphic* hit = e.phase == PointerEvent::Phase::Up ? Raycast(e.position) : nullptr;
                const bool inside = hit && IsWithin(&hit->Object(), handler->Object());
                dynamic_cast<PointerHandler*>(handler.Get())->PointerUp(e, inside);
                break;
            }
        }
    }
}
