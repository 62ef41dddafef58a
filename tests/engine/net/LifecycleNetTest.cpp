/*
 * Runs whole sessions between simulated devices and checks what each peer's controller announces:
 * who connected or was lost, which loads finished and how a session ended. Notices turns one
 * controller's announcements into text lines, and the tests compare complete lists, so a missing,
 * doubled or misordered notice fails. Connect brings up a host in the level and lets clients in.
 * Simulated time passes through the rig's RunFor, so an action whose result travels between
 * controllers needs a run before its check.
 */
#include <gtest/gtest.h>

#include "NetRig.h"

namespace {

/// Notes what the controller announces; its handlers end with it.
struct Notices : Tracked {
    std::vector<std::string> lines;
    // The tests create Notices ahead of the rig, so C++ destroys the rig first and a handler that
    // runs while it closes down still finds its vector. Call this before the session starts, or
    // the first lines are missed.
    void Watch(TestApp& t) {
        NetRig::Net(t, [&](NetworkController& n) {
            n.OnClientConnected.Add(this, [this](ClientId id) { lines.push_back("connected " + std::to_string(id)); });
            n.OnClientDisconnected.Add(this,
                                       [this](ClientId id) { lines.push_back("disconnected " + std::to_string(id)); });
            n.OnServerStopped.Add(this, [this](bool host) { lines.push_back(host ? "stopped as host" : "stopped"); });
            n.OnTransportFailure.Add(this, [this] { lines.push_back("transport failure"); });
            n.OnLoadComplete.Add(this, [this](ClientId id, const std::string& scene, LoadSceneMode) {
                lines.push_back("loaded " + scene + " " + std::to_string(id));
            });
        });
    }
};

// The host is in the level before anyone joins, so a client gets the level as part of joining; the
// closing second lets the loads finish. ASSERT_TRUE needs a void function and, when it fails,
// leaves only this helper and not the calling test.
void Connect(NetRig& rig, TestApp& host, std::vector<TestApp*> clients) {
    ASSERT_TRUE(NetRig::Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level"); }));
    for (TestApp* c : clients) ASSERT_TRUE(rig.Join(*c));
    rig.RunFor(1);
}

}  // namespace

TEST(NetSession, NoticesAndLoadsReachEveryPeerOnce) {
    Notices onHost, onClient;
    NetRig rig;
    rig.network.SetConditions({0.05, 0, 0});
    TestApp& host = rig.Add();
    TestApp& client = rig.Add();
    onHost.Watch(host);
    onClient.Watch(client);
    Connect(rig, host, {&client});

    // The host counts as client 0 and reports its own connection and load ahead of client 1's. The
    // client hears only of its own connection, and of no load.
    EXPECT_EQ(onHost.lines,
              (std::vector<std::string>{"connected 0", "loaded Level 0", "connected 1", "loaded Level 1"}));
    EXPECT_EQ(onClient.lines, (std::vector<std::string>{"connected 1"}));
    EXPECT_EQ(NetRig::Net(client, [](NetworkController& n) { return n.ConnectedClients(); }),
              (std::vector<ClientId>{0, 1}));
    // The scene's own networked objects are spawned on the client too, with the host's ids.
    EXPECT_TRUE(NetRig::Find(client, "Door")->IsSpawned());
    EXPECT_EQ(NetRig::Find(client, "Door")->ObjectId(), NetRig::Find(host, "Door")->ObjectId());

    // A reference travels as the object's id and finds the same object on the other side.
    host.In([&] {
        NetRig::Find(host, "Lever")
            ->refs.Add(NetworkedObjectRef(*host->FindObject("Door")->GetComponent<NetworkedObject>()));
    });
    rig.RunFor(0.5);
    ASSERT_EQ(NetRig::Find(client, "Lever")->refs.Count(), 1);
    client.In([&] {
        EXPECT_EQ(NetRig::Find(client, "Lever")->refs[0].Resolve(),
                  client->FindObject("Door")->GetComponent<NetworkedObject>());
    });

    // A second networked load: one load-complete per peer again.
    onHost.lines.clear();
    NetRig::Net(host, [](NetworkController& n) { return n.LoadScene("Level"); });
    rig.RunFor(1);
    EXPECT_EQ(onHost.lines, (std::vector<std::string>{"loaded Level 0", "loaded Level 1"}));
    EXPECT_TRUE(NetRig::Find(client, "Door")->IsSpawned());
    EXPECT_EQ(NetRig::Find(client, "Door")->ObjectId(), NetRig::Find(host, "Door")->ObjectId());
    EXPECT_EQ(NetRig::Find(client, "Lever")->refs.Count(), 0);  // a fresh level
}

TEST(NetSession, ShutdownEndsEveryObjectAndTheHostCanHostAgain) {
    Notices onHost, onClient;
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& client = rig.Add();
    onHost.Watch(host);
    onClient.Watch(client);
    Connect(rig, host, {&client});
    host.In([&] {
        SceneObject& player = Instantiate(ProbeTemplate());
        player.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(1, false);
    });
    rig.RunFor(0.5);
    // Without this check the count of two further down would also hold if the player had never
    // reached the client.
    ASSERT_NE(NetRig::Player(client, 1), nullptr);
    // The pointer stays good because a shutdown leaves scene objects in place. It has to be read
    // before the next Connect, whose load replaces the level and its Door.
    Probe* door = NetRig::Find(client, "Door");

    onHost.lines.clear();
    onClient.lines.clear();
    NetRig::Net(host, [](NetworkController& n) { n.Shutdown(); });
    rig.RunFor(0.5);
    EXPECT_EQ(onHost.lines, (std::vector<std::string>{"stopped as host"}));
    EXPECT_EQ(onClient.lines, (std::vector<std::string>{"disconnected 1", "stopped"}));
    for (TestApp* t : {&host, &client}) {
        EXPECT_EQ(NetRig::Probes(*t).size(), 2u);  // the players are gone, the scene's objects stay unspawned
        EXPECT_FALSE(NetRig::Net(*t, [](NetworkController& n) { return n.IsListening(); }));
    }
    EXPECT_FALSE(door->IsSpawned());
    EXPECT_EQ(door->journal.back(), "despawn");

    // Hosting again on the same port works; the client rejoins; its own shutdown tells it nothing.
    Connect(rig, host, {&client});
    EXPECT_TRUE(NetRig::Net(client, [](NetworkController& n) { return n.IsConnectedClient(); }));
    onClient.lines.clear();
    onHost.lines.clear();
    NetRig::Net(client, [](NetworkController& n) { n.Shutdown(); });
    rig.RunFor(0.5);
    EXPECT_TRUE(onClient.lines.empty());
    EXPECT_EQ(onHost.lines, (std::vector<std::string>{"disconnected 1"}));
}

TEST(NetSession, APeerThatFallsSilentIsNoticedWithinEightSeconds) {
    Notices onHost, onClient;
    Notices onHost2;
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& client = rig.Add();
    TestApp& other = rig.Add();
    onHost.Watch(host);
    onClient.Watch(client);
    Connect(rig, host, {&client, &other});
    onClient.lines.clear();

    // The host stops answering (its device was switched off); the others' clocks go on.
    rig.RunFor(4.9, &host);
    // The two runs add up to 4.9 + 3 = 7.9 seconds, so the loss has to be noticed after 4.9 and
    // before eight. The device passed to RunFor is the one that stands still.
    EXPECT_TRUE(onClient.lines.empty());
    rig.RunFor(3, &host);
    EXPECT_EQ(onClient.lines, (std::vector<std::string>{"disconnected 1", "stopped"}));

    // And the other way round: a host notices a client that went quiet, and plays on with the rest.
    NetRig rig2;
    TestApp& host2 = rig2.Add();
    TestApp& quiet = rig2.Add();
    onHost2.Watch(host2);
    Connect(rig2, host2, {&quiet});
    onHost2.lines.clear();
    // Losing a client does not end the host's session, so no "stopped" line may follow the
    // disconnect.
    rig2.RunFor(8, &quiet);
    EXPECT_EQ(onHost2.lines, (std::vector<std::string>{"disconnected 1"}));
}

TEST(NetSession, AClientKeepsTryingLongerThanTenSecondsAndAPortInUseFailsTheHost) {
    Notices onClient;
    Notices onRival;
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& client = rig.Add();
    TestApp& rival = rig.Add();
    onClient.Watch(client);
    // No host is running yet, so a true result says only that the attempt began. The list is still
    // empty twelve seconds later, which rules out a transport failure too, and the same attempt
    // connects once the host appears.
    ASSERT_TRUE(rig.Join(client));
    rig.RunFor(12);
    EXPECT_TRUE(onClient.lines.empty());
    Connect(rig, host, {});
    EXPECT_EQ(onClient.lines, (std::vector<std::string>{"connected 1"}));

    // A second program on the host's own device finds the port taken.
    NetworkDevices::Of(rival.app()).makeTransport = [&rig, &rival, at = rig.Address(host)] {
        // The transport keeps the rival's own clock but takes the host's address, so the two
        // programs share one device and its ports.
        return rig.network.MakeTransport(rival.clock(), at);
    };
    rival.log().ExpectError("Cannot start the host");
    EXPECT_FALSE(NetRig::Net(rival, [](NetworkController& n) { return n.StartHost(); }));
    EXPECT_FALSE(NetRig::Net(rival, [](NetworkController& n) { return n.IsListening(); }));

    // Nobody there at all: the attempt ends with a transport failure after its long timeout.
    NetRig::Net(rival, [](NetworkController& n) { n.SetConnection("127.0.0.1", 9999); });
    ASSERT_TRUE(NetRig::Net(rival, [](NetworkController& n) { return n.StartClient(); }));
    onRival.Watch(rival);
    rival.log().ExpectError("Could not reach a host");
    rig.RunFor(NetworkController::ConnectTimeout + 1);
    EXPECT_EQ(onRival.lines, (std::vector<std::string>{"transport failure"}));
}

TEST(NetSession, ALateJoinerEndsTheSceneObjectsThatTheHostNoLongerHas) {
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& late = rig.Add();
    ASSERT_TRUE(NetRig::Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level"); }));
    rig.RunFor(0.5);
    // The joiner builds the level from its own scene definition, Lever included. It was not
    // connected when this object was destroyed, so no despawn sent then can have reached it;
    // joining itself has to remove the extra Lever.
    host.In([&] { Destroy(*host->FindObject("Lever")); });
    rig.RunFor(0.5);
    ASSERT_TRUE(rig.Join(late));
    rig.RunFor(1);
    EXPECT_TRUE(NetRig::Find(late, "Door")->IsSpawned());
    EXPECT_EQ(NetRig::Find(late, "Lever"), nullptr);
}

TEST(NetSession, ACutOffPeerIsLostOnBothSidesAndEachCanHostAgainOnItsOwnAddress) {
    Notices onHost, onClient;
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& client = rig.Add();
    TestApp& third = rig.Add();
    onHost.Watch(host);
    onClient.Watch(client);
    Connect(rig, host, {&client});
    onHost.lines.clear();
    onClient.lines.clear();

    // Both clocks keep running here, unlike in the silence test. Each side waits out the silence
    // and draws its own conclusion: the host loses one client, the client its whole session.
    rig.CutOff(client);
    rig.RunFor(4.9);
    EXPECT_TRUE(onHost.lines.empty() && onClient.lines.empty()) << "both wait out the silence";
    rig.RunFor(3);
    EXPECT_EQ(onHost.lines, (std::vector<std::string>{"disconnected 1"}));
    EXPECT_EQ(onClient.lines, (std::vector<std::string>{"disconnected 1", "stopped"}));

    // Still cut off, the client hosts on its own device; the third device reaches it by its address, and
    // not while the cable is out.
    ASSERT_TRUE(NetRig::Net(client, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level"); }));
    NetRig::Net(third, [](NetworkController& n) { n.SetConnection("10.0.0.2", 7777); });
    // Starting succeeds although the cable is out, since the call only opens an attempt. That
    // attempt is still pending when the cable goes back in, and connects without another
    // StartClient.
    ASSERT_TRUE(NetRig::Net(third, [](NetworkController& n) { return n.StartClient(); }));
    rig.RunFor(2);
    EXPECT_FALSE(NetRig::Net(third, [](NetworkController& n) { return n.IsConnectedClient(); }));
    rig.CutOff(client, false);
    rig.RunFor(2);
    EXPECT_TRUE(NetRig::Net(third, [](NetworkController& n) { return n.IsConnectedClient(); }));
    // The client now hosts itself and the third device, which makes two. The old host has only
    // itself, so the restored cable has not brought its former client back.
    EXPECT_EQ(NetRig::Net(client, [](NetworkController& n) { return n.ConnectedClients().size(); }), 2u);
    EXPECT_EQ(NetRig::Net(host, [](NetworkController& n) { return n.ConnectedClients().size(); }), 1u);

    // Datagrams do not cross a pulled cable either.
    auto sender = rig.network.MakeDatagramSocket(rig.Address(host));
    auto listener = rig.network.MakeDatagramSocket(rig.Address(third));
    listener->Bind(0, 47777);
    const std::vector<std::uint8_t> hello{1, 2, 3};
    rig.CutOff(host);
    sender->SendTo(hello, {rig.Address(third), 47777});
    // No time is run between sending and looking, so a datagram that gets through is there at
    // once. The second send uses the same sockets and arrives, which shows that the cable stopped
    // the first and not a wrong address or port.
    EXPECT_FALSE(listener->Pending());
    rig.CutOff(host, false);
    sender->SendTo(hello, {rig.Address(third), 47777});
    EXPECT_TRUE(listener->Pending());
}

TEST(NetSession, LoopbackLeadsEachDeviceToItsOwnHostOnly) {
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& other = rig.Add();
    TestApp& beside = rig.Add();  // a second program on the host's device
    NetworkDevices::Of(beside.app()).makeTransport = [&rig, &beside, at = rig.Address(host)] {
        return rig.network.MakeTransport(beside.clock(), at);
    };
    Connect(rig, host, {});
    for (const char* address : {"127.0.0.1", "localhost", "192.168.1.5"}) {
        NetRig::Net(other, [&](NetworkController& n) { n.SetConnection(address, 7777); });
        ASSERT_TRUE(NetRig::Net(other, [](NetworkController& n) { return n.StartClient(); }));
        rig.RunFor(2);
        EXPECT_FALSE(NetRig::Net(other, [](NetworkController& n) { return n.IsConnectedClient(); }))
            << address << " reached another device";
        // An attempt goes on for longer than the two seconds given here, so it is ended before the
        // next address is set.
        NetRig::Net(other, [](NetworkController& n) { n.Shutdown(); });
    }
    // The same loopback address now works, because this program's transport sits on the host's
    // device. The failures above therefore come from where the caller is.
    NetRig::Net(beside, [](NetworkController& n) { n.SetConnection("127.0.0.1", 7777); });
    ASSERT_TRUE(NetRig::Net(beside, [](NetworkController& n) { return n.StartClient(); }));
    rig.RunFor(1);
    EXPECT_TRUE(NetRig::Net(beside, [](NetworkController& n) { return n.IsConnectedClient(); }));
}
