/*
 * Checks two menu parts against the save manager, the account and the clock that SaveFixture
 * supplies. The energy test spends energy, lets time run and reads the labels and the popup. The
 * Lobby fixture wires a whole lobby by hand, then its tests set the account's answer, run a few
 * frames for sign-in and loading, and look at which buttons show and what the profile labels say.
 */
#include <gtest/gtest.h>

#include "progression/SaveFixture.h"
#include "progression/save/PlayGamesAuthenticator.h"
#include "session/menu/EnergyCounter.h"
#include "session/menu/LobbyUI.h"

namespace {

using EnergyCounterTest = SaveFixture;

// The Image goes on first, so it is already there when the Button is added. The returned Button
// also leads back to its object through Object(), which Build uses to hang the name label under
// the banner.
Button& ImageButton(SceneObject& parent, std::string name) {
    SceneObject& o = parent.AddChild(std::move(name));
    o.AddComponent<Image>();
    return o.AddComponent<Button>();
}

TEST_F(EnergyCounterTest, ShowsEnergyAndTheCountdownAndOpensThePanelOnlyWhenEnergyIsShort) {
    SceneObject& bar = t->ActiveScene().AddObject("Energy");
    auto& counter = bar.AddComponent<General::EnergyCounter>();
    counter.energyText = &bar.AddChild("Energy").AddComponent<Label>();
    counter.hintText = &bar.AddChild("Hint").AddComponent<Label>();
    Button& add = ImageButton(bar, "Add");
    counter.addEnergyButton = &add;
    SceneObject& panel = t->ActiveScene().AddObject("Free Energy");
    panel.SetActive(false);
    counter.addEnergyPopup = &panel;
    t.log().ExpectError("[EnergyCounter] NetworkUI reference is missing.");
    // The labels, button and popup are all assigned before this first frame, so the counter's
    // first texts can be checked right after it.
    t.Frame();
    EXPECT_EQ(counter.energyText->Text(), "30 / 30");
    EXPECT_EQ(counter.hintText->Text(), "Energy Full!");
    add.onClick.Raise();
    EXPECT_FALSE(panel.ActiveSelf()) << "full: nothing to offer";

    // One use costs 10 energy: 30 becomes 20, and the label changes without another frame.
    ASSERT_TRUE(manager().UseEnergy());
    EXPECT_EQ(counter.energyText->Text(), "20 / 30");
    const struct {
        double wait;
        // One energy takes 120 seconds and the hint drops fractions. After 54.6 s, 65.4 s are
        // left, shown as 01:05; after 64.6 s, 55.4 s as 00:55; after 119.2 s, 0.8 s as 00:00. The
        // waits keep clear of whole seconds, so small rounding errors in the 0.1 s steps cannot
        // change the text.
        const char* hint;
    } countdown[] = {{54.6, "Next energy in 01:05"}, {10, "Next energy in 00:55"}, {54.6, "Next energy in 00:00"}};
    for (const auto& step : countdown) {
        t.RunFor(step.wait, 0.1);
        EXPECT_EQ(counter.hintText->Text(), step.hint) << manager().GetTimeUntilNextEnergy();
    }
    // At 120.2 s the first energy has arrived and the next countdown has 119.8 s left, hence
    // 01:59.
    t.RunFor(1, 0.1);
    EXPECT_EQ(counter.energyText->Text(), "21 / 30");
    EXPECT_EQ(counter.hintText->Text(), "Next energy in 01:59");

    add.onClick.Raise();
    EXPECT_TRUE(panel.ActiveSelf());
}

/// The lobby's sign-in button, banner and profile window, and the sign-in they follow.
class Lobby : public SaveFixture {
public:
    Lobby() : SaveFixture(false) {}

    // The lobby object stays inactive until every reference is set, so LobbyUI does not start on
    // half-filled fields. The profile window is left closed, since opening it is the banner's job.
    void Build() {
        SceneObject& o = t->ActiveScene().AddObject("Lobby");
        o.SetActive(false);
        auto& signIn = t->ActiveScene().AddObject("Sign In").AddComponent<PlayGamesAuthenticator>();
        lobby = &o.AddComponent<UI::LobbyUI>();
        lobby->playGamesAuthenticator = &signIn;
        lobby->signInButton = &ImageButton(o, "Sign In");
        lobby->playerProfileBanner = &ImageButton(o, "Banner");
        lobby->playerNameInBanner = &lobby->playerProfileBanner->Object().AddChild("Name").AddComponent<Label>();
        SceneObject& window = o.AddChild("Profile");
        window.SetActive(false);
        lobby->playerProfilePopup = &window;
        profile = &window.AddComponent<UI::PlayerProfileStatsProvider>();
        for (Ref<Label>* label : {&profile->playerName, &profile->kills, &profile->deaths, &profile->highestLevel,
                                  &profile->wins, &profile->gamesPlayed, &profile->revives})
            *label = &window.AddChild("Value").AddComponent<Label>();
        profile->playerAvatar = &window.AddChild("Avatar").AddComponent<Image>();
        o.SetActive(true);
    }
    bool Shows(Ref<Button>& button) { return button->Object().ActiveSelf(); }
    // Reads the labels and not the saved data, so it can show that an open window has gone stale.
    // The order is name, kills, deaths, highest level, wins, games played, revives.
    std::vector<std::string> Stats() {
        std::vector<std::string> shown;
        for (Ref<Label>* label : {&profile->playerName, &profile->kills, &profile->deaths, &profile->highestLevel,
                                  &profile->wins, &profile->gamesPlayed, &profile->revives})
            shown.push_back((*label)->Text());
        return shown;
    }

    UI::LobbyUI* lobby = nullptr;
    UI::PlayerProfileStatsProvider* profile = nullptr;
};

TEST_F(Lobby, AFailedSignInShowsTheButtonAndALaterSuccessTheBannerWithTheSavedName) {
    t.Frame();
    Build();
    // Setting the result after Build is early enough, because the sign-in attempt is only answered
    // in the frames that follow.
    account->signInResult = SignInStatus::Canceled;
    t.log().ExpectError("Play Games Services authentication Canceled");
    t.log().ExpectWarning("SafeArea transform not found.");  // the failure's window
    t.Frames(3);
    EXPECT_TRUE(Shows(lobby->signInButton));
    EXPECT_FALSE(Shows(lobby->playerProfileBanner));

    account->signInResult = SignInStatus::Success;
    lobby->signInButton->onClick.Raise();
    t.Frames(4);
    // The count of 1 is the button press alone; the failed attempt at the start was not a manual
    // call.
    EXPECT_EQ(account->manualCalls, 1);
    EXPECT_FALSE(Shows(lobby->signInButton));
    EXPECT_TRUE(Shows(lobby->playerProfileBanner));
    EXPECT_EQ(lobby->playerNameInBanner->Text(), "Ada") << "a load that found no saved game names the player too";
}

TEST_F(Lobby, TheProfileWindowShowsTheStatisticsAsTheyAreWhenItOpens) {
    GameData stored;
    stored.playerName = "Ada";
    stored.kills = 12;
    stored.currentLevel = 4;
    stored.wins = 3;
    stored.totalGamesPlayed = 9;
    stored.revives = 2;
    stored.deaths = 5;
    // The saved game and the signed-in account must be in place before the first frame, so that
    // the load finds them.
    Store(stored);
    account->signedIn = true;
    t.Frame();
    Build();
    t.Frames(4);
    SceneObject& window = *lobby->playerProfilePopup;
    lobby->playerProfileBanner->onClick.Raise();
    ASSERT_TRUE(window.ActiveSelf());
    // The six numbers all differ, so two labels wired the wrong way round would fail here. The
    // stored current level, 4, is what appears as the highest level.
    EXPECT_EQ(Stats(), (std::vector<std::string>{"Ada", "12", "5", "4", "3", "9", "2"}));
    manager().AddKill();
    EXPECT_EQ(Stats()[1], "12") << "left open, it keeps what it showed";
    // The labels are filled when the banner opens the window, so it is closed and opened again to
    // pick up the new kill: 12 + 1 = 13.
    window.SetActive(false);
    lobby->playerProfileBanner->onClick.Raise();
    EXPECT_EQ(Stats()[1], "13");
}

}  // namespace
