// The whole frame of Level 1's busiest fight drawn at 1280×720 by the real renderer, on whatever OpenGL ES
// the display offers (scripts/bench runs it on a software rasteriser), and the process's peak resident
// memory by then. Prints one "name value" line a figure.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/Fight.h"
#include "support/Offscreen.h"

namespace {

/// The most enemies Level 1 puts on the ground at once: the sawmill's packs, twenty, all released together.
constexpr int BusiestFight = 20;

}  // namespace

int main() {
    Fight fight;
    Fight::Player* drawn = fight.AddDrawn(1280, 720);
    if (!drawn) return 1;
    Fight::Player& host = *drawn;
    Display& display = *fight.display;
    fight.Add();
    if (!fight.Start()) {
        std::fprintf(stderr, "the devices never reached Level 1\n");
        return 1;
    }
    using Steady = std::chrono::steady_clock;
    std::vector<double> times;
    for (int frame = -3 * 60; frame < 20 * 60; ++frame) {
        fight.Hold(BusiestFight);
        fight.Play();
        for (auto& t : fight.rig.apps) {
            const auto start = Steady::now();
            t->Frame();
            if (t.get() == host.app) {
                display.Present();
                if (frame >= 0)
                    times.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
            }
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("draw_p95_ms %.2f\n", times[static_cast<std::size_t>(0.95 * static_cast<double>(times.size() - 1))]);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_memory_mb %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}
