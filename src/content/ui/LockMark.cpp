/*
 * Checks the button late each frame; without one, the mark keeps its state.
 */
#include "content/ui/LockMark.h"

#include "engine/scene/SceneObject.h"

namespace Content {

void LockMark::OnLateFrame() {
    auto* button = GetComponent<Button>();
    if (mark && button) mark->SetEnabled(!button->Interactable());
}

}  // namespace Content
