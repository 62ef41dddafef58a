/*
 * Closes at most one window per Escape press; an open entry without `close` still ends the search.
 */
#include "content/ui/BackKey.h"

#include "engine/input/InputSystem.h"

namespace Content {

void BackKey::OnFrame() {
    if (!InputSystem::Current().KeyPressed(Key::Escape)) return;
    for (const Window& w : windows)
        if (w.open && w.open()) {
            if (w.close) w.close();
            return;
        }
}

}  // namespace Content
