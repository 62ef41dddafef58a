/*
 * Runs the play-services sign-in and the key-value mirror against the scripted account and store
 * of SaveFixture. The fixture's constructor has already built the menu, so each test sets its
 * results and then adds the component under test. Replies arrive in later frames, so the frame
 * counts are part of what is tested.
 */
#include <gtest/gtest.h>

#include "progression/SaveFixture.h"
#include "progression/save/CloudSaveMirror.h"
#include "progression/save/PlayGamesAuthenticator.h"

namespace {

class SignIn : public SaveFixture {
public:
    PlayGamesAuthenticator& AddAuthenticator() {
        // The listeners are added before the next frame runs, so they also hear a sign-in that
        // succeeds in the component's first frame.
        auto& auth = t->CreateObject("PlayGamesAuthenticator").AddComponent<PlayGamesAuthenticator>();
        auth.OnSignInSuccess.Add(&listener, [this] { heard.push_back("success"); });
        auth.OnSignInFailure.Add(&listener, [this] { heard.push_back("failure"); });
        return auth;
    }
    std::vector<std::string> heard;
};

// Title and message joined by a colon, the form in which the fixture's Windows gives them.
constexpr const char* FailedWindow = "Sign-In Failed: Unable to sign in to Play Games Services. Please try again.";

TEST_F(SignIn, AlreadySignedInSucceedsWithinTheFirstFrameAndLoads) {
    account->signedIn = true;
    AddAuthenticator();
    t.Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"success"}));
    EXPECT_EQ(account->authenticateCalls, 0);
    EXPECT_EQ(account->opens, 1);  // the load started at once
    t.Frames(2);
    EXPECT_EQ(loads, 1);
}

TEST_F(SignIn, TheSilentSignInLoadsTheSavedGame) {
    // A record with initial values is enough to make the load read a stored game instead of
    // finding none.
    Store(GameData{});
    AddAuthenticator();
    t.Frame();
    EXPECT_EQ(account->authenticateCalls, 1);
    // The account has been asked, but its reply is still waiting, so neither outcome has been
    // announced.
    EXPECT_TRUE(heard.empty());
    t.Frames(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"success"}));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(statuses.back(), "Cloud save loaded successfully!");
}

TEST_F(SignIn, AFailedSignInShowsTheWindowAndTheGamePlaysOn) {
    account->signInResult = SignInStatus::InternalError;
    auto& auth = AddAuthenticator();
    // Announced before the frames in which the error is logged.
    t.log().ExpectError("Play Games Services authentication InternalError");
    t.Frames(2);
    EXPECT_EQ(windows, (std::vector<std::string>{FailedWindow}));

    account->signInResult = SignInStatus::Canceled;
    t.log().ExpectError("Play Games Services authentication Canceled");
    auth.OnSignInButtonClicked();
    t.Frame();
    EXPECT_EQ(account->manualCalls, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"failure", "failure"}));
    EXPECT_EQ(windows.size(), 2u);
    EXPECT_EQ(loads, 0);
    // Energy can be spent although no load ever finished.
    EXPECT_TRUE(manager().UseEnergy());
}

TEST_F(SignIn, TheButtonDoesNothingWhenSignedIn) {
    account->signedIn = true;
    auto& auth = AddAuthenticator();
    t.Frames(3);
    // Drops the success of the automatic sign-in, so that anything heard afterwards comes from the
    // button.
    heard.clear();
    auth.OnSignInButtonClicked();
    t.Frames(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(account->manualCalls, 0);
}

class Mirror : public SaveFixture {
public:
    CloudSaveMirror& AddMirror() {
        auto& mirror = t->CreateObject("CloudSaveMirror").AddComponent<CloudSaveMirror>();
        t.Frames(2);  // the cloud services start and sign in
        return mirror;
    }
};

TEST_F(Mirror, EverySuccessfulSaveIsCopiedUnderThePlayersId) {
    AddMirror();
    EXPECT_TRUE(cloud->signedIn);
    SignInAndLoad();  // no saved game yet: the first one is written at once
    t.Frames(3);
    ASSERT_TRUE(account->stored);
    EXPECT_EQ(cloud->entries, (std::map<std::string, std::string>{{"player-7", *account->stored}}));
    manager().AddDiamonds(3);
    // Nothing here calls SaveToCloud: the added diamonds must lead to a save by themselves within
    // this time, which makes the second copy.
    t.RunFor(2.2);
    EXPECT_EQ(cloud->entries["player-7"], *account->stored);
    EXPECT_EQ(cloud->saves, 2);
    EXPECT_TRUE(t.log().Contains("player-7", LogLevel::Info));
}

TEST_F(Mirror, AFailedCommitOrADisabledMirrorCopiesNothing) {
    auto& mirror = AddMirror();
    Store(GameData{});
    SignInAndLoad();
    // A single entry, so only the next commit fails and the later ones succeed.
    account->commitResults = {SavedGameStatus::TimeoutError};
    t.log().ExpectError("[CloudSaveManager] Error saving request");
    manager().SaveToCloud();
    t.Frames(3);
    EXPECT_EQ(cloud->saves, 0);

    mirror.SetEnabled(false);
    manager().SaveToCloud();
    t.Frames(3);
    EXPECT_EQ(cloud->saves, 0);
    // Enabling does not catch up on the save made meanwhile: the count goes from 0 to 1 with the
    // next save, not to 2.
    mirror.SetEnabled(true);
    manager().SaveToCloud();
    t.Frames(3);
    EXPECT_EQ(cloud->saves, 1);
}

TEST_F(Mirror, FailuresOnlyLog) {
    // Must be set before AddMirror, whose two frames already run the start-up reply.
    cloud->failInitialize = "no network";
    t.log().ExpectError("[CloudSaveMirror] Cloud services initialisation failed: no network");
    AddMirror();
    // The text after the colon is what the scripted store's sign-in answers while its start-up has
    // not succeeded.
    t.log().ExpectError("[CloudSaveMirror] Mirror failed: cloud services are not initialised");
    SignInAndLoad();
    t.Frames(2);
    // The account's saved game is written all the same; only the copy is lost.
    EXPECT_TRUE(account->stored);
    EXPECT_TRUE(cloud->entries.empty());
}

}  // namespace
