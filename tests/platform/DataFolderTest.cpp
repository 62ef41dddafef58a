/*
 * Covers where the data folder lies, who may read what is written there, and what is left after a
 * failed write. WriteFiles takes several files as one group: either they are all replaced or the
 * old contents stay, and no .tmp file remains. Real files and a real process limit are used to
 * show this.
 */
#include "platform/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(DataFolder, FollowsTheDataHomeVariableWhenItIsAbsolute) {
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_DATA_HOME", "/tmp/data", 1);
    EXPECT_EQ(DataFolder::Path(), fs::path("/tmp/data/exitzone"));
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    // A relative XDG_DATA_HOME is treated as if it were unset, so the path falls back to
    // .local/share under HOME.
    EXPECT_EQ(DataFolder::Path(), fs::path("/home/someone/.local/share/exitzone"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::Path(), fs::path("/home/someone/.local/share/exitzone"));
}

TEST(DataFolder, WritesFilesThatOnlyTheUserCanRead) {
    TempFolder temp;
    // Neither level exists yet, so Ensure has to create the parent as well.
    const fs::path folder = temp.path() / "a" / "exitzone";
    std::string error;
    ASSERT_TRUE(DataFolder::Ensure(folder, error)) << error;
    // The mask keeps just the nine read, write and execute bits, so other mode bits cannot upset
    // the comparison.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    ASSERT_TRUE(DataFolder::WriteFiles({{folder / "f", "one"}, {folder / "g", "two"}}, error)) << error;
    EXPECT_EQ(fs::status(folder / "f").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    std::string content;
    EXPECT_EQ(DataFolder::ReadFile(folder / "g", 100, content, error), DataFolder::ReadResult::Ok);
    EXPECT_EQ(content, "two");
    // The content is 3 bytes long, one more than this limit of 2; it is refused rather than cut
    // short.
    EXPECT_EQ(DataFolder::ReadFile(folder / "g", 2, content, error), DataFolder::ReadResult::TooLarge);
    EXPECT_EQ(DataFolder::ReadFile(folder / "none", 100, content, error), DataFolder::ReadResult::Missing);
    EXPECT_FALSE(fs::exists(folder / "f.tmp"));
}

TEST(DataFolder, AFullDiskLeavesTheOldFilesWhole) {
    TempFolder temp;
    std::string error;
    ASSERT_TRUE(DataFolder::WriteFiles({{temp.path() / "save", "old"}, {temp.path() / "meta", "old meta"}}, error));

    // A file-size limit makes the write fail part-way, as a full disk does.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write returns an error instead.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The 3 bytes for save fit within 16 and the 100 for meta do not, so the failure comes at the
    // second file. Only the soft limit is lowered, which lets the process raise it again.
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool written =
        DataFolder::WriteFiles({{temp.path() / "save", "new"}, {temp.path() / "meta", std::string(100, 'x')}}, error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler are put back before the expectations, so a failed one cannot leave
    // the process restricted.
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    std::string content;
    ASSERT_EQ(DataFolder::ReadFile(temp.path() / "save", 100, content, error), DataFolder::ReadResult::Ok);
    EXPECT_EQ(content, "old");
    ASSERT_EQ(DataFolder::ReadFile(temp.path() / "meta", 100, content, error), DataFolder::ReadResult::Ok);
    EXPECT_EQ(content, "old meta");
    EXPECT_FALSE(fs::exists(temp.path() / "save.tmp"));
    EXPECT_FALSE(fs::exists(temp.path() / "meta.tmp"));
}

}  // namespace
