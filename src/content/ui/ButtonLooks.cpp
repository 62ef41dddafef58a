/*
 * Copies button or leader state onto graphics every late frame, so colours, enabled flags or
 * scales set elsewhere on them don't last.
 */
#include "content/ui/ButtonLooks.h"

#include "engine/scene/SceneObject.h"

namespace Content {

void StateColors::OnLateFrame() {
    auto* button = GetComponent<Button>();
    if (!button) return;
    for (const Entry& entry : entries)
        if (entry.graphic) entry.graphic->color = button->Interactable() ? entry.pressable : entry.unpressable;
}

void ShownWith::OnLateFrame() {
    // An unset leader counts as hidden, which disables the graphics too.
    const bool shown = leader && leader->Enabled();
    for (const Ref<Graphic>& graphic : graphics)
        if (graphic) graphic->SetEnabled(shown);
}

void HeldLook::OnLateFrame() {
    auto* button = GetComponent<OnScreenButton>();
    if (!face || !button) return;
    // Release sets scale 1, not the face's earlier scale.
    const float scale = button->IsHeld() ? heldScale : 1;
    face->SetLocalScale({scale, scale, scale});
}

}  // namespace Content
