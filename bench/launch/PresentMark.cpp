// Preloaded into the real game by bench-launch: after each shown frame it writes "presented NANOSECONDS" on
// the monotonic clock to standard error, in order with the game's own log lines.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

struct SDL_Window;

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    real(window);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int length = std::snprintf(line, sizeof line, "presented %lld\n",
                                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    if (length > 0) (void)!write(2, line, static_cast<std::size_t>(length));
}
