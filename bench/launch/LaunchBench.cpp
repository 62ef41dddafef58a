// The real game as a process on the running display: from its start to the first drawn menu, and from a
// click on Host to the first drawn frame of Level 1. A preloaded library marks each shown frame on standard
// error; the click goes through the display server as a person's would (xdotool). Prints one "name value"
// line a figure.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/input/Screen.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "session/network/NetworkUI.h"
#include "support/TestApp.h"

namespace {

using Steady = std::chrono::steady_clock;

/// Where the menu's Host button lies in the game's 1280×720 window, in window pixels from the top left:
/// the menu laid out by the same code in a device of this process.
std::pair<int, int> HostButtonInWindow() {
    TestApp t(Content::BuildList());
    Screen::SetSize(1280, 720);
    t.RunFor(1);
    UiSystem::Current().Layout();
    const Vector2 at =
        FindObjectOfType<UI::Network::NetworkUI>()->hostButton->GetComponent<RectTransform>()->ScreenRect().Center();
    t.log().Clear();
    return {static_cast<int>(at.x), 720 - static_cast<int>(at.y)};
}

/// The game's standard error, read line by line as it comes.
class Game {
public:
    explicit Game(const std::string& home) {
        int pipes[2];
        if (pipe(pipes) != 0) return;
        start = Steady::now();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(pipes[1], 2);
            close(pipes[0]);
            setenv("HOME", home.c_str(), 1);
            setenv("LD_PRELOAD", PRESENT_MARK, 1);
            execl(EXITZONE_PROGRAM, EXITZONE_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipes[1]);
        err_ = pipes[0];
    }
    ~Game() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(50000);
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        if (err_ >= 0) close(err_);
    }

    /// The time of the first frame shown after the log line that holds `text`, within `seconds`.
    std::optional<Steady::time_point> FirstFrameAfter(const std::string& text, double seconds) {
        const auto end =
            Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
        bool seen = false;
        for (std::string line; Next(line, end);) {
            if (!seen) {
                seen = line.find(text) != std::string::npos;
            } else if (line.rfind("presented ", 0) == 0) {
                return Steady::time_point(std::chrono::nanoseconds(std::stoll(line.substr(10))));
            }
        }
        return std::nullopt;
    }

    Steady::time_point start;

private:
    bool Next(std::string& line, Steady::time_point end) {
        for (;;) {
            if (const auto newline = buffer_.find('\n'); newline != std::string::npos) {
                line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Steady::now()).count();
            pollfd p{err_, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
            char chunk[4096];
            const ssize_t n = read(err_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int err_ = -1;
    std::string buffer_;
};

double Milliseconds(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// One launch: the start, and the level's load after a click on Host.
std::optional<std::pair<double, double>> Launch(std::pair<int, int> host) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("exitzone-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::optional<std::pair<double, double>> figures;
    {
        Game game(home.string());
        const auto menu = game.FirstFrameAfter("Scene Loaded: Main Menu", 30);
        if (!menu) {
            std::fprintf(stderr, "the menu was never drawn\n");
        } else {
            // A moment for the menu to settle, as a person would take to find the button.
            game.FirstFrameAfter("presented", 1.0);
            usleep(500000);
            const std::string click = "xdotool search --sync --name 'Exit Zone' mousemove --window %1 " +
                                      std::to_string(host.first) + " " + std::to_string(host.second) + " click 1";
            const auto pressed = Steady::now();
            if (std::system(click.c_str()) != 0) std::fprintf(stderr, "xdotool could not click Host\n");
            const auto level = game.FirstFrameAfter("Scene Loaded: Level 1", 30);
            if (!level)
                std::fprintf(stderr, "Level 1 was never drawn\n");
            else
                figures = std::pair{Milliseconds(*menu - game.start), Milliseconds(*level - pressed)};
        }
    }
    std::filesystem::remove_all(home);
    return figures;
}

}  // namespace

int main() {
    const auto host = HostButtonInWindow();
    // The median of five launches: the first also warms the disk cache for the others.
    std::vector<double> starts, loads;
    for (int i = 0; i < 5; ++i)
        if (const auto f = Launch(host)) {
            starts.push_back(f->first);
            loads.push_back(f->second);
        }
    if (starts.empty()) return 1;
    std::sort(starts.begin(), starts.end());
    std::sort(loads.begin(), loads.end());
    std::printf("start_ms %.0f\n", starts[starts.size() / 2]);
    std::printf("level_load_ms %.0f\n", loads[loads.size() / 2]);
    return 0;
}
