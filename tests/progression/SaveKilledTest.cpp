#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "core/flow/GameManager.h"
#include "engine/base/Random.h"
#include "platform/DataFolder.h"
#include "platform/LocalAccount.h"
#include "platform/LocalCloudStore.h"
#include "platform/PlatformServices.h"
#include "platform/TempFolder.h"
#include "progression/save/CloudSaveManager.h"
#include "progression/save/CloudSaveMirror.h"
#include "support/TestApp.h"

namespace fs = std::filesystem;

namespace {

/// Frames, with a moment's real time between them, until `done` holds; false after a minute: a busy machine can hold a
/// synced write up for seconds.
bool Await(TestApp& t, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        ::usleep(200);
        t.Frame();
    }
    return true;
}

void Report(int to, char what, std::int64_t diamonds) {
    const std::string line = what + std::to_string(diamonds) + "\n";
    if (::write(to, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(4);
}

/// The child: the game's save manager with its mirror, on the local account and key-value store in `folder`,
/// loads the record and then saves it again and again, a diamond more each time. It reports "S" and the count before
/// each save and "D" and the count once the saved game and its mirror are written.
[[noreturn]] void SaveForever(const fs::path& folder, int report) {
    TestApp t({{"Main Menu", [](Scene& s) {
                    s.AddObject("GameManager").AddComponent<Managers::GameManager>();
                    s.AddObject("CloudSaveManager").AddComponent<CloudSaveManager>();
                    s.AddObject("CloudSaveMirror").AddComponent<CloudSaveMirror>();
                }}});
    auto& services = PlatformServices::Current();
    auto account = std::make_shared<LocalAccount>(folder);
    services.account = account;
    services.cloud = std::make_shared<LocalCloudStore>(folder);
    Tracked owner;
    bool signedIn = false;
    account->Authenticate(owner, [&](SignInStatus status) { signedIn = status == SignInStatus::Success; });
    t.Frame();
    if (!Await(t, [&] { return signedIn; })) ::_exit(2);
    auto manager = CloudSaveManager::Instance();
    int loads = 0, saves = 0;
    manager->OnCloudLoaded.Add(&owner, [&] { ++loads; });
    manager->OnCloudSaved.Add(&owner, [&] { ++saves; });
    manager->WaitAndLoadFromCloud();
    if (!Await(t, [&] { return loads > 0 && manager->IsSafeToLoad(); })) ::_exit(2);
    // The mirror copies each save once its own services are up; a save before that is not mirrored.
    if (!Await(t, [&] { return t.log().Contains("[CloudSaveMirror] Anonymous sign-in succeeded", LogLevel::Info); }))
        ::_exit(2);
    auto mirrored = [&t] {
        int count = 0;
        for (const auto& line : t.log().Lines()) count += line.text.find("[CloudSaveMirror] Record mirrored") == 0;
        return count;
    };
    for (;;) {
        const std::int64_t next = manager->GetDiamonds() + 1;
        const int saved = saves, mirrors = mirrored();
        Report(report, 'S', next);
        manager->AddDiamonds(1);
        manager->SaveToCloud();
        if (!Await(t, [&] { return saves > saved && mirrored() > mirrors; })) {
            // What the game said, for the test's report.
            const auto& lines = t.log().Lines();
            for (std::size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i)
                std::fprintf(stderr, "child: %s\n", lines[i].text.c_str());
            ::_exit(3);
        }
        Report(report, 'D', next);
    }
}

/// The diamonds of the record in the saved game, read as the game reads it; none when there is no file yet.
std::optional<std::int64_t> SavedDiamonds(const fs::path& folder) {
    std::string text, error;
    const auto read = DataFolder::ReadFile(folder / "GameSave.json", 1 << 20, text, error);
    if (read == DataFolder::ReadResult::Missing) return std::nullopt;
    EXPECT_EQ(read, DataFolder::ReadResult::Ok) << error;
    const auto record = GameData::FromJson(text, error);
    EXPECT_TRUE(record) << "the saved game does not load: " << error << "\n" << text;
    return record ? std::optional(record->diamonds) : std::optional<std::int64_t>(-1);
}

/// The same from the key-value mirror, under the local account's id.
std::optional<std::int64_t> MirroredDiamonds(const fs::path& folder) {
    std::string text, error;
    const auto read = DataFolder::ReadFile(folder / "CloudSave.kv", LocalCloudStore::MaxFileBytes, text, error);
    if (read == DataFolder::ReadResult::Missing) return std::nullopt;
    EXPECT_EQ(read, DataFolder::ReadResult::Ok) << error;
    const auto entries = LocalCloudStore::Parse(text);
    EXPECT_TRUE(entries) << "the mirror does not load:\n" << text;
    if (!entries || entries->size() != 1) return -1;
    const auto record = GameData::FromJson(entries->begin()->second, error);
    EXPECT_TRUE(record) << "the mirrored record does not load: " << error;
    return record ? std::optional(record->diamonds) : std::optional<std::int64_t>(-1);
}

/// What a killed child reported: the count it last began to save and the last it finished.
struct Progress {
    std::optional<std::int64_t> started, done;
};

/// Reads the child's reports until it dies (the pipe's end) or `until` holds.
void ReadReports(int from, Progress& progress, std::string& pending,
                 const std::function<bool(const Progress&)>& until = {}) {
    char buffer[4096];
    for (;;) {
        if (until && until(progress)) return;
        pollfd wait{from, POLLIN, 0};
        if (::poll(&wait, 1, 90000) <= 0) return;
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got <= 0) return;
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::int64_t value = std::atoll(pending.c_str() + 1);
            if (pending[0] == 'S') progress.started = value;
            if (pending[0] == 'D') progress.done = value;
        }
    }
}

}  // namespace

/// The game's saves killed at random moments, 200 times (EZ_SAVE_KILLS says otherwise): each time, the saved
/// game and its key-value mirror still load, each as the record before the interrupted save or the one after.
TEST(SaveKilled, EveryKillLeavesTheSavedGameAndItsMirrorAsTheOldRecordOrTheNew) {
    const int kills = std::getenv("EZ_SAVE_KILLS") ? std::atoi(std::getenv("EZ_SAVE_KILLS")) : 200;
    TempFolder temp;
    const fs::path folder = temp.path() / "exitzone";
    RandomSource random(12);
    std::optional<std::int64_t> onDisk, inMirror;  // what the last kill left
    int killedWhileSaving = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(reports[0]);
            SaveForever(folder, reports[1]);
        }
        ::close(reports[1]);
        Progress progress;
        std::string pending;
        // Now and then during the start and the load; mostly somewhere in the saves that follow the first,
        // however slowly a busy machine lets them go.
        if (random.Value() < 0.1f) {
            ::usleep(static_cast<useconds_t>(random.Range(0, 3000)));
        } else {
            ReadReports(reports[0], progress, pending, [](const Progress& p) { return p.done.has_value(); });
            if (!progress.done) {
                int status = 0;
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                FAIL() << "kill " << kill << ": the child never saved; it ended with "
                       << (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status)) : "a signal");
            }
            ::usleep(static_cast<useconds_t>(random.Range(0, 20000)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself, status " << WEXITSTATUS(status);
        ReadReports(reports[0], progress, pending);
        ::close(reports[0]);

        // Before its first save the child holds what was there; its saves then go up one by one.
        const auto lowest = [](std::optional<std::int64_t> before, std::optional<std::int64_t> done) {
            return done ? done : before;
        };
        const std::optional<std::int64_t> newest = progress.started ? progress.started : onDisk;
        killedWhileSaving += progress.started != progress.done;
        const auto saved = SavedDiamonds(folder);
        const auto mirror = MirroredDiamonds(folder);
        EXPECT_TRUE(saved.value_or(0) >= lowest(onDisk, progress.done).value_or(0) &&
                    saved.value_or(0) <= newest.value_or(0))
            << "kill " << kill << ": the saved game holds " << saved.value_or(-1);
        // The mirror follows each save on its own, so the save last reported done may not have reached it yet:
        // it holds what the last kill left or something newer.
        EXPECT_TRUE(mirror.value_or(0) >= inMirror.value_or(0) && mirror.value_or(0) <= newest.value_or(0))
            << "kill " << kill << ": the mirror holds " << mirror.value_or(-1);
        if (::testing::Test::HasFailure()) return;
        onDisk = saved;
        inMirror = mirror;
    }
    EXPECT_GT(onDisk.value_or(0), kills / 2) << "too few saves went through to say much";
    EXPECT_GT(killedWhileSaving, kills / 4) << "too few kills landed in the middle of a save";
    std::printf("[ faults ] %d kills, %d in the middle of a save; the last record holds %lld diamonds\n", kills,
                killedWhileSaving, static_cast<long long>(onDisk.value_or(0)));
}
