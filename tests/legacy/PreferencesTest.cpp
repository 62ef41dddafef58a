/*
 * Integers saved through LocalPreferences must reach a new store object on the same file, and a
 * file with unusable content must read as though the key were absent. The fixture deletes its
 * folder before and after each test, so values left by an earlier run are not seen.
 */
#include "platform/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestApp.h"

namespace fs = std::filesystem;

namespace {
struct PreferencesTest : ::testing::Test {
    TestApp t;
    // The process id and test name keep runs side by side from sharing a folder. It is declared
    // before file, which is built from it.
    fs::path folder =
        fs::path(::testing::TempDir()) /
        ("prefs-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path file = folder / "preferences.json";
    void SetUp() override { fs::remove_all(folder); }
    void TearDown() override { fs::remove_all(folder); }
    void WriteRaw(const std::string& text) {
        fs::create_directories(folder);
        std::ofstream(file) << text;
    }
};
}  // namespace

TEST_F(PreferencesTest, ValuesOutliveTheStore) {
    {
        // This store is destroyed before the next one opens the file, so the later values come
        // from disk.
        LocalPreferences store(file);
        EXPECT_FALSE(store.HasKey("Tickets"));
        EXPECT_EQ(store.GetInt("Tickets", 7), 7);
        store.SetInt("Tickets", 3);
        store.SetInt("Other", -2);
    }
    LocalPreferences again(file);
    EXPECT_EQ(again.GetInt("Tickets"), 3);
    EXPECT_EQ(again.GetInt("Other"), -2);
    EXPECT_FALSE(fs::exists(folder / "preferences.json.tmp"));
}

TEST_F(PreferencesTest, ADamagedStoreReadsAsAbsent) {
    // In order: a cut-off object, an array, a string, a fraction, a number beyond a 32-bit int,
    // and an empty file.
    for (const char* text : {"{\"Tickets\": 4", "[1, 2]", "{\"Tickets\": \"four\"}", "{\"Tickets\": 1.5}",
                             "{\"Tickets\": 99999999999}", ""}) {
        SCOPED_TRACE(text);
        WriteRaw(text);
        t.log().ExpectWarning("[Preferences] The store");
        LocalPreferences store(file);
        EXPECT_FALSE(store.HasKey("Tickets"));
        store.SetInt("Tickets", 1);
        // A fresh store reads the 1 back, so damage does not block later writes.
        EXPECT_EQ(LocalPreferences(file).GetInt("Tickets"), 1);
    }
}
