/*
 * Drives LocalAccount through sign-in and then opening, reading, committing and deleting a saved
 * game kept as a file in a folder. Each request answers through a callback, so the fixture's
 * helpers run frames until the reply comes and hand it back as a plain value. Opening needs a
 * finished sign-in, and reads and commits take the metadata that opening returned. Other tests
 * cover a folder in use, a folder that cannot be created, an owner that ends early and the picture
 * address.
 */
#include "platform/LocalAccount.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/CurlWebDownload.h"
#include "platform/DataFolder.h"
#include "platform/RealTime.h"
#include "platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class LocalAccountTest : public ::testing::Test {
protected:
    TestApp t;
    TempFolder temp;
    // Built from temp, so it must stay declared after it. The folder itself is not created here;
    // sign-in has to do that.
    fs::path folder = temp.path() / "exitzone";
    Tracked owner;

    std::optional<SignInStatus> SignIn(LocalAccount& account) {
        // The callback writes to this local by reference, which is why the helper waits before it
        // returns. The result stays empty if no reply came.
        std::optional<SignInStatus> result;
        account.Authenticate(owner, [&](SignInStatus status) { result = status; });
        EXPECT_TRUE(FramesUntil(t, [&] { return result.has_value(); }));
        return result;
    }
    SavedGameMetadata Open(LocalAccount& account, SavedGameStatus expected = SavedGameStatus::Success) {
        std::optional<SavedGameMetadata> game;
        account.OpenWithAutomaticConflictResolution(owner, "GameSave", DataSource::ReadCacheOrNetwork,
                                                    ConflictResolutionStrategy::UseLongestPlaytime,
                                                    [&](SavedGameStatus status, const SavedGameMetadata& opened) {
                                                        // The status is checked inside the callback, and a
                                                        // caller that expects a refusal passes the status it
                                                        // wants.
                                                        EXPECT_EQ(status, expected);
                                                        game = opened;
                                                    });
        EXPECT_TRUE(FramesUntil(t, [&] { return game.has_value(); }));
        // Without a reply the wait has already recorded a failure, and default metadata lets the
        // test go on without reading an empty optional.
        return game.value_or(SavedGameMetadata{});
    }
    std::pair<SavedGameStatus, std::string> Read(LocalAccount& account, const SavedGameMetadata& game) {
        std::optional<std::pair<SavedGameStatus, std::string>> read;
        account.ReadBinaryData(owner, game, [&](SavedGameStatus status, const std::vector<std::uint8_t>& data) {
            // The bytes become a string, so tests can compare them with the text they saved.
            read.emplace(status, std::string(data.begin(), data.end()));
        });
        EXPECT_TRUE(FramesUntil(t, [&] { return read.has_value(); }));
        return read.value_or(std::pair{SavedGameStatus::InternalError, std::string()});
    }
    SavedGameStatus Commit(LocalAccount& account, const SavedGameMetadata& game, const std::string& text,
                           std::chrono::minutes played) {
        std::optional<SavedGameStatus> written;
        SavedGameUpdate update;
        update.WithUpdatedPlayedTime(played).WithUpdatedDescription("Saved on 2026-12-30 05:00:00");
        account.CommitUpdate(owner, game, update, std::vector<std::uint8_t>(text.begin(), text.end()),
                             [&](SavedGameStatus status) { written = status; });
        EXPECT_TRUE(FramesUntil(t, [&] { return written.has_value(); }));
        return written.value_or(SavedGameStatus::InternalError);
    }
};

TEST_F(LocalAccountTest, TheSystemUserSignsInAndKeepsItsSavedGameAsAFile) {
    LocalAccount account(folder);
    EXPECT_FALSE(account.IsAuthenticated());
    // Opening while signed out still replies, with an error status and metadata whose name is
    // empty.
    EXPECT_EQ(Open(account, SavedGameStatus::AuthenticationError).name, "");
    EXPECT_EQ(SignIn(account), SignInStatus::Success);
    EXPECT_TRUE(account.IsAuthenticated());
    EXPECT_FALSE(account.GetUserId().empty());
    EXPECT_EQ(account.GetUserDisplayName(), account.GetUserId());
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);

    SavedGameMetadata game = Open(account);
    EXPECT_FALSE(game.exists);
    // A game that was never saved reads as a success with no bytes, not as an error.
    EXPECT_EQ(Read(account, game), std::pair(SavedGameStatus::Success, std::string()));

    // The name has a letter outside ASCII, so any re-encoding on the way to the file would show up
    // in the comparison.
    const std::string text = R"({"kills":3,"playerName":"Zoë"})";
    EXPECT_EQ(Commit(account, game, text, std::chrono::minutes(66)), SavedGameStatus::Success);
    std::string content, error;
    ASSERT_EQ(DataFolder::ReadFile(folder / "GameSave.json", 1000, content, error), DataFolder::ReadResult::Ok);
    EXPECT_EQ(content, text);  // exactly the saved text, nothing around it
    EXPECT_EQ(fs::status(folder / "GameSave.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Opened again because the earlier metadata describes the game before the commit.
    game = Open(account);
    EXPECT_TRUE(game.exists);
    // The file was just shown to hold the saved text alone, so the played time and description
    // must be kept outside it.
    EXPECT_EQ(game.TotalTimePlayed, std::chrono::minutes(66));
    EXPECT_EQ(game.description, "Saved on 2026-12-30 05:00:00");
    EXPECT_EQ(Read(account, game).second, text);

    account.Delete(game);
    EXPECT_EQ(Read(account, Open(account)).second, "");  // the worker deletes before it opens
}

TEST_F(LocalAccountTest, AFileWrittenByHandIsReadAsItStands) {
    std::string error;
    ASSERT_TRUE(DataFolder::Ensure(folder, error));
    // Only the game file exists, with nothing recorded about it. It must still open, with a played
    // time of zero, and keep its closing line break.
    std::ofstream(folder / "GameSave.json") << "{\"money\":12}\n";
    LocalAccount account(folder);
    SignIn(account);
    SavedGameMetadata game = Open(account);
    EXPECT_TRUE(game.exists);
    EXPECT_EQ(game.TotalTimePlayed, std::chrono::milliseconds(0));
    EXPECT_EQ(Read(account, game).second, "{\"money\":12}\n");

    // One byte above the limit. The metadata opened earlier is used again, so the size has to be
    // checked when the file is read.
    std::ofstream(folder / "GameSave.json") << std::string(LocalAccount::MaxSavedBytes + 1, ' ');
    EXPECT_EQ(Read(account, game).first, SavedGameStatus::BadInputError);
}

TEST_F(LocalAccountTest, ASecondRunningCopyStaysSignedOut) {
    // Two accounts on one folder stand in for two running programs. The first stays alive to the
    // end, so the folder is still taken when the second signs in.
    LocalAccount first(folder), second(folder);
    EXPECT_EQ(SignIn(first), SignInStatus::Success);
    // Announced before the sign-in that causes it.
    t.log().ExpectWarning("another running copy");
    EXPECT_EQ(SignIn(second), SignInStatus::InternalError);
    EXPECT_FALSE(second.IsAuthenticated());
    EXPECT_EQ(Open(second, SavedGameStatus::AuthenticationError).exists, false);
}

TEST_F(LocalAccountTest, AFolderThatCannotBeMadeFailsTheSignIn) {
    // A plain file sits where a parent folder is needed, so no folder can be created beneath it.
    std::ofstream(temp.path() / "file") << "in the way";
    LocalAccount account(temp.path() / "file" / "exitzone");
    t.log().ExpectWarning("Sign-in failed");
    EXPECT_EQ(SignIn(account), SignInStatus::InternalError);
    EXPECT_FALSE(account.IsAuthenticated());
}

TEST_F(LocalAccountTest, RepliesToAnOwnerThatHasEndedAreDropped) {
    LocalAccount account(folder);
    bool called = false;
    {
        // This owner is destroyed before any frame has run, so the reply finds it gone.
        Tracked shortLived;
        account.Authenticate(shortLived, [&](SignInStatus) { called = true; });
    }
    // The sign-in itself must still finish; only the reply is dropped.
    EXPECT_TRUE(FramesUntil(t, [&] { return account.IsAuthenticated(); }));
    // One more frame gives a late reply the chance to arrive before the check.
    t.Frame();
    EXPECT_FALSE(called);
}

}  // namespace

namespace {

TEST(LocalAccount, OffersTheFacePictureOfTheHomeFolder) {
    TestApp t;
    TempFolder temp;
    // Space, # and % each have to be escaped in an address, as %20, %23 and %25.
    const fs::path home = temp.path() / "my home #1%";
    fs::create_directory(home);
    ::setenv("HOME", home.c_str(), 1);
    {
        LocalAccount account(home / "data");
        EXPECT_EQ(account.GetUserImageUrl(), "");  // signed out
    }
    std::ofstream(home / ".face") << "picture";
    LocalAccount account(home / "data");
    Tracked owner;
    // The callback does nothing because the wait below watches the account's own state.
    account.Authenticate(owner, [](SignInStatus) {});
    ASSERT_TRUE(FramesUntil(t, [&] { return account.IsAuthenticated(); }));
    const std::string url = account.GetUserImageUrl();
    // The slashes stay as they are. The temp path is compared unescaped, so it must hold no
    // character that needs escaping.
    EXPECT_EQ(url, "file://" + temp.path().string() + "/my%20home%20%231%25/.face");
    // The address reaches the file: what fails is only that it holds no picture.
    EXPECT_EQ(CurlWebDownload::Fetch(url).error, "the download is not a picture");
}

}  // namespace
