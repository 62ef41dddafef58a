/*
 * Takes LocalCloudStore through its required order, Initialize, SignInAnonymously, then Save, and
 * checks the file it leaves. Saving merges the given keys into those already stored. Replies carry
 * an optional error, where an empty one means success, and Await turns them into return values by
 * running frames.
 */
#include "platform/LocalCloudStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/DataFolder.h"
#include "platform/RealTime.h"
#include "platform/TempFolder.h"

namespace {

class LocalCloudStoreTest : public ::testing::Test {
protected:
    TestApp t;
    TempFolder temp;
    Tracked owner;
    LocalCloudStore store{temp.path() / "exitzone"};

    std::optional<std::string> Await(const std::function<void(CloudStore::Done)>& call) {
        // A separate flag is needed because an empty error is also what success looks like.
        bool done = false;
        std::optional<std::string> error;
        call([&](const std::optional<std::string>& e) {
            error = e;
            done = true;
        });
        EXPECT_TRUE(FramesUntil(t, [&] { return done; }));
        return error;
    }
    std::optional<std::string> Save(std::map<std::string, std::string> entries) {
        return Await([&](CloudStore::Done done) { store.Save(owner, entries, done); });
    }
    std::string File() {
        std::string content, error;
        DataFolder::ReadFile(temp.path() / "exitzone" / "CloudSave.kv", 1 << 20, content, error);
        return content;
    }
};

TEST_F(LocalCloudStoreTest, KeepsOneValueAKeyInARealFileOnceSignedIn) {
    // True here means that an error came back, so the save was refused.
    EXPECT_TRUE(Save({{"a", "1"}}));                                                           // not signed in
    EXPECT_TRUE(Await([&](CloudStore::Done done) { store.SignInAnonymously(owner, done); }));  // not initialised
    EXPECT_FALSE(store.IsSignedIn());

    EXPECT_EQ(Await([&](CloudStore::Done done) { store.Initialize(owner, done); }), std::nullopt);
    EXPECT_EQ(Await([&](CloudStore::Done done) { store.SignInAnonymously(owner, done); }), std::nullopt);
    EXPECT_TRUE(store.IsSignedIn());

    // Quotes, a colon, a line break and text resembling a length prefix: the value survives only
    // if the parser goes by lengths and not by separators.
    const std::string record = "{\"playerName\":\"a:b\\n\"}\n9:x";
    EXPECT_EQ(Save({{"player-7", "old"}, {"other", "kept"}}), std::nullopt);
    // Replaces one key; other is not mentioned and must stay.
    EXPECT_EQ(Save({{"player-7", record}}), std::nullopt);
    auto entries = LocalCloudStore::Parse(File());
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (std::map<std::string, std::string>{{"other", "kept"}, {"player-7", record}}));
}

TEST_F(LocalCloudStoreTest, LeavesAFileItCannotReadAlone) {
    Await([&](CloudStore::Done done) { store.Initialize(owner, done); });
    Await([&](CloudStore::Done done) { store.SignInAnonymously(owner, done); });
    // The prefix promises 99 characters and 5 follow. Save must fail and leave these bytes
    // untouched.
    std::ofstream(temp.path() / "exitzone" / "CloudSave.kv") << "99:short";
    EXPECT_TRUE(Save({{"k", "v"}}));
    EXPECT_EQ(File(), "99:short");
    // In order: a key without a value, no closing line break, a length that is not a number, and a
    // length running past the end.
    for (const char* text : {"1:a", "1:a1:b", "x:a1:b\n", "1:a5:b\n"})
        EXPECT_FALSE(LocalCloudStore::Parse(text)) << text;
}

}  // namespace
