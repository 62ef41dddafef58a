/*
 * Starts the game as a child process with a chosen environment and judges it from outside, by its
 * exit status and what it writes to standard error. Program forks and reads the pipe, Home gives
 * the child a throwaway folder, and BaseEnvironment lists the variables it may see. A test waits
 * for a line of output where it needs one, sends a signal, then collects the status through Exit.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

/// The game as a real process with its standard error read back.
struct Program {
    // Above zero only while there is a child still to be reaped; Exit sets it back to -1.
    pid_t pid = -1;
    int err = -1;
    std::string output;

    explicit Program(const std::vector<std::string>& environment) {
        int pipes[2];
        if (pipe(pipes) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(pipes[1], 2);
            close(pipes[0]);
            std::vector<char*> env;
            for (const auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
            env.push_back(nullptr);
            char* argv[] = {const_cast<char*>(EXITZONE_PROGRAM), nullptr};
            execve(EXITZONE_PROGRAM, argv, env.data());
            // Reached only when execve fails. _exit leaves the test program's own exit handlers
            // and copied buffers alone.
            _exit(127);
        }
        // While the parent held a write end, read could never report the end of the output.
        close(pipes[1]);
        err = pipes[0];
    }
    ~Program() {
        // A result of 0 means the child still runs, so it is killed and then reaped to leave no
        // zombie behind.
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (err >= 0) close(err);
    }
    /// Reads standard error until it holds `text` or `seconds` pass.
    bool WaitFor(const std::string& text, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (output.find(text) == std::string::npos) {
            // Worked out anew each turn, so a steady trickle of output cannot stretch the limit.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{err, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            char buffer[4096];
            const ssize_t n = read(err, buffer, sizeof buffer);
            if (n <= 0) return output.find(text) != std::string::npos;
            output.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    /// Waits for the exit and returns the status, or -1 when it did not exit in time or died of a signal.
    int Exit(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // The number may now belong to another process, so the destructor must not signal
                // it.
                pid = -1;
                WaitFor("\x01", 0.2);  // the rest of its output
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(20000);
        }
        return -1;
    }
};

/// A home of its own for each test, so that the game's saved record stays out of the user's.
struct Home {
    std::string path;
    Home() {
        char name[] = "/tmp/exitzone-home-XXXXXX";
        if (const char* made = mkdtemp(name)) path = made;
    }
    ~Home() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

std::vector<std::string> BaseEnvironment(const Home& home) {
    // The child gets these variables and no others, so a display set for the test run does not
    // reach it.
    std::vector<std::string> env{"PATH=/usr/bin:/bin", std::string("LSAN_OPTIONS=suppressions=") + DRIVER_LEAKS,
                                 "HOME=" + home.path};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = getenv(name)) env.push_back(std::string(name) + "=" + value);
    return env;
}

TEST(Program, QuitsInOrderWithStatusZeroOnSigtermAndSigint) {
    Home home;
    for (int signal : {SIGTERM, SIGINT}) {
        auto env = BaseEnvironment(home);
        env.push_back("SDL_VIDEODRIVER=offscreen");
        Program game(env);
        ASSERT_GT(game.pid, 0);
        // The signal goes out only once the menu is up, so it meets a running game and not one
        // still starting.
        ASSERT_TRUE(game.WaitFor("Scene Loaded: Main Menu", 60)) << game.output;
        kill(game.pid, signal);
        EXPECT_EQ(game.Exit(30), 0) << game.output;
        EXPECT_EQ(game.output.find("error"), std::string::npos) << game.output;
    }
}

TEST(Program, WithoutADisplayItSaysSoInOneSentenceAndFails) {
    Home home;
    Program game(BaseEnvironment(home));
    ASSERT_GT(game.pid, 0);
    const int status = game.Exit(30);
    EXPECT_NE(status, 0);
    // Exit gives -1 for a timeout or a death by signal, so the program must end by itself. A
    // failed execve would pass here with 127, but would lack the message checked next.
    EXPECT_NE(status, -1);
    EXPECT_NE(game.output.find("no display"), std::string::npos) << game.output;
    EXPECT_EQ(std::count(game.output.begin(), game.output.end(), '\n'), 1) << game.output;
}

}  // namespace
