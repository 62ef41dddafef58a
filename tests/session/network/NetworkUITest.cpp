/*
 * Drives the network panel's buttons on simulated devices and checks status text, button
 * visibility, toasts and session state. Scenes builds the menu in code, and AddDevice puts a
 * device with that menu on the in-memory network of the fixture's rig. A test takes the panel's
 * objects with Find, raises clicks through Click, steps frames and reads the results. Lookups run
 * inside a device scope, as one test can hold several devices. Pointers from Find belong to the
 * menu that was loaded at the time, so after another menu load Find has to be called again.
 */
#include "session/network/NetworkUI.h"

#include <gtest/gtest.h>

#include "core/input/InputManager.h"
#include "engine/input/PlayerInput.h"
#include "progression/SaveFixture.h"
#include "session/levels/LevelSelector.h"
#include "session/network/NetworkDiscovery.h"
#include "support/NetworkRig.h"

using General::LevelSelectedPopup;
using General::LevelSelector;
using UI::Network::NetworkDiscovery;
using UI::Network::NetworkUI;

namespace {

constexpr int LevelCount = 6;

/// The panel's own objects in a menu, found again after every load.
struct Panel {
    NetworkUI* ui;
    Button* host;
    Button* join;
    Button* disconnect;
    Label* status;
    Label* players;
    LevelSelector* levels;
};

/// A main menu with the save manager, toasts, the kept network manager with its discovery, the panel and
/// six level buttons; "Level 1" is an empty place.
std::vector<SceneDefinition> Scenes() {
    auto menu = [](Scene& s) {
        s.AddObject("GameManager").AddComponent<Managers::GameManager>();
        s.AddObject("CloudSaveManager").AddComponent<CloudSaveManager>();
        SaveFixture::Popups(s);
        SceneObject& input = s.AddObject("InputManager");
        input.AddComponent<PlayerInput>();
        input.AddComponent<Services::InputManager>();
        SceneObject& manager = s.AddObject("NetworkManager");
        auto& controller = manager.AddComponent<NetworkController>();
        auto& discovery = manager.AddComponent<NetworkDiscovery>();

        SceneObject& panel = s.AddObject("Network Panel");
        auto& ui = panel.AddComponent<NetworkUI>();
        ui.networkManager = &controller;
        ui.networkDiscovery = &discovery;
        ui.hostButton = &panel.AddChild("Host").AddComponent<Button>();
        ui.clientButton = &panel.AddChild("Join").AddComponent<Button>();
        ui.disconnectButton = &panel.AddChild("Disconnect").AddComponent<Button>();
        ui.statusText = &panel.AddChild("Status").AddComponent<Label>();
        ui.playerCountText = &panel.AddChild("Players").AddComponent<Label>();

        // The name of the chosen level listens before the levels make their first choice.
        SceneObject& chosen = s.AddObject("Chosen Level");
        auto& popup = chosen.AddComponent<LevelSelectedPopup>();
        popup.levelText = &chosen.AddComponent<Label>();
        SceneObject& levels = s.AddObject("Levels");
        auto& selector = levels.AddComponent<LevelSelector>();
        for (int i = 0; i < LevelCount; ++i) {
            SceneObject& button = levels.AddChild("Level " + std::to_string(i + 1));
            // The two lists run in parallel: index i holds the button and the focus image of level
            // i + 1, so levelButtons[4] belongs to level 5.
            selector.levelButtons.emplace_back(&button.AddComponent<Button>());
            selector.levelButtonFocus.emplace_back(&button.AddChild("Focus").AddComponent<Image>());
        }
        // Set only here because the popup is made before the selector it listens to.
        popup.levelSelector = &selector;
    };
    return {{"Main Menu", menu}, {"Level 1", [](Scene& s) { s.AddObject("Level Ground"); }}};
}

class NetworkUITest : public ::testing::Test {
public:
    TestApp& AddDevice() {
        TestApp& t = rig.Add(Scenes());
        // No prepare function is passed to rig.Add, so the first frame has already run when these
        // scripted services go in. A test that needs a stored record brings it in through Load.
        t.In([] {
            PlatformServices::Current().account = std::make_shared<ScriptedAccount>();
            PlatformServices::Current().cloud = std::make_shared<ScriptedCloudStore>();
        });
        return t;
    }

    /// Loads this record as the stored game, then enters the menu again, as after a sign-in.
    void Load(TestApp& t, const GameData& record) {
        t.In([&] {
            auto account = std::make_shared<ScriptedAccount>();
            account->signedIn = true;
            account->stored = record.ToJson();
            // The account is signed in and holds the record before it is installed, so the load
            // started next finds both.
            PlatformServices::Current().account = account;
            CloudSaveManager::Instance()->WaitAndLoadFromCloud();
        });
        // These frames let the load finish before the menu is entered, so the new level selector
        // makes its first choice from this record.
        t.Frames(3);
        t.In([] { Application::Current().LoadScene("Main Menu"); });
        t.Frames(2);
    }

    static Panel Find(TestApp& t) {
        Device::Scope scope(t.app());
        auto* ui = t->FindObjectOfType<NetworkUI>();
        auto child = [&](const char* name) { return ui->Object().Find(name); };
        // Filled by position, so the order must match Panel's fields; a swap among the three
        // buttons or the two labels would still compile.
        return {ui,
                child("Host")->GetComponent<Button>(),
                child("Join")->GetComponent<Button>(),
                child("Disconnect")->GetComponent<Button>(),
                child("Status")->GetComponent<Label>(),
                child("Players")->GetComponent<Label>(),
                t->FindObjectOfType<LevelSelector>()};
    }
    // Raises the event itself instead of simulating a pointer, so a click on a locked level tests
    // how the listeners react and not merely that the button is disabled.
    static void Click(TestApp& t, Button* button) {
        t.In([&] { button->onClick.Raise(); });
    }
    static bool Shown(Button* button) { return button->Object().ActiveSelf(); }
    static std::string ActiveScene(TestApp& t) {
        Device::Scope scope(t.app());
        return t->ActiveScene().Name();
    }
    // Toasts are recognised by object name: rfind with position 0 matches only a name that begins
    // with "PopupMessage". The texts come in the order of the object search, which need not be the
    // order of appearance.
    static std::vector<std::string> Toasts(TestApp& t) {
        Device::Scope scope(t.app());
        std::vector<std::string> texts;
        for (Label* label : t->FindObjectsOfType<Label>())
            if (label->Object().Name().rfind("PopupMessage", 0) == 0) texts.push_back(label->Text());
        return texts;
    }

    /// A device at `address` announces a game on port 7777 once.
    void Announce(std::uint32_t address) {
        auto socket = rig.network.MakeDatagramSocket(address);
        socket->EnableBroadcast();
        // The payload carries the port but no address; the address a searching panel shows is that
        // of the sending socket.
        const std::string announcement = std::string(NetworkDiscovery::DiscoveryMsg) + ":7777";
        socket->SendTo({reinterpret_cast<const std::uint8_t*>(announcement.data()), announcement.size()},
                       {LimitedBroadcast, NetworkDiscovery::DiscoveryPort});
    }
    static NetworkController& RigNet(TestApp& t) {
        Device::Scope scope(t.app());
        // The scope is needed only to look up the running device's instance; callers use the
        // returned reference after it has ended.
        return *NetworkController::Instance();
    }
    static std::size_t RigClients(TestApp& t) { return RigNet(t).ConnectedClients().size(); }

    NetworkRig rig;
};

TEST_F(NetworkUITest, HostAnnouncesAndLoadsTheLevelAndAJoinerFindsItAndFollows) {
    TestApp& host = AddDevice();
    TestApp& client = AddDevice();
    Panel h = Find(host);
    EXPECT_EQ(h.players->Text(), "Players: 0");
    EXPECT_TRUE(Shown(h.host) && Shown(h.join));
    EXPECT_FALSE(Shown(h.disconnect));

    Click(host, h.host);
    EXPECT_EQ(h.status->Text(), "Hosting on port 7777");
    EXPECT_FALSE(Shown(h.host) || Shown(h.join));
    EXPECT_TRUE(Shown(h.disconnect));
    // The status and buttons change within the click, but the level load needs frames. Once it has
    // happened the menu is gone, so h is not used below.
    rig.Frames(3);
    EXPECT_EQ(ActiveScene(host), "Level 1");

    Panel c = Find(client);
    Click(client, c.join);
    EXPECT_EQ(c.status->Text(), "Searching for hosts...");
    EXPECT_FALSE(Shown(c.host) || Shown(c.join));
    EXPECT_TRUE(Shown(c.disconnect));
    std::vector<std::string> statuses;
    // Waits at most 150 frames, 2.5 seconds of device time, and stops as soon as the client has
    // left the menu.
    for (int i = 0; i < 150 && ActiveScene(client) == "Main Menu"; ++i) {
        rig.Frames(1);
        // The scene is checked again because the frame just run may have replaced the menu, and
        // c.status would then point to a destroyed label. Only changes are recorded, so a text
        // that stays for many frames counts once.
        if (ActiveScene(client) == "Main Menu" && (statuses.empty() || statuses.back() != c.status->Text()))
            statuses.push_back(c.status->Text());
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{"Searching for hosts...", "Connecting to 10.0.0.1:7777...",
                                                  "Connected to host!"}));
    EXPECT_EQ(ActiveScene(client), "Level 1");
    // The host is a client of its own session, so one joiner makes two.
    EXPECT_EQ(RigClients(host), 2u);
}

TEST_F(NetworkUITest, WithoutEnoughEnergyNeitherButtonStartsAnything) {
    TestApp& t = AddDevice();
    Panel p = Find(t);
    int refusals = 0;
    // Owns the callback's registration. Declared after the counter, it is destroyed first, so the
    // callback cannot reach a counter that is gone.
    Tracked listener;
    t.In([&] {
        p.ui->OnEnergyInsufficient.Add(&listener, [&] { ++refusals; });
        auto& save = *CloudSaveManager::Instance();
        save.UseEnergy();
        save.UseEnergy();
        save.AddEnergy(-1);  // 9 left, one short of a game
        // Confirms the setup sits right at the limit, as a balance of zero would not show where
        // the limit lies.
        ASSERT_EQ(save.GetCurrentEnergy(), 9);
    });
    Click(t, p.host);
    Click(t, p.join);
    t.Frame();
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(Toasts(t),
              (std::vector<std::string>{"Not enough energy to start a game!", "Not enough energy to start a game!"}));
    EXPECT_FALSE(RigNet(t).IsListening());
    EXPECT_TRUE(Shown(p.host));
    // Shows that the join click did not even begin a search.
    EXPECT_FALSE(t.log().Contains("[Discovery]", LogLevel::Info));
}

TEST_F(NetworkUITest, OnlyTheFirstLevelCanBeHostedAndLockedLevelsCannotBeChosen) {
    TestApp& t = AddDevice();
    GameData won;
    won.currentLevel = 2;  // level 1 won: level 2 is open
    Load(t, won);
    Panel p = Find(t);
    EXPECT_EQ(p.levels->GetSelectedLevel(), 2);  // the highest level reached is preselected
    auto* chosen = t.In([&] { return FindObjectOfType<LevelSelectedPopup>(); });
    EXPECT_EQ(chosen->levelText->Text(), "Level 2");
    EXPECT_TRUE(p.levels->levelButtons[1]->Interactable());
    EXPECT_FALSE(p.levels->levelButtons[2]->Interactable());

    // The refused host click logs this error, and the log check in TestApp's destructor would fail
    // the test if it were not announced.
    t.log().ExpectError("Failed to load scene: Unsupported level selected. (levelToLoad: 2)");
    Click(t, p.host);
    EXPECT_EQ(Toasts(t), std::vector<std::string>{"Coming Soon: More Levels!"});
    EXPECT_FALSE(RigNet(t).IsListening());

    Click(t, p.levels->levelButtons[4].Get());  // locked: nothing changes
    EXPECT_EQ(p.levels->GetSelectedLevel(), 2);
    Click(t, p.levels->levelButtons[0].Get());
    EXPECT_EQ(p.levels->GetSelectedLevel(), 1);
    EXPECT_EQ(chosen->levelText->Text(), "Level 1");
    EXPECT_TRUE(p.levels->levelButtonFocus[0]->Object().ActiveSelf());
    EXPECT_FALSE(p.levels->levelButtonFocus[1]->Object().ActiveSelf());
    // The same button that was refused for level 2 now starts a session, so a refusal leaves the
    // panel usable.
    Click(t, p.host);
    EXPECT_TRUE(RigNet(t).IsServer());
}

TEST_F(NetworkUITest, AStoredLevelBeyondTheButtonsSelectsTheLastButtonAndLeavesTheRecord) {
    TestApp& t = AddDevice();
    GameData far;
    far.currentLevel = 11;
    Load(t, far);
    Panel p = Find(t);
    EXPECT_EQ(p.levels->GetSelectedLevel(), LevelCount);
    EXPECT_TRUE(p.levels->levelButtonFocus[LevelCount - 1]->Object().ActiveSelf());
    // Only the selection is limited: a stored 11 selects level 6, while the record still says 11,
    // so no progress is lost.
    EXPECT_EQ(t.In([] { return CloudSaveManager::Instance()->GetCurrentGameData().currentLevel; }), 11);
}

TEST_F(NetworkUITest, AHostThatNeverAnswersTimesOutAfterTenSeconds) {
    TestApp& t = AddDevice();
    Panel p = Find(t);
    Click(t, p.join);
    Announce(MemoryNetwork::Subnet + 9);  // a game on port 7777, but no session listens there
    t.Frame();
    EXPECT_EQ(p.status->Text(), "Connecting to 10.0.0.9:7777...");
    t.log().ExpectError("[NetworkUI] Connection timeout after 10 seconds");
    // Brackets the limit from both sides: 9.9 seconds are 594 frames, and the further 0.2 seconds
    // are 12, giving 606 frames where ten seconds take 600.
    t.RunFor(9.9);
    EXPECT_EQ(p.status->Text(), "Connecting to 10.0.0.9:7777...");
    t.RunFor(0.2);
    EXPECT_EQ(p.status->Text(), "Connection timeout - Host unreachable");
    EXPECT_FALSE(RigNet(t).IsListening());
    EXPECT_TRUE(Shown(p.host) && Shown(p.join));
    EXPECT_FALSE(Shown(p.disconnect));
}

TEST_F(NetworkUITest, DisconnectWhileSearchingStopsListeningAndReturnsToIdle) {
    TestApp& t = AddDevice();
    Panel p = Find(t);
    Click(t, p.join);
    t.Frames(3);
    Click(t, p.disconnect);
    EXPECT_EQ(p.status->Text(), "Disconnected - Ready to Connect");
    EXPECT_TRUE(Shown(p.host) && Shown(p.join));
    EXPECT_FALSE(Shown(p.disconnect));
    Announce(MemoryNetwork::Subnet + 9);  // heard by nobody now
    // Longer than the ten-second connection timeout, so a join begun by the late announcement, or
    // a timeout still pending, would have changed the status by now.
    t.RunFor(12);
    EXPECT_EQ(p.status->Text(), "Disconnected - Ready to Connect");
    EXPECT_FALSE(RigNet(t).IsListening());
}

TEST_F(NetworkUITest, ALaterMenuReusesTheKeptManagerAndShutsItsSessionDown) {
    TestApp& t = AddDevice();
    Panel first = Find(t);
    // Remembered as a plain address, to be compared after the reload with the manager the new
    // panel uses.
    NetworkController* kept = t.In([] { return NetworkController::Instance().Get(); });
    t.In([] { NetworkController::Instance()->StartHost(); });  // as the debug key does: no level load
    t.Frame();
    EXPECT_EQ(first.players->Text(), "Players: 1");
    EXPECT_TRUE(Shown(first.disconnect));

    t.In([] { Application::Current().LoadScene("Main Menu"); });
    t.Frames(2);
    Panel second = Find(t);
    // The menu builder makes another NetworkManager on each load and points the new panel at that
    // one. After two frames only the kept controller may remain, and the panel must have been
    // moved over to it.
    EXPECT_EQ(t.In([] { return FindObjectsOfType<NetworkController>().size(); }), 1u);
    EXPECT_EQ(second.ui->networkManager.Get(), kept);
    EXPECT_FALSE(kept->IsListening());
    EXPECT_EQ(second.status->Text(), "Ready to Connect");
    EXPECT_EQ(second.players->Text(), "Players: 0");
    EXPECT_TRUE(Shown(second.host));
}

TEST_F(NetworkUITest, TheHostKeyStartsABareHostAndThePanelFollows) {
    TestApp& t = AddDevice();
    t.In([] { Application::Current().ActiveScene().AddObject("Debug Keys").AddComponent<General::StartHostButton>(); });
    // Gives the added component a frame to start up and listen before the key event is raised.
    t.Frame();
    Panel p = Find(t);
    t.In([] { Services::InputManager::Instance()->OnHPressed.Raise(); });
    t.Frame();
    EXPECT_TRUE(RigNet(t).IsServer());
    EXPECT_EQ(ActiveScene(t), "Main Menu");  // no level load
    EXPECT_TRUE(Shown(p.disconnect));
}

}  // namespace
