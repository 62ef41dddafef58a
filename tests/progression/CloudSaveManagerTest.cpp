/*
 * Drives the cloud save manager through the fixture's account and checks what gets written, read,
 * deleted and reported. A typical test stores a record, signs in and loads it, changes it through
 * the manager, moves time on with t, and then looks at StoredRecord(), data() or the account's
 * counters. A balance change starts a two-second timer, so a wait of 2.2 seconds lets the
 * scheduled save finish. Setting hold on the account parks its calls until Release(), which lets a
 * test act in the middle of a save or load. Expected warnings and errors are announced before the
 * step that logs them.
 */
#include "progression/save/CloudSaveManager.h"

#include <gtest/gtest.h>

#include "engine/base/Text.h"
#include "progression/SaveFixture.h"

namespace {

using SaveManager = SaveFixture;

// Gives a record's JSON text with the energy time emptied, because that time follows the clock and
// would make equal records differ. The record is taken by value, so the caller's stays as it was.
// The text holds no picture either, so tests that care about playerAvatar check it separately.
std::string WithoutStamp(GameData data) {
    data.lastEnergyUpdateTime.clear();
    return data.ToJson();
}

GameData Record(int kills, std::int64_t money) {
    GameData record;
    record.kills = kills;
    record.money = money;
    record.playerName = "Ada";
    return record;
}

// The two changes are 1.5 seconds apart. A timer running from the first would fire half a second
// after the second, but 1.9 seconds after the second there is still no commit. Another 0.2 seconds
// passes the two-second mark, and one commit carries both diamonds.
TEST_F(SaveManager, ChangesCloseTogetherGiveOneSaveTwoSecondsAfterTheLast) {
    Store(Record(1, 0));
    SignInAndLoad();
    // Counters are compared with a value taken after the load, so the test does not depend on what
    // signing in does to them.
    const int commits = account->commits;
    manager().AddDiamonds(1);
    t.RunFor(1.5);
    manager().AddDiamonds(1);
    t.RunFor(1.9);
    EXPECT_EQ(account->commits, commits);
    EXPECT_TRUE(manager().HasPendingChanges());
    t.RunFor(0.2);
    t.Frame();
    EXPECT_EQ(account->commits, commits + 1);
    EXPECT_EQ(StoredRecord().diamonds, 2);
    EXPECT_EQ(saves, 1);
}

TEST_F(SaveManager, AChangeDuringASaveStartsItsDebounceWhenTheSaveEnds) {
    Store(Record(1, 0));
    SignInAndLoad();
    // With the save's call parked, the save stays in progress for as long as the test needs, here
    // through three seconds of frames.
    account->hold = true;
    manager().SaveToCloud();
    manager().AddMoneyToBalance(5);
    t.RunFor(3);
    EXPECT_TRUE(manager().IsSaveInProgress());
    // Three seconds have passed and the timer still shows its full two, so it does not count down
    // while a save runs.
    EXPECT_FLOAT_EQ(manager().GetPendingSaveTimer(), 2.0f);
    // The hold goes off before the release, so the calls that follow the released one pass by
    // themselves instead of being parked in turn.
    account->hold = false;
    account->Release();
    t.Frames(2);
    EXPECT_FALSE(manager().IsSaveInProgress());
    // Counted again once the held save has ended, so the commit awaited below is the one from the
    // change made during it.
    const int commits = account->commits;
    t.RunFor(1.9);
    EXPECT_EQ(account->commits, commits);
    t.RunFor(0.2);
    t.Frame();
    EXPECT_EQ(account->commits, commits + 1);
    EXPECT_EQ(StoredRecord().money, 5);
}

// Three requests give one running save and two queued ones, and a single open is issued at first.
// The record is written out when the open comes back, not when the save was asked for; otherwise
// the three commits would not hold 2, 3 and 4 kills.
TEST_F(SaveManager, QueuedSavesRunOneAfterAnotherEachWithTheRecordAtItsOpen) {
    Store(Record(1, 0));
    SignInAndLoad();
    account->hold = true;
    const int opens = account->opens;
    manager().SaveToCloud();
    manager().SaveToCloud();
    manager().SaveToCloud();
    EXPECT_EQ(manager().GetQueuedSaveCount(), 2);
    EXPECT_EQ(account->opens, opens + 1);
    std::vector<int> storedKills;
    for (int i = 0; i < 3; ++i) {
        // Added while this round's open is still parked, so the kill must appear in this round's
        // commit. Kills schedule no save of their own, which keeps the number of opens at three.
        manager().AddKill();
        account->Release();  // the open
        t.Frame();
        account->Release();  // the commit
        // This frame finishes the commit and starts the next queued save, whose open is parked
        // again, so the next round begins from the same state.
        t.Frame();
        storedKills.push_back(StoredRecord().kills);
    }
    EXPECT_EQ(storedKills, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(account->opens, opens + 3);
    EXPECT_EQ(manager().GetQueuedSaveCount(), 0);
    EXPECT_TRUE(t.log().Contains("[CloudSaveManager] All saves completed!", LogLevel::Info));
}

// When the timer runs out while signed out, the pending change is dropped from the schedule
// without opening anything, and the skip goes to the log rather than to the status text. A load
// does report a status, but it leaves the record in memory alone: the five coins stay and no load
// is counted.
TEST_F(SaveManager, SignedOutItSavesNothingAndLoadsNothing) {
    manager().AddMoneyToBalance(5);
    EXPECT_TRUE(manager().HasPendingChanges());
    t.RunFor(2.2);
    EXPECT_FALSE(manager().HasPendingChanges());
    EXPECT_EQ(account->opens, 0);
    EXPECT_TRUE(statuses.empty());
    EXPECT_TRUE(t.log().Contains("[CloudSaveManager] Cloud save skipped: not authenticated.", LogLevel::Info));
    manager().LoadFromCloud();
    EXPECT_EQ(statuses, (std::vector<std::string>{"Not authenticated. Loading default data."}));
    EXPECT_EQ(data().money, 5);
    EXPECT_EQ(loads, 0);
}

TEST_F(SaveManager, ALoadReplacesTheRecordAndAnnouncesItWithoutSaving) {
    GameData stored = Record(4, 7);
    stored.diamonds = 3;
    stored.upgradeTokens = 2;
    stored.currentEnergy = 12;
    // The stamp is the present moment, so the load finds no elapsed time to turn into energy and
    // the stored 12 comes through unchanged.
    stored.lastEnergyUpdateTime = Text::RoundTripTime(t.clock().WallNow(), std::chrono::minutes(0));
    Store(stored);
    std::vector<std::string> heard;
    // The listeners are added before the sign-in because the load raises these events. They share
    // one list, so the test fixes their order as well: the balances first, then the status, then
    // the loaded event.
    manager().OnEnergyChanged.Add(&listener, [&](std::int32_t v) { heard.push_back("energy " + std::to_string(v)); });
    manager().OnMoneyChanged.Add(&listener, [&](std::int64_t v) { heard.push_back("money " + std::to_string(v)); });
    manager().OnDiamondsChanged.Add(&listener,
                                    [&](std::int64_t v) { heard.push_back("diamonds " + std::to_string(v)); });
    manager().OnUpgradeTokensChanged.Add(&listener,
                                         [&](std::int64_t v) { heard.push_back("tokens " + std::to_string(v)); });
    manager().OnStatusUpdated.Add(&listener, [&](const std::string& s) { heard.push_back(s); });
    manager().OnCloudLoaded.Add(&listener, [&] { heard.push_back("loaded"); });
    SignInAndLoad();
    EXPECT_EQ(heard, (std::vector<std::string>{"energy 12", "money 7", "diamonds 3", "tokens 2",
                                               "Cloud save loaded successfully!", "loaded"}));
    EXPECT_EQ(WithoutStamp(data()), WithoutStamp(stored));
    EXPECT_FALSE(manager().HasPendingChanges());
    // Three seconds is longer than the save delay, so a save scheduled by the load's own change
    // events would have been committed by now.
    t.RunFor(3);
    EXPECT_EQ(account->commits, 0);
}

// One stored text and the record it should become: expect receives a default GameData and changes
// just the fields the case is about. It is a plain function pointer, so the lambdas below cannot
// capture anything.
struct RepairCase {
    const char* stored;
    void (*expect)(GameData&);
};

class SaveManagerRepair : public SaveFixture, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(SaveManagerRepair, RepairsWhatItRead) {
    account->stored = GetParam().stored;
    SignInAndLoad();
    // Starting from defaults also checks that fields absent from the stored text come out with
    // their default values.
    GameData expected;
    GetParam().expect(expected);
    EXPECT_EQ(WithoutStamp(data()), WithoutStamp(expected));
}

// Energy outside 0 to 30 becomes 30, even from below: -3 gives 30, not 0, while a stored 0 is
// kept. Negative money becomes 0, but negative diamonds, tokens and level pass through as stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveManagerRepair,
    ::testing::Values(RepairCase{R"({"currentEnergy":45})", [](GameData& d) { d.currentEnergy = 30; }},
                      RepairCase{R"({"currentEnergy":-3})", [](GameData& d) { d.currentEnergy = 30; }},
                      RepairCase{R"({"currentEnergy":0})", [](GameData& d) { d.currentEnergy = 0; }},
                      RepairCase{R"({"money":-5})", [](GameData& d) { d.money = 0; }},
                      RepairCase{R"({"diamonds":-5,"upgradeTokens":-1,"currentLevel":-4})",
                                 [](GameData& d) { d.diamonds = -5, d.upgradeTokens = -1, d.currentLevel = -4; }},
                      RepairCase{R"({"ownedSkinIds":[]})", [](GameData& d) { d.ownedSkinIds = {"default"}; }},
                      RepairCase{R"({"ownedSkinIds":null,"equippedSkinId":""})", [](GameData& d) {
                                     // A null list is treated like an empty one: the player ends
                                     // up owning the default skin, and an empty equipped id turns
                                     // into that same skin.
                                     d.ownedSkinIds = {"default"};
                                     d.equippedSkinId = "default";
                                 }}));

TEST_F(SaveManager, AFirstSignInWithoutASavedGameNamesThePlayerAndSavesAtOnce) {
    account->imageUrl = "https://pictures.example/ada";
    web->pictures[account->imageUrl] = Texture(3, 3);
    // The picture download is parked so that the load and the save can be seen to finish without
    // waiting for it.
    web->hold = true;
    manager().AddMoneyToBalance(25);  // earned before the sign-in; its save is scheduled
    SignInAndLoad();
    t.RunFor(2.2);
    EXPECT_EQ(statuses, (std::vector<std::string>{"Waiting for scheduled save (2.0s)...",
                                                  "No cloud save found. Saving current progress..."}));
    EXPECT_EQ(loads, 1);
    // One commit covers both the name taken at sign-in and the 25 coins earned before it. The load
    // is counted too, although nothing was stored.
    EXPECT_EQ(account->commits, 1);
    EXPECT_EQ(StoredRecord().playerName, "Ada");
    EXPECT_EQ(StoredRecord().money, 25);
    EXPECT_EQ(data().playerAvatar, nullptr);

    web->Release();
    t.Frame();
    ASSERT_NE(data().playerAvatar, nullptr);
    // The downloaded picture was 3 by 3. It ends up on a texture of 196 by 209, of which the
    // avatar itself covers 196 by 196.
    EXPECT_EQ(data().playerAvatar->texture->width, 196);
    EXPECT_EQ(data().playerAvatar->texture->height, 209);
    EXPECT_EQ(data().playerAvatar->width, 196);
    EXPECT_EQ(data().playerAvatar->height, 196);
    EXPECT_TRUE(t.log().Contains("Texture size: 196x209", LogLevel::Info));
    EXPECT_FALSE(manager().HasPendingChanges());  // the picture saves nothing

    // A reload within the run keeps the picture; the saved text never carries it.
    manager().WaitAndLoadFromCloud();
    t.Frames(3);
    EXPECT_NE(data().playerAvatar, nullptr);
    EXPECT_NE(account->stored->find(R"("playerAvatar":null)"), std::string::npos);

    // Another account's record does not take this one's picture.
    account->id = "player-8";
    // The account id has changed since the last load, and that decides whether the picture is
    // carried over: the same id kept it above, a new id drops it.
    manager().WaitAndLoadFromCloud();
    t.Frames(3);
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(data().playerAvatar, nullptr);
}

// The address has no entry in web->pictures, so the download ends in a 404. That costs a warning
// and leaves the avatar null.
TEST_F(SaveManager, AFailedPictureDownloadOnlyWarns) {
    account->imageUrl = "https://pictures.example/missing";
    t.log().ExpectWarning("[CloudSaveManager] Failed to download avatar: HTTP/1.1 404 Not Found");
    SignInAndLoad();
    EXPECT_EQ(data().playerAvatar, nullptr);
}

TEST_F(SaveManager, CommitsTheWholeStoredPlayedTimePlusAMinute) {
    Store(Record(1, 0));
    SignInAndLoad();
    using std::chrono::minutes;
    // The values lie on both sides of an hour. If just the minutes part of the played time were
    // used, 60 would give 1 and 65 would give 6 instead of 61 and 66.
    for (auto [stored, committed] : {std::pair{minutes(59), minutes(60)}, std::pair{minutes(60), minutes(61)},
                                     std::pair{minutes(65), minutes(66)}, std::pair{minutes(0), minutes(1)}}) {
        account->playedTime = stored;
        manager().SaveToCloud();
        t.Frames(2);
        EXPECT_EQ(account->playedTime, committed) << stored.count();
    }
    // Searching backwards from position 0 can match at the very start alone, so this is a test for
    // the prefix; the time of day after it is left open.
    EXPECT_EQ(account->description.rfind("Saved on 2026-06-01 ", 0), 0u) << account->description;
}

// The changes before the reset touch both kinds of field. Revives, wins, the name and the picture
// survive; kills, deaths, tokens, the speed upgrade and the spent energy go back to their starting
// values.
TEST_F(SaveManager, AResetKeepsSomeCountsAndThePictureAndSavesOnce) {
    account->imageUrl = "https://pictures.example/ada";
    web->pictures[account->imageUrl] = Texture(1, 1);
    SignInAndLoad();
    t.Frame();
    ASSERT_NE(data().playerAvatar, nullptr);
    manager().AddRevive();
    manager().AddWin();
    manager().AddKill();
    manager().AddDeath();
    manager().AddUpgradeTokens(3);
    manager().UpgradeSpeed(SpendType::UpgradeTokens);
    manager().UseEnergy();
    // The scheduled save has to finish first, since a delete is refused while one is waiting.
    t.RunFor(2.2);
    const int commits = account->commits;

    manager().DeleteCloudSave();
    t.Frames(3);
    EXPECT_EQ(account->deletes, 1);
    EXPECT_EQ(account->commits, commits + 1);
    EXPECT_FALSE(manager().HasPendingChanges());
    GameData expected;
    expected.playerName = "Ada";
    expected.revives = 1;
    expected.wins = 1;
    expected.equippedSkinId = "default";
    expected.ownedSkinIds = {"default"};
    EXPECT_EQ(WithoutStamp(data()), WithoutStamp(expected));
    EXPECT_EQ(WithoutStamp(StoredRecord()), WithoutStamp(expected));
    // Checked on its own because the JSON comparison above does not see the picture.
    EXPECT_NE(data().playerAvatar, nullptr);
    // Looks at the last two entries, because the sign-in has already put statuses in the list. The
    // save that follows the delete adds none after them.
    EXPECT_EQ(std::vector<std::string>(statuses.end() - 2, statuses.end()),
              (std::vector<std::string>{"Deleting cloud save...", "Cloud save deleted!"}));
}

TEST_F(SaveManager, LoadAndDeleteAreRefusedWhileASaveIsScheduledOrRunning) {
    Store(Record(1, 0));
    SignInAndLoad();
    statuses.clear();
    manager().AddDiamonds(1);
    t.Frames(7, 0.1);
    // Seven frames of 0.1 and one of 0.04 make 0.74 seconds, which leaves 1.26 of the two. The
    // message shows 1.3, so the time is rounded; cutting it off would show 1.2.
    t.Frame(0.04);
    t.log().ExpectWarning("[CloudSaveManager] Cannot load: save scheduled in 1.3s. Please wait...");
    manager().LoadFromCloud();
    t.log().ExpectWarning("[CloudSaveManager] Cannot delete: save scheduled in 1.3s. Please wait...");
    manager().DeleteCloudSave();
    // Starts the waiting save now instead of after the remaining 1.3 seconds, so the second half
    // begins with nothing scheduled.
    manager().FlushPendingSave();
    t.Frames(2);

    account->hold = true;
    manager().SaveToCloud();
    // The first save is running and this one is queued. The message counts both, hence 2.
    manager().SaveToCloud();
    t.log().ExpectWarning("[CloudSaveManager] Cannot load: 2 save(s) in progress. Please wait...");
    manager().LoadFromCloud();
    EXPECT_EQ(statuses, (std::vector<std::string>{"Cannot load: save scheduled in 1.3s. Please wait...",
                                                  "Cannot delete: save scheduled in 1.3s. Please wait...",
                                                  "Cannot load: 2 save(s) in progress. Please wait..."}));
    EXPECT_EQ(account->deletes, 0);
}

TEST_F(SaveManager, WaitAndLoadWaitsForTheScheduledSave) {
    Store(Record(1, 0));
    SignInAndLoad();
    statuses.clear();
    manager().AddDiamonds(4);
    manager().WaitAndLoadFromCloud();
    EXPECT_EQ(statuses, (std::vector<std::string>{"Waiting for scheduled save (2.0s)..."}));
    // The read count tells the load from the save: it stays the same until the two seconds are
    // over, then rises by one. The loaded record has the four diamonds because the save went in
    // before the read.
    const int reads = account->reads;
    t.RunFor(2.0);
    EXPECT_EQ(account->reads, reads);
    t.RunFor(0.3);
    EXPECT_EQ(account->reads, reads + 1);
    EXPECT_EQ(data().diamonds, 4);
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(t.log().Contains("[CloudSaveManager] All saves completed, loading now...", LogLevel::Info));
}

// Nothing is written over a saved game that this run has not read.

struct FailedLoad {
    // Results given to the account for its next open and read, to make a load fail at one stage or
    // the other. The status below serves both as the expected error in the log and as the status
    // shown to the player.
    SavedGameStatus open, read;
    const char* status;
};

class SaveManagerFailedLoad : public SaveFixture, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(SaveManagerFailedLoad, ASaveAfterAFailedLoadWritesNothing) {
    Store(Record(50, 900));
    // A copy of the text, so that a later write to the stored save would show up as a difference
    // down to the byte.
    const std::string bytes = *account->stored;
    account->openResults = {GetParam().open};
    account->readResults = {GetParam().read};
    t.log().ExpectError(GetParam().status);
    SignInAndLoad();
    EXPECT_EQ(statuses, (std::vector<std::string>{GetParam().status}));
    EXPECT_EQ(loads, 0);
    manager().AddMoneyToBalance(10);
    t.RunFor(2.2);
    EXPECT_EQ(account->commits, 0);
    EXPECT_EQ(*account->stored, bytes);
    EXPECT_EQ(data().money, 10);
    EXPECT_TRUE(t.log().Contains("has not been loaded yet", LogLevel::Info));

    // Once a load succeeds, saves write again.
    manager().WaitAndLoadFromCloud();
    // The successful load replaces the ten coins earned before it with the stored 900. Ten more
    // then give 910, not 920.
    t.Frames(3);
    EXPECT_EQ(data().kills, 50);
    manager().AddMoneyToBalance(10);
    t.RunFor(2.2);
    EXPECT_EQ(StoredRecord().money, 910);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveManagerFailedLoad,
                         ::testing::Values(FailedLoad{SavedGameStatus::InternalError, SavedGameStatus::Success,
                                                      "Error opening save for load: InternalError"},
                                           FailedLoad{SavedGameStatus::Success, SavedGameStatus::TimeoutError,
                                                      "Error reading save: TimeoutError"}));

// The timer started before the sign-in runs out when the account is already signed in, so being
// signed in is not enough to allow a write. Since the saved game has not been read yet, that save
// writes nothing, and the load then puts the stored 900 in place of the guest's ten coins.
TEST_F(SaveManager, AGuestSaveScheduledAtSignInDoesNotReplaceTheSavedGame) {
    Store(Record(50, 900));
    const std::string bytes = *account->stored;
    manager().AddMoneyToBalance(10);  // a guest's change: its save is scheduled
    account->signedIn = true;
    manager().WaitAndLoadFromCloud();
    t.RunFor(2.5);
    EXPECT_EQ(account->commits, 0);
    EXPECT_EQ(*account->stored, bytes);
    EXPECT_EQ(data().kills, 50);
    EXPECT_EQ(data().money, 900);
}

TEST_F(SaveManager, AStoredTextThatIsNotARecordIsAFailedReadThatKeepsBoth) {
    manager().AddDiamonds(2);
    // Lets the timer of this change run out while still signed out. Otherwise the first
    // LoadFromCloud() below would be refused because of a scheduled save.
    t.RunFor(2.2);
    const std::string before = data().ToJson();
    account->signedIn = true;
    // In turn: no JSON at all, an array instead of an object, a string where a number belongs, a
    // number too large for 64 bits, and a name ending in the middle of a UTF-8 character.
    for (const char* text :
         {"not json", "[1,2]", R"({"kills":"many"})", R"({"money":1e99})", "{\"playerName\":\"\xc3\"}"}) {
        account->stored = text;
        t.log().ExpectError("[CloudSaveManager] Error reading save: BadInputError");
        manager().LoadFromCloud();
        t.Frames(3);
        EXPECT_EQ(statuses.back(), "Error reading save: BadInputError") << text;
        EXPECT_EQ(data().ToJson(), before) << text;
        // Schedules a save after the failed read, to show that it leaves the unreadable text in
        // place.
        manager().AddDiamonds(1);
        t.RunFor(2.2);
        EXPECT_EQ(*account->stored, text);
        // Takes the diamond back so that the record equals `before` again in the next round, and
        // the wait after it clears the schedule.
        manager().SpendDiamonds(1);
        t.RunFor(2.2);
    }
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(account->commits, 0);
}

// A reload keeps what the run has not saved yet.

TEST_F(SaveManager, StatisticsAreSavedBeforeAReload) {
    Store(Record(5, 0));
    SignInAndLoad();
    manager().AddKill();
    manager().AddKill();
    // Kills leave no save scheduled, so the reload has to notice the unsaved statistics in some
    // other way than by the pending flag.
    EXPECT_FALSE(manager().HasPendingChanges());
    manager().WaitAndLoadFromCloud();  // what the menu's sign-in does on every return
    // Far shorter than the two-second delay: the save runs at once, ahead of the load. Five stored
    // kills and two new ones give seven on both sides.
    t.RunFor(0.3);
    EXPECT_EQ(StoredRecord().kills, 7);
    EXPECT_EQ(data().kills, 7);
    EXPECT_EQ(loads, 2);
}

TEST_F(SaveManager, ARecordWhoseSavesFailedIsKeptAtTheReload) {
    Store(Record(5, 0));
    SignInAndLoad();
    // Two failures, one for the scheduled save and one for the save that the reload tries first.
    // With the second gone as well, loading would lose the five diamonds.
    account->commitResults = {SavedGameStatus::InternalError, SavedGameStatus::InternalError};
    t.log().ExpectError("[CloudSaveManager] Error saving request");
    manager().AddDiamonds(5);
    t.RunFor(2.2);
    t.log().ExpectError("[CloudSaveManager] Error saving request");
    manager().WaitAndLoadFromCloud();
    t.RunFor(0.3);
    EXPECT_EQ(StoredRecord().diamonds, 0);
    EXPECT_EQ(data().diamonds, 5);  // kept, not replaced by the older stored copy
    EXPECT_TRUE(manager().HasPendingChanges());
    // Keeping the record leaves a save scheduled, and with both failures used up this one
    // succeeds.
    t.RunFor(2.2);
    EXPECT_EQ(StoredRecord().diamonds, 5);
}

// The kill arrives after the load has begun and before its result. The stored record with five
// kills then does not replace the one in memory, and the sixth kill is saved within the usual
// delay although kills alone schedule nothing.
TEST_F(SaveManager, AChangeMadeWhileALoadIsInFlightIsKept) {
    Store(Record(5, 0));
    SignInAndLoad();
    account->hold = true;
    manager().WaitAndLoadFromCloud();
    EXPECT_EQ(account->Held(), 1u);
    manager().AddKill();
    account->hold = false;
    account->Release();
    t.Frames(3);
    EXPECT_EQ(data().kills, 6);
    t.RunFor(2.2);
    EXPECT_EQ(StoredRecord().kills, 6);
}

// An orderly quit saves first.

TEST_F(SaveManager, AQuitInsideTheDebounceSavesFirst) {
    Store(Record(5, 0));
    SignInAndLoad();
    manager().AddDiamonds(3);
    t.Frame();
    // Set before the quit so that the save it starts is caught halfway, which shows that the
    // application waits for the commit and not just for the start of the save.
    account->hold = true;
    t->Quit();
    t.Frame();
    EXPECT_FALSE(t->ReadyToEnd());
    EXPECT_TRUE(manager().IsSaveInProgress());
    account->hold = false;
    account->Release();
    t.Frames(2);
    EXPECT_TRUE(t->ReadyToEnd());
    EXPECT_EQ(StoredRecord().diamonds, 3);
}

TEST_F(SaveManager, AQuitWithUnsavedStatisticsSavesThem) {
    Store(Record(5, 0));
    SignInAndLoad();
    manager().AddDeath();
    manager().AddRevive();
    // No timer is running here, so the quit itself has to find the unsaved statistics. Three
    // frames are enough to save them and let the application end.
    t->Quit();
    t.Frames(3);
    EXPECT_TRUE(t->ReadyToEnd());
    EXPECT_EQ(StoredRecord().deaths, 1);
    EXPECT_EQ(StoredRecord().revives, 1);

    // Nothing left to save: the end is not held.
    const int commits = account->commits;
    t->Quit();
    t.Frame();
    EXPECT_EQ(account->commits, commits);
}

}  // namespace
