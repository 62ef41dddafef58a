/*
 * Opens the window, sound and local services around one Application and drives it at the display's
 * frame period. Each turn of the loop looks for a reason to stop, steps the application, presents
 * the picture and sleeps until the next frame is due. A signal, a closed window and a quit from
 * within the game all end up as the application's quit request.
 */
#include "app/RunGame.h"

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "platform/PlatformServices.h"

namespace {

// The handler does nothing but set this flag, which is all a signal handler may portably do; the
// loop reads it once a frame.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

}  // namespace

int RunGame(std::vector<SceneDefinition> buildList) {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    ApplicationSetup setup;
    setup.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    setup.scenes = std::move(buildList);
    auto app = std::make_unique<Application>(std::move(setup));
    Device::Scope scope(*app);
    PlatformServices::Of(*app) = PlatformServices::Local();

    std::string error;
    std::unique_ptr<Display> display = Display::Open(DisplaySettings{}, error);
    if (!display) {
        Log::Error("{}", error);
        return 1;
    }
    AudioSystem::Current().OpenDevice();
    Tracked drawing;
    app->Phase(FramePhase::Draw).Add(&drawing, [&] {
        display->Renderer().Render(display->Width(), display->Height());
    });

    using Steady = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(display->FramePeriod()));
    // After a quit, services get a few seconds to finish what must not be lost, saving above all.
    constexpr auto finishing = std::chrono::seconds(5);
    // Empty until a quit is first seen, then fixed, so repeated quit requests do not extend the
    // wait.
    std::optional<Steady::time_point> endBy;
    auto next = Steady::now();
    for (;;) {
        if (stopRequested || !display->PollEvents()) app->Quit();
        if (app->QuitRequested()) {
            if (!endBy) endBy = Steady::now() + finishing;
            if (app->ReadyToEnd() || Steady::now() > *endBy) break;
        }
        app->Step();
        display->Present();
        next += period;
        std::this_thread::sleep_until(next);
        // After a stall longer than one period the schedule restarts from now, instead of rushing
        // through the missed frames.
        if (Steady::now() > next + period) next = Steady::now();
    }
    // The draw callback refers to the display, so the application must go first.
    app.reset();
    display.reset();
    return 0;
}
