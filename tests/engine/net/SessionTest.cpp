#include <gtest/gtest.h>

#include <algorithm>

#include "NetRig.h"

namespace {

/// Spawns each peer's player when that peer has loaded the level, as the game's level handler does.
void SpawnPlayersOnLoad(TestApp& host) {
    NetRig::Net(host, [&](NetworkController& net) {
        net.OnLoadComplete.Add(&net, [&host](ClientId client, const std::string& scene, LoadSceneMode) {
            if (scene != "Level") return;
            SceneObject& player =
                Instantiate(ProbeTemplate(), Vector3(static_cast<float>(client), 0, 0), Math::Identity);
            player.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(client, false);
        });
    });
}

struct Snapshot {
    std::string object;
    std::int32_t health;
    float speed;
    std::string name;
    std::vector<std::int32_t> items;
    bool operator==(const Snapshot&) const = default;
};

std::vector<Snapshot> Values(TestApp& t) {
    std::vector<Snapshot> all;
    for (Probe* p : NetRig::Probes(t)) {
        if (!p->IsSpawned()) continue;
        all.push_back({std::to_string(p->ObjectId()), p->health, p->speed, p->name,
                       std::vector<std::int32_t>(p->items.begin(), p->items.end())});
    }
    std::sort(all.begin(), all.end(), [](const Snapshot& a, const Snapshot& b) { return a.object < b.object; });
    return all;
}

}  // namespace

TEST(Session, HostAndClientsAgreeOverASlowLossyLinkLateJoinerIncluded) {
    NetRig rig;
    rig.network.SetConditions({0.1, 0.02, 0.1});
    TestApp& host = rig.Add();
    TestApp& first = rig.Add();
    TestApp& late = rig.Add();
    SpawnPlayersOnLoad(host);

    ASSERT_TRUE(NetRig::Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level"); }));
    ASSERT_TRUE(rig.Join(first));
    rig.RunFor(3);
    ASSERT_TRUE(NetRig::Net(first, [](NetworkController& n) { return n.IsConnectedClient(); }));
    EXPECT_EQ(NetRig::Net(host, [](NetworkController& n) { return n.ConnectedClients().size(); }), 2u);

    // Writes by the host and by each owner, some of them every frame.
    for (int frame = 0; frame < 120; ++frame) {
        host.In([&] {
            NetRig::Find(host, "Door")->health = 100 - frame;
            NetRig::Find(host, "Lever")->items.Add(frame);
            if (frame % 7 == 0) NetRig::Player(host, 0)->name = "host " + std::to_string(frame);
        });
        first.In([&] {
            Probe* mine = NetRig::Player(first, 1);
            ASSERT_NE(mine, nullptr);
            mine->speed = static_cast<float>(frame) * 0.5f;
            if (frame % 10 == 0) mine->damage(1);
        });
        rig.Frames(1);
    }
    ASSERT_TRUE(rig.Join(late));
    rig.RunFor(2);
    late.In([&] {
        Probe* mine = NetRig::Player(late, 2);
        ASSERT_NE(mine, nullptr);
        mine->name = "late";
        mine->damage(5);
    });
    host.In([&] { NetRig::Find(host, "Lever")->items.RemoveAt(0); });
    rig.RunFor(4);

    const auto expected = Values(host);
    ASSERT_EQ(expected.size(), 5u);  // two scene objects and three players
    EXPECT_EQ(Values(first), expected);
    EXPECT_EQ(Values(late), expected);
    EXPECT_EQ(NetRig::Player(host, 1)->health, 88);  // twelve hits of 1, each through the host
    EXPECT_EQ(NetRig::Player(host, 2)->health, 95);
    // The late joiner set the values from the spawns, without notices; the door's notices reached the first
    // client one by one, none merged away.
    EXPECT_EQ(NetRig::Find(late, "Door")->healthNotices, 0);
    EXPECT_EQ(NetRig::Find(late, "Door")->healthAtSpawn, -19);
    EXPECT_EQ(NetRig::Find(first, "Door")->healthNotices, 119);  // the first write changed nothing
}
