#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

/// How buttons show their state beyond their own tint: the colours of their words and signs, a price sign
/// that comes and goes with its number, a thumb button sunk while held.
namespace Content {

/// Colours graphics by whether the button on its object can be pressed: a tab's caption reads dark on the lit
/// face of the open tab, a locked level shows its padlock. A colour with no alpha hides its graphic.
class StateColors : public Component {
public:
    struct Entry {
        Ref<Graphic> graphic;
        Color pressable;
        Color unpressable;
    };
    std::vector<Entry> entries;

protected:
    void OnLateFrame() override;
};

/// Shows its graphics only while `leader` is enabled: a price's coin comes and goes with its number.
class ShownWith : public Component {
public:
    Ref<Graphic> leader;
    std::vector<Ref<Graphic>> graphics;

protected:
    void OnLateFrame() override;
};

/// Sinks a thumb button's face while a finger holds it, as a key goes down under a press.
class HeldLook : public Component {
public:
    Ref<SceneObject> face;
    float heldScale = 0.9f;

protected:
    void OnLateFrame() override;
};

}  // namespace Content
