#include <gtest/gtest.h>

#include <cmath>

#include "NetRig.h"

namespace {

// The message types as the protocol numbers them.
constexpr std::uint8_t Hello = 1, Spawn = 8, Value = 10, Call = 11, Unreliable = 14;

std::vector<std::uint8_t> Frame(std::uint8_t type, const Writer& body) {
    Writer w;
    w.U8(type);
    w.Packed(body.Size());
    w.Bytes(body.Data());
    return w.Data();
}

Writer Body(std::initializer_list<std::uint64_t> packed) {
    Writer w;
    for (std::uint64_t v : packed) w.Packed(v);
    return w;
}

/// A peer that speaks the protocol by hand, as a broken or hostile one might.
struct RawClient {
    std::unique_ptr<Transport> link;
    FakeClock& clock;

    RawClient(NetRig& rig, TestApp& t, std::uint16_t version = NetworkController::ProtocolVersion)
        : link(rig.network.MakeTransport(t.clock())), clock(t.clock()) {
        link->StartClient("127.0.0.1", 7777, 30);
        rig.RunFor(0.2);
        Drain();
        Writer hello;
        hello.U32(0x45'5a'4e'31);
        hello.U16(version);
        Send(Frame(Hello, hello));
    }
    void Send(const std::vector<std::uint8_t>& bytes, Delivery d = Delivery::Reliable) { link->Send(0, d, bytes); }
    std::vector<TransportEvent> Drain() {
        std::vector<TransportEvent> got;
        TransportEvent e;
        while (link->Poll(e)) got.push_back(e);
        return got;
    }
};

}  // namespace

TEST(Untrusted, MalformedMessagesAreDroppedWithALogLineAndChangeNothing) {
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& peer = rig.Add();  // lends its clock to the raw client
    TestApp& honest = rig.Add();
    ASSERT_TRUE(NetRig::Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level"); }));
    rig.RunFor(0.5);
    RawClient raw(rig, peer);
    ASSERT_TRUE(NetRig::Net(honest, [](NetworkController& n) { return n.StartClient(); }));
    rig.RunFor(0.5);
    NetworkObjectId mine = 0, gone = 0;
    host.In([&] {
        SceneObject& player = Instantiate(ProbeTemplate());
        player.GetComponent<NetworkObject>()->SpawnAsPlayerObject(1, false);
        mine = player.GetComponent<NetworkObject>()->Id();
        SceneObject& spare = Instantiate(ProbeTemplate());
        spare.GetComponent<NetworkObject>()->Spawn();
        gone = spare.GetComponent<NetworkObject>()->Id();
        spare.GetComponent<NetworkObject>()->Despawn();
    });
    rig.RunFor(0.5);
    const NetworkObjectId door = NetRig::Find(host, "Door")->ObjectId();

    Writer nan = Body({mine, 0, 1});
    nan.F32(std::nanf(""));
    Writer extra = Body({mine, 0, 1});  // poke takes nothing
    extra.U8(1);
    Writer shortDamage = Body({mine, 0, 0});
    shortDamage.U16(1);
    Writer hugeText = Body({mine, 0, 2});
    hugeText.Packed(1ull << 40);
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* log;
        Delivery delivery = Delivery::Reliable;
    };
    const std::vector<Case> cases = {
        {{Value, 5, 1}, "longer than its packet"},
        {{Value, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}, "longer than its packet"},
        {Frame(Value, Body({999, 0, 0})), "unknown object 999"},
        {Frame(Value, Body({door, 9, 0})), "behaviour 9"},
        {Frame(Value, Body({door, 0, 7})), "a value that does not exist"},
        {Frame(Value, Body({door, 0, 0, 1})), "may not write"},           // the host's health
        {Frame(Value, Body({door, 0, 1, 0, 0, 0, 0})), "may not write"},  // the owner's speed, not this peer's
        {Frame(Value, nan), "malformed change"},
        {Frame(Value, hugeText), "malformed change"},
        {Frame(Call, Body({door, 0, 0})), "only its owner may make"},
        {Frame(Call, extra), "malformed payload of PokeServerRpc"},
        {Frame(Call, shortDamage), "malformed payload of DamageServerRpc"},
        {Frame(Call, Body({mine, 0, 2})), "only the host may make"},
        {Frame(Call, Body({mine, 0, 9})), "a call that does not exist"},
        {Frame(Spawn, Body({1, 0})), "only the host may send"},
        {Frame(200, Body({})), "only the host may send"},
        {Frame(Value, Body({mine, 0, 1})), "wrong channel", Delivery::Unreliable},
        {Frame(Unreliable, Body({door, 0})), "does not own", Delivery::Unreliable},
    };
    for (const Case& c : cases) {
        if (std::string(c.log).find("owner may make") != std::string::npos)
            host.log().ExpectError(c.log);
        else
            host.log().ExpectWarning(c.log);
        raw.Send(c.bytes, c.delivery);
        rig.RunFor(1.1);  // one a second stays under the rate limit
    }
    // A despawned object's late messages are dropped without a word.
    raw.Send(Frame(Value, Body({gone, 0, 0, 5, 0, 0, 0})));
    rig.RunFor(0.5);

    for (Probe* p : NetRig::Probes(host)) {
        EXPECT_EQ(p->health, 100);
        EXPECT_EQ(p->speed, 1);
        EXPECT_EQ(p->name.Value(), "");
        EXPECT_EQ(p->items.Count(), 0);
    }
    // The honest client plays on.
    EXPECT_TRUE(NetRig::Net(honest, [](NetworkController& n) { return n.IsConnectedClient(); }));
    EXPECT_EQ(NetRig::Net(host, [](NetworkController& n) { return n.ConnectedClientsIds().size(); }), 3u);

    // A flood is logged five times a second, then summed up.
    for (int i = 0; i < 5; ++i) host.log().ExpectWarning("unknown object 999");
    host.log().ExpectWarning("15 more dropped messages");
    for (int i = 0; i < 20; ++i) raw.Send(Frame(Value, Body({999, 0, 0})));
    rig.RunFor(0.5);
    raw.Send(Frame(Value, Body({gone, 0, 0})));  // quiet, but opens the next second's count
    rig.RunFor(1);
    host.log().ExpectWarning("unknown object 999");
    raw.Send(Frame(Value, Body({999, 0, 0})));
    rig.RunFor(0.2);
}

TEST(Untrusted, AClientOfAnotherProtocolVersionIsRefused) {
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& peer = rig.Add();
    ASSERT_TRUE(NetRig::Net(host, [](NetworkController& n) { return n.StartHost(); }));
    host.log().ExpectWarning("protocol version 2");
    RawClient raw(rig, peer, 2);
    rig.RunFor(0.5);
    bool refused = false, ended = false;
    for (auto& e : raw.Drain()) {
        if (e.kind == TransportEvent::Kind::Data && !e.bytes.empty() && e.bytes[0] == 3) refused = true;
        if (e.kind == TransportEvent::Kind::Disconnected) ended = true;
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(ended);
    EXPECT_EQ(NetRig::Net(host, [](NetworkController& n) { return n.ConnectedClientsIds().size(); }), 1u);
}
