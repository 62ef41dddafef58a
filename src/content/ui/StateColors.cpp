/*
 * Two followers that copy state late each frame: one colours graphics by whether the button beside
 * it can be pressed, the other shows graphics along with a leader.
 */
#include "content/ui/StateColors.h"

#include "engine/scene/SceneObject.h"

namespace Content {

void StateColors::OnLateFrame() {
    auto* button = GetComponent<Button>();
    if (!button) return;
    for (const Entry& entry : entries)
        if (entry.graphic) entry.graphic->color = button->Interactable() ? entry.pressable : entry.unpressable;
}

void ShownWith::OnLateFrame() {
    // Without a leader the graphics are hidden.
    const bool shown = leader && leader->Enabled();
    for (const Ref<Graphic>& graphic : graphics)
        if (graphic) graphic->SetEnabled(shown);
}

}  // namespace Content
