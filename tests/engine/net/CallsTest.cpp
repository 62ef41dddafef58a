/*
 * Runs a host and a client in one process over a simulated network and checks remote calls and
 * synchronised values between them. Code for one peer is run through that app's In, and nothing
 * crosses to the other peer until the rig is run for a while. Probes write what reaches them to a
 * journal, which the tests compare.
 */
#include <gtest/gtest.h>

#include "NetRig.h"

namespace {

// The host must be running with its level loaded before the client joins, and the join gets time
// to finish before the player object is spawned for client 1. It returns void because ASSERT_TRUE
// leaves the function with a plain return.
void Connect(NetRig& rig, TestApp& host, TestApp& client) {
    ASSERT_TRUE(NetRig::Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level"); }));
    ASSERT_TRUE(rig.Join(client));
    rig.RunFor(1);
    host.In([&] { Instantiate(ProbeTemplate()).GetComponent<NetworkedObject>()->SpawnAsPlayerObject(1, false); });
    rig.RunFor(0.5);
}

}  // namespace

TEST(RemoteCalls, TheHostsOwnCallRunsAtOnceAndCallsReachDisabledComponents) {
    NetRig rig;
    rig.network.SetConditions({0.05, 0, 0});
    TestApp& host = rig.Add();
    TestApp& client = rig.Add();
    Connect(rig, host, client);

    Probe* door = NetRig::Find(host, "Door");
    host.In([&] {
        door->damage(10);  // the host owns the door
        EXPECT_EQ(door->journal.back(), "health 90");
        EXPECT_EQ(door->health, 90);
    });
    Probe* clientDoor = NetRig::Find(client, "Door");
    client.In([&] { clientDoor->SetEnabled(false); });
    host.In([&] { door->shout(Packed<std::uint64_t>(0), Vector3(7, 0, 0)); });
    // Checked before the rig runs again: the host's own copy of the call has run already, while
    // the client's copy needs the network.
    EXPECT_EQ(door->journal.back(), "shout 0 7");
    rig.RunFor(0.5);
    EXPECT_EQ(clientDoor->journal.back(), "shout 0 7");
    EXPECT_EQ(clientDoor->health, 90);

    // A client's call reaches the host with the sender's id; the host's relay comes back in order.
    Probe* mine = NetRig::Player(client, 1);
    client.In([&] {
        mine->poke();
        mine->damage(3);
    });
    rig.RunFor(0.5);
    Probe* hostCopy = NetRig::Player(host, 1);
    // Only the last three entries are compared, as earlier ones do not matter here. The damage of
    // 3 takes health from 100 to 97.
    EXPECT_EQ(std::vector<std::string>(hostCopy->journal.end() - 3, hostCopy->journal.end()),
              (std::vector<std::string>{"poke from 1", "damage 3 from 1", "health 97"}));
    EXPECT_EQ(mine->health, 97);
}

TEST(RemoteCalls, CallsAndWritesWithoutTheRightAreRefusedWithAnError) {
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& client = rig.Add();
    Connect(rig, host, client);
    Probe* door = NetRig::Find(client, "Door");
    // Expected errors are registered before the code that causes them. The four match the four
    // statements below in order: the door belongs to the host, so the client may neither damage
    // it, call every peer, nor write either value.
    client.log().ExpectError("DamageServerRpc refused: only the owner of Door may make it");
    client.log().ExpectError("ShoutClientRpc cannot be made: only the host calls every peer");
    client.log().ExpectError("only the host writes it");
    client.log().ExpectError("only its owner writes it");
    client.In([&] {
        door->damage(50);
        door->shout(Packed<std::uint64_t>(1), Vector3());
        door->health = 1;
        door->speed = 9;
    });
    rig.RunFor(0.5);
    EXPECT_EQ(NetRig::Find(host, "Door")->health, 100);
    // The refused write must not change the client's own copy either, or the two peers would
    // disagree.
    EXPECT_EQ(door->health, 100);
    EXPECT_EQ(door->speed, 1);

    // A value of an owned object written by the host is refused as well; calls outside a session too.
    host.log().ExpectError("only its owner writes it");
    // The player object belongs to client 1, so for its speed even the host lacks the right to
    // write.
    host.In([&] { NetRig::Player(host, 1)->speed = 4; });
    NetRig::Net(client, [](NetworkController& n) { n.Shutdown(); });
    client.log().ExpectError("PokeServerRpc cannot be made");
    client.In([&] { door->poke(); });
}

TEST(RemoteCalls, AHandlerThatThrowsEndsOnlyItselfAndTheMessagesAfterItArrive) {
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& client = rig.Add();
    Connect(rig, host, client);
    Probe* door = NetRig::Find(client, "Door");
    client.In([&] {
        door->health.OnValueChanged.Add(door, [](std::int32_t, std::int32_t now) {
            // Throws for 50 alone, the value the host sets below.
            if (now == 50) throw std::runtime_error("a handler failed");
        });
    });
    client.log().ExpectError("a handler failed");
    host.In([&] {
        Probe* hostDoor = NetRig::Find(host, "Door");
        hostDoor->health = 50;
        // If the exception ended the handling of the whole packet, this item would be lost and the
        // count below would be 0. The new health also stays, although its handler failed.
        hostDoor->items.Add(1);  // same packet, after the failing notice
    });
    rig.RunFor(0.5);
    EXPECT_EQ(door->health, 50);
    EXPECT_EQ(door->items.Count(), 1);
}
