/*
 * Opens a hidden display and hooks its renderer into the draw phase of a test's application.
 */
#include "support/Offscreen.h"

#include "engine/render/Renderer.h"

std::unique_ptr<Display> OpenOffscreen(TestApp& t, const Tracked& owner, int width, int height, std::string& error) {
    DisplaySettings settings;
    settings.width = width;
    settings.height = height;
    settings.offscreen = true;
    settings.vsync = false;
    std::unique_ptr<Display> display = Display::Open(settings, error);
    if (!display) return nullptr;
    // The callback keeps a plain pointer, so the caller must hold the display while `owner` lives
    // and frames run.
    Display* shown = display.get();
    t->Phase(FramePhase::Draw).Add(&owner, [shown] { shown->Renderer().Render(shown->Width(), shown->Height()); });
    return display;
}
