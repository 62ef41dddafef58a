/*
 * Plays whole sessions with several apps on one NetworkRig, each holding the same menu and level
 * scenes. Host starts a session and loads the level, Join adds a client, and the tests then raise
 * game events, press quit or shut a controller down. Results are read from the active scene, the
 * listening state, the players' places on the host and the log. Much of it is about timing: a
 * return to the menu is delayed, may be overtaken by the host stopping, and must load the menu
 * only once.
 */
#include "session/network/LevelSession.h"

#include <gtest/gtest.h>

#include "core/flow/GameManager.h"
#include "engine/ui/Controls.h"
#include "session/network/NetworkDiscovery.h"
#include "session/ui/QuitToMenuButton.h"
#include "support/NetworkRig.h"

using UI::Network::NetworkDisconnectHandler;
using UI::Network::NetworkSceneManagerHandler;

namespace {

// The static builds the template once, so the controller's template list and the spawner both get
// theirs from the same one, in every app.
Template Player() {
    static Template player("Player", [](SceneObject& root) { root.AddComponent<NetworkedObject>(); });
    return player;
}

/// Keeps the first menu's network manager across loads, as the host-and-join panel does, and ends the copies
/// that later menus bring.
class KeptManager : public Component {
protected:
    // An instance found here has to be an earlier menu's manager. That holds only while this
    // object's own controller is not yet registered, or the first manager would destroy itself;
    // the menu adds KeptManager ahead of NetworkController.
    void OnCreate() override {
        if (NetworkController::Instance())
            Destroy(Object());
        else
            Application::Current().KeepAcrossLoads(Object());
    }
};

/// A menu with the kept services, and a level with two spawn points, the session's handlers and a quit button.
std::vector<SceneDefinition> Scenes() {
    auto menu = [](Scene& s) {
        s.AddObject("GameManager").AddComponent<Managers::GameManager>();
        SceneObject& manager = s.AddObject("NetworkManager");
        manager.AddComponent<KeptManager>();
        manager.AddComponent<NetworkController>().networkTemplates = {Player()};
        manager.AddComponent<UI::Network::NetworkDiscovery>();
    };
    auto level = [](Scene& s) {
        SceneObject& session = s.AddObject("Session");
        session.AddComponent<NetworkedObject>();
        auto& spawner = session.AddComponent<NetworkSceneManagerHandler>();
        spawner.playerTemplate = Player();
        // The two points differ only in x, so a player's x alone tells which point it was given.
        for (float x : {-4.0f, 4.0f}) {
            SceneObject& point = s.AddObject("Spawn Point");
            point.SetLocalPosition({x, 0, 0});
            spawner.spawnPoints.emplace_back(&point);
        }
        s.AddObject("Disconnect Handler").AddComponent<NetworkDisconnectHandler>();
        SceneObject& quit = s.AddObject("Quit");
        quit.AddComponent<Button>();
        quit.AddComponent<UI::QuitToMenuButton>();
    };
    // Training is built exactly like Level 1, so the name alone makes the difference when nobody
    // is spawned there.
    return {{"Main Menu", menu}, {"Level 1", level}, {"Training", level}};
}

class LevelSessionTest : public ::testing::Test {
public:
    TestApp& Host() {
        TestApp& host = rig.Add(Scenes());
        // The level is loaded only if hosting started; the frames after it let the load finish and
        // the host's own player spawn.
        NetworkRig::Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level 1"); });
        rig.Frames(3);
        return host;
    }
    // Returns after ten frames, enough to connect, follow the host into its level and be given a
    // player. Clients are numbered in the order they join, from 1, as the host is client 0.
    TestApp& Join() {
        TestApp& client = rig.Add(Scenes());
        rig.Join(client);
        rig.Frames(10);
        return client;
    }
    static std::string Scene(TestApp& t) {
        // Application::Current() depends on which app is running, so the question is asked inside
        // In for the app concerned.
        return t.In([] { return Application::Current().ActiveScene().Name(); });
    }
    static bool Listening(TestApp& t) {
        return NetworkRig::Net(t, [](NetworkController& n) { return n.IsListening(); });
    }
    /// Where each client's player stands, as the host sees it.
    static std::map<ClientId, float> PlayerPlaces(TestApp& host) {
        // A connected client without a player object is left out, so an empty map means that
        // nobody was spawned, not that nobody is connected.
        return NetworkRig::Net(host, [](NetworkController& n) {
            std::map<ClientId, float> places;
            for (ClientId client : n.ConnectedClients())
                if (auto* player = n.PlayerObjectOf(client)) places[client] = player->Object().Position().x;
            return places;
        });
    }
    // Counts the log lines of the disconnect handler, since a second load of the menu would leave
    // the scene name unchanged and go unnoticed.
    static int LoadsOf(TestApp& t, const char* name) {
        int count = 0;
        for (const auto& line : t.log().Lines())
            if (line.text == std::string("[Disconnect] Loading scene: ") + name) ++count;
        return count;
    }
    // The event is passed as a pointer to member, so one helper raises either victory or game over
    // on the given app's own GameManager.
    static void Raise(TestApp& t, Event<> Managers::GameManager::*event) {
        t.In([&] { (Managers::GameManager::Instance().Get()->*event).Raise(); });
    }
    static void PressQuit(TestApp& t) {
        t.In([] { FindObjectOfType<UI::QuitToMenuButton>()->GetComponent<Button>()->onClick.Raise(); });
    }

    NetworkRig rig;
};

TEST_F(LevelSessionTest, PlayersTakeTheSpawnPointsInTurnAsTheyFinishLoadingLateJoinersIncluded) {
    TestApp& host = Host();
    TestApp& first = Join();
    EXPECT_EQ(Scene(first), "Level 1");
    TestApp& second = Join();
    EXPECT_EQ(Scene(second), "Level 1");
    // Spawns alternate between the two points: the third player, number 2 counting from 0, gets
    // point 2 % 2 = 0 and stands at -4 again.
    EXPECT_EQ(PlayerPlaces(host), (std::map<ClientId, float>{{0, -4.0f}, {1, 4.0f}, {2, -4.0f}}));
    // Every peer sees the three players, each owned by its own device.
    for (TestApp* t : {&first, &second})
        EXPECT_EQ(t->In([] { return FindObjectsOfType<NetworkedObject>().size(); }), 4u);  // with the session's
}

TEST_F(LevelSessionTest, ALevelWithoutSpawnLogicSpawnsNobody) {
    TestApp& host = rig.Add(Scenes());
    host.log().ExpectWarning("No spawn logic defined for scene: Training");
    NetworkRig::Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Training"); });
    rig.Frames(3);
    EXPECT_TRUE(PlayerPlaces(host).empty());
}

TEST_F(LevelSessionTest, VictoryAndGameOverOnTheHostReturnOnceAndTheClientFollowsAtOnce) {
    TestApp& host = Host();
    TestApp& client = Join();
    Raise(host, &Managers::GameManager::OnGameVictory);
    rig.RunFor(1);
    Raise(host, &Managers::GameManager::OnGameOver);
    EXPECT_TRUE(host.log().Contains("[Disconnect] Already returning to menu, ignoring duplicate game over call",
                                    LogLevel::Info));
    // Victory came at 0 s and game over at 1 s. The host is still in the level at 2.9 s and in the
    // menu at 3.1 s, so the delay is three seconds from the first event and the second did not
    // restart it.
    rig.RunFor(1.9);
    EXPECT_EQ(Scene(host), "Level 1");
    rig.RunFor(0.2);
    EXPECT_EQ(Scene(host), "Main Menu");
    EXPECT_FALSE(Listening(host));
    rig.Frames(5);
    EXPECT_EQ(Scene(client), "Main Menu");
    EXPECT_TRUE(
        client.log().Contains("[Disconnect] Client detected server stopped. Returning to menu...", LogLevel::Info));
    // A return started by the ignored game over would have been due at 4 s; running well past that
    // shows that the menu was loaded just once.
    rig.RunFor(4);
    EXPECT_EQ(LoadsOf(host, "Main Menu"), 1);
    EXPECT_EQ(LoadsOf(client, "Main Menu"), 1);
}

TEST_F(LevelSessionTest, AClientsDelayedReturnShutsItsSessionDownUnlessTheHostStopsFirst) {
    TestApp& host = Host();
    TestApp& alone = Join();
    TestApp& waiting = Join();
    Raise(alone, &Managers::GameManager::OnGameOver);
    rig.RunFor(3.1);
    EXPECT_EQ(Scene(alone), "Main Menu");
    EXPECT_FALSE(Listening(alone));
    EXPECT_TRUE(alone.log().Contains("[Disconnect] Client disconnecting from server...", LogLevel::Info));
    EXPECT_EQ(Scene(host), "Level 1");

    // Counted from here, the host's return is due at 3 s and the waiting client's at 4 s. The
    // check at 3.2 s falls between them, so only the host's stop can have sent the client back.
    Raise(host, &Managers::GameManager::OnGameOver);
    rig.RunFor(1);
    Raise(waiting, &Managers::GameManager::OnGameOver);
    rig.RunFor(2.2);  // the host's return stops the session before the client's own is due
    EXPECT_TRUE(
        waiting.log().Contains("[Disconnect] Client detected server stopped. Returning to menu...", LogLevel::Info));
    EXPECT_EQ(Scene(host), "Main Menu");
    EXPECT_EQ(Scene(waiting), "Main Menu");
    // This passes the 4 s at which the client's own return was due, which must not load the menu a
    // second time.
    rig.RunFor(3);
    EXPECT_EQ(LoadsOf(waiting, "Main Menu"), 1);
}

TEST_F(LevelSessionTest, AClientThatLeavesIsDespawnedAndTheHostAnnouncesItselfAgainForANewcomer) {
    TestApp& host = Host();
    TestApp& leaver = Join();
    NetworkRig::Net(leaver, [](NetworkController& n) {
        n.Shutdown();
        return 0;
    });
    rig.Frames(10);
    EXPECT_TRUE(host.log().Contains("[Disconnect] Despawning player object for client 1", LogLevel::Info));
    EXPECT_TRUE(host.log().Contains("[Disconnect] Resumed broadcasting for new clients", LogLevel::Info));
    EXPECT_EQ(PlayerPlaces(host), (std::map<ClientId, float>{{0, -4.0f}}));
    TestApp& newcomer = Join();
    EXPECT_EQ(Scene(newcomer), "Level 1");
    // The newcomer is client 2, as the number 1 is not given out again. The spawn turn does not go
    // back either, so it shares -4 with the host although the other point is free.
    EXPECT_EQ(PlayerPlaces(host), (std::map<ClientId, float>{{0, -4.0f}, {2, -4.0f}}));  // the third spawn
}

TEST_F(LevelSessionTest, TheHostsQuitEndsTheSessionAfterAMomentAClientsAtOnce) {
    TestApp& host = Host();
    TestApp& client = Join();
    TestApp& other = Join();
    PressQuit(client);
    rig.Frames(2);
    EXPECT_EQ(Scene(client), "Main Menu");
    EXPECT_FALSE(Listening(client));
    EXPECT_EQ(Scene(host), "Level 1");

    PressQuit(host);
    // The host still listens at 0.15 s and has stopped by 0.25 s, so its quit waits briefly, while
    // the client above needed only two frames.
    rig.RunFor(0.15);
    EXPECT_TRUE(Listening(host));
    rig.RunFor(0.1);
    EXPECT_FALSE(Listening(host));
    EXPECT_EQ(Scene(host), "Main Menu");
    rig.Frames(5);
    EXPECT_EQ(Scene(other), "Main Menu");
}

TEST_F(LevelSessionTest, QuittingOutsideASessionLoadsTheMenuDirectly) {
    // This app stands alone and never starts a host or client. The menu runs first, so a
    // NetworkController exists when quit is pressed, but it has no session.
    TestApp t(Scenes());
    t.Frame();
    t->LoadScene("Level 1");
    t.Frame();
    t.log().ExpectWarning("[QuitToMenuButton] Not connected to any session");
    PressQuit(t);
    t.Frame();
    EXPECT_EQ(Scene(t), "Main Menu");
}

}  // namespace
