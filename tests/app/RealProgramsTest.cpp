#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "progression/save/CloudSaveManager.h"
#include "progression/save/GameData.h"
#include "support/Shell.h"

namespace {

namespace fs = std::filesystem;

/// A folder of its own for one run of a script, removed afterwards.
struct WorkFolder {
    fs::path path;
    explicit WorkFolder(const std::string& name)
        : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~WorkFolder() { fs::remove_all(path); }
};

struct ScriptRun {
    std::string output;
    int status = -1;
    bool skipped = false;
    std::string skipReason;
};

/// Runs one of the scripts beside this test on `program`, in `work`. A script skips with status 77 and says why
/// on a line that starts with "SKIP: ".
ScriptRun RunScript(const char* script, const char* program, const fs::path& work) {
    // The graphics driver keeps a few allocations until the process ends; they are not the game's leaks.
    ::setenv("LSAN_OPTIONS", (std::string("suppressions=") + DRIVER_LEAKS).c_str(), 1);
    ScriptRun run;
    run.output =
        Shell(std::string("bash ") + EZ_APP_SCRIPTS + "/" + script + " " + program + " " + work.string() + " 2>&1",
              run.status);
    std::printf("%s", run.output.c_str());
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 77) {
        run.skipped = true;
        const auto at = run.output.find("SKIP: ");
        run.skipReason = at == std::string::npos ? "this system cannot run the real programs here"
                                                 : run.output.substr(at + 6, run.output.find('\n', at) - at - 6);
    }
    return run;
}

std::string TextOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The record a game saved in its data folder under `home`, read as the game reads it.
GameData SavedGame(const fs::path& home) {
    const std::string text = TextOf(home / "data" / "exitzone" / (std::string(CloudSaveManager::SaveName) + ".json"));
    std::string error;
    auto data = GameData::FromJson(text, error);
    EXPECT_TRUE(data) << home << ": " << error << "\n" << text;
    return data.value_or(GameData{});
}

/// Whether the program logged an error: a line that starts with "error: ".
bool LoggedAnError(const std::string& log) {
    return log.starts_with("error: ") || log.find("\nerror: ") != std::string::npos;
}

}  // namespace

// The whole game with the real program twice, on two devices of a private network and two virtual displays:
// Host and Join are clicked, both stand in Level 1 until they fall and the game is over, both return to the menu
// and quit there with status 0, and each device's saved record holds the game just played.
TEST(RealPrograms, TwoGamesHostJoinPlayToTheEndQuitAndKeepTheirRecords) {
    if (::geteuid() != 0) GTEST_SKIP() << "making network namespaces needs root";
    WorkFolder work("ez-two-games");
    const ScriptRun run = RunScript("run-two-games.sh", EXITZONE_PROGRAM, work.path);
    if (run.skipped) GTEST_SKIP() << run.skipReason;
    ASSERT_EQ(run.status, 0) << run.output << "\nhost:\n"
                             << TextOf(work.path / "host.log") << "\njoin:\n"
                             << TextOf(work.path / "join.log");
    for (const char* device : {"host", "join"}) {
        SCOPED_TRACE(device);
        const GameData saved = SavedGame(work.path / device);
        EXPECT_EQ(saved.totalGamesPlayed, 1);
        EXPECT_GE(saved.deaths, 1);
        EXPECT_EQ(saved.currentEnergy, CloudSaveManager::MaxEnergy - CloudSaveManager::EnergyPerPlay);
        const std::string log = TextOf(work.path / (std::string(device) + ".log"));
        EXPECT_FALSE(LoggedAnError(log)) << log;
    }
}

// The single-player arena as a real program: played by keyboard for a few seconds, it quits with status 0 on
// SIGTERM.
TEST(RealPrograms, TheArenaPlaysByKeyboardAndQuitsWithStatusZeroOnSigterm) {
    if (::geteuid() != 0) GTEST_SKIP() << "making a mount namespace for the display needs root";
    WorkFolder work("ez-arena");
    const ScriptRun run = RunScript("run-legacy.sh", EXITZONE_LEGACY_PROGRAM, work.path);
    if (run.skipped) GTEST_SKIP() << run.skipReason;
    const std::string log = TextOf(work.path / "legacy.log");
    EXPECT_EQ(run.status, 0) << run.output << "\n" << log;
    EXPECT_FALSE(LoggedAnError(log)) << log;
}
