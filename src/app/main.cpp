#include <csignal>
#include <thread>

#include "content/Scenes.h"
#include "engine/scene/Application.h"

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

    constexpr auto frame = std::chrono::microseconds(16667);
    auto next = std::chrono::steady_clock::now();
    while (!stopRequested && !app.QuitRequested()) {
        app.Step();
        next += frame;
        std::this_thread::sleep_until(next);
        if (std::chrono::steady_clock::now() > next + frame) next = std::chrono::steady_clock::now();
    }
    return 0;
}
