#include <csignal>
#include <optional>
#include <thread>

#include "content/Scenes.h"
#include "engine/scene/Application.h"
#include "platform/PlatformServices.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

}  // namespace

int main() {
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    ApplicationSetup setup;
    setup.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    setup.scenes = Content::BuildList();
    Application app(std::move(setup));
    PlatformServices::Of(app) = PlatformServices::Local();

    constexpr auto frame = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    // After a quit, services get a few seconds to finish what must not be lost, saving above all.
    constexpr auto finishing = std::chrono::seconds(5);
    std::optional<std::chrono::steady_clock::time_point> endBy;
    for (;;) {
        if (stopRequested) app.Quit();
        if (app.QuitRequested()) {
            if (!endBy) endBy = std::chrono::steady_clock::now() + finishing;
            if (app.ReadyToEnd() || std::chrono::steady_clock::now() > *endBy) break;
        }
        app.Step();
        next += frame;
        std::this_thread::sleep_until(next);
        if (std::chrono::steady_clock::now() > next + frame) next = std::chrono::steady_clock::now();
    }
    return 0;
}
