/*
 * Feeds hand-built and damaged messages to a real controller and checks that it drops the wrong
 * ones with a log line and keeps its state and session. Frame and Body put the bytes together;
 * RawClient and RawHost send them over a bare transport, so a NetworkController works only at the
 * receiving end. Their constructors run simulated time to get through the handshake. Some tests
 * pair single wrong messages with the log text they must cause, announced before sending; others
 * send thousands of randomly damaged copies of a few seeds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NetRig.h"

namespace {

// The message types as the protocol numbers them.
constexpr std::uint8_t Hello = 1, Welcome = 2, Joined = 4, Load = 6, Spawn = 8, Despawn = 9, Value = 10, Call = 11,
                       Unreliable = 14;

// A message is its type byte, the packed length of the body, then the body: Frame(99, Body({})) is
// 99, a length of 0 and nothing more. The length is measured here and so is right; cases that need
// a false one write out their bytes by hand.
std::vector<std::uint8_t> Frame(std::uint8_t type, const Writer& body) {
    Writer w;
    w.U8(type);
    w.Packed(body.Size());
    w.Bytes(body.Data());
    return w.Data();
}

// Callers append the fields that are not packed numbers. For a value or a call the first three are
// object id, component index and member index in Probe's order of declaration. Values and calls
// are counted separately: Body({door, 0, 1}) means speed in a value message and poke in a call.
Writer Body(std::initializer_list<std::uint64_t> packed) {
    Writer w;
    for (std::uint64_t v : packed) w.Packed(v);
    return w;
}

/// A peer that speaks the protocol by hand, as a broken or hostile one might.
struct RawClient {
    std::unique_ptr<Transport> link;
    FakeClock& clock;

    // The host must already run on the rig's first device. The link needs the run to come up
    // before the hello can go out; draining then throws away the events of connecting, so a later
    // Drain returns only what came afterwards.
    RawClient(NetRig& rig, TestApp& t, std::uint16_t version = NetworkController::ProtocolVersion)
        : link(rig.network.MakeTransport(t.clock(), rig.Address(t))), clock(t.clock()) {
        link->StartClient(Endpoint4{rig.Address(*rig.apps.front())}.AddressText(), 7777, 30);  // the first device hosts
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

// After the version come the receiver's own id 1, the count 2 and then that many client ids, 0 and
// 1.
Writer WelcomeBody() {
    Writer w;
    w.U16(NetworkController::ProtocolVersion);
    for (std::uint64_t v : {1, 2, 0, 1}) w.Packed(v);  // client 1 of the clients 0 and 1
    return w;
}

/// A host that speaks the protocol by hand, to one client that it has welcomed as client 1 (unless told not to).
struct RawHost {
    std::unique_ptr<Transport> link;
    LinkId client = 0;

    // The server has to listen before the join, and the link id is known only once the connected
    // event arrives. The checks are EXPECT_TRUE because gtest's ASSERT macros return from the
    // function, which a constructor does not allow. With welcome set, the client is in the session
    // when this ends; otherwise it has a link but no session.
    RawHost(NetRig& rig, TestApp& lender, TestApp& joining, bool welcome = true)
        : link(rig.network.MakeTransport(lender.clock(), rig.Address(lender))) {
        EXPECT_TRUE(link->StartServer("0.0.0.0", 7777));
        EXPECT_TRUE(rig.Join(joining, &lender));
        rig.RunFor(0.3);
        TransportEvent e;
        while (link->Poll(e))
            if (e.kind == TransportEvent::Kind::Connected) client = e.link;
        if (!welcome) return;
        Send(Frame(Welcome, WelcomeBody()));
        rig.RunFor(0.3);
    }
    ~RawHost() { link->Shutdown(); }
    void Send(const std::vector<std::uint8_t>& bytes, Delivery d = Delivery::Reliable) { link->Send(client, d, bytes); }
};

/// A sound spawn of object 5, a probe made from its template, with its values as the template has them.
Writer ProbeSpawn(std::uint64_t owner, std::uint8_t flags) {
    // The layout is object id, owner, flags, a byte that is 0 for a template and 1 for a scene
    // object, the template's name, three floats of position and four of rotation (0, 0, 0, 1 turns
    // nothing), then one component with five values. The blobs must follow Probe's order: health,
    // speed, name, items, refs.
    Writer w = Body({5, owner});
    w.U8(flags);
    w.U8(0);
    w.Text("Probe");
    for (float v : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}) w.F32(v);
    w.Packed(1);
    w.Packed(5);
    Writer health, speed, none;
    health.I32(100);
    speed.F32(1);
    none.Packed(0);  // the empty name and the empty lists alike
    for (const Writer* v : {&health, &speed, &none, &none, &none}) w.Blob(v->Data());
    return w;
}

}  // namespace

TEST(Untrusted, MalformedMessagesAreDroppedWithALogLineAndChangeNothing) {
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& peer = rig.Add();  // lends its clock to the raw client
    TestApp& honest = rig.Add();
    ASSERT_TRUE(NetRig::Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level"); }));
    rig.RunFor(0.5);
    // Joins ahead of the honest client and so becomes client 1, the id that the player spawn below
    // and the ownership cases count on.
    RawClient raw(rig, peer);
    ASSERT_TRUE(rig.Join(honest));
    rig.RunFor(0.5);
    NetworkedObjectId mine = 0, gone = 0;
    host.In([&] {
        SceneObject& player = Instantiate(ProbeTemplate());
        player.GetComponent<NetworkedObject>()->SpawnAsPlayerObject(1, false);
        mine = player.GetComponent<NetworkedObject>()->Id();
        SceneObject& spare = Instantiate(ProbeTemplate());
        spare.GetComponent<NetworkedObject>()->Spawn();
        // Read while the object is still spawned. The host once knew this id, so it treats late
        // messages for it differently from those for 999, which never existed.
        gone = spare.GetComponent<NetworkedObject>()->Id();
        spare.GetComponent<NetworkedObject>()->Despawn();
    });
    rig.RunFor(0.5);
    const NetworkedObjectId door = NetRig::Find(host, "Door")->ObjectId();

    // Client 1 owns this object and may write its speed, so the message passes the permission
    // check and only the value itself can be the reason to drop it.
    Writer nan = Body({mine, 0, 1});
    nan.F32(std::nanf(""));
    Writer extra = Body({mine, 0, 1});  // poke takes nothing
    extra.U8(1);
    Writer shortDamage = Body({mine, 0, 0});
    shortDamage.U16(1);
    // Announces a name of 2^40 bytes with none behind it, so the length has to be checked against
    // what is left in the message.
    Writer hugeText = Body({mine, 0, 2});
    hugeText.Packed(1ull << 40);
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* log;
        Delivery delivery = Delivery::Reliable;
    };
    // The log text shows which check caught a case. {Value, 5, 1} promises a body of five bytes
    // and has one; value 7 does not exist because Probe has values 0 to 4; call 2 on the peer's
    // own object is shout, which only the host may send out.
    const std::vector<Case> cases = {
        {{Value, 5, 1}, "longer than its packet"},
        {{Value, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}, "longer than its packet"},
        {Frame(Value, Body({999, 0, 0})), "unknown object 999"},
        {Frame(Value, Body({door, 9, 0})), "component 9"},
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
        {Frame(Unreliable, Body({mine, 0, 1})), "unwanted state update", Delivery::Unreliable},
    };
    // The raw client finished loading the level: that notice counts once, its repetition not at all.
    Writer loaded;
    loaded.Text("Level");
    loaded.Packed(1);
    raw.Send(Frame(7, loaded));
    rig.RunFor(0.2);
    host.log().ExpectWarning("a second notice of the same load");
    raw.Send(Frame(7, loaded));
    rig.RunFor(1.1);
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
    EXPECT_EQ(NetRig::Net(host, [](NetworkController& n) { return n.ConnectedClients().size(); }), 3u);

    // A flood is logged five times a second, then summed up.
    for (int i = 0; i < 5; ++i) host.log().ExpectWarning("unknown object 999");
    // Twenty messages go out in one burst and five are logged one by one, which leaves 15 for the
    // summary.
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
        // The refusal must come as a message of type 3, besides the end of the link. The bytes are
        // tested for emptiness before the first is read.
        if (e.kind == TransportEvent::Kind::Data && !e.bytes.empty() && e.bytes[0] == 3) refused = true;
        if (e.kind == TransportEvent::Kind::Disconnected) ended = true;
    }
    EXPECT_TRUE(refused);
    EXPECT_TRUE(ended);
    EXPECT_EQ(NetRig::Net(host, [](NetworkController& n) { return n.ConnectedClients().size(); }), 1u);
}

// Thousands of damaged messages, made from sound ones by flipping, cutting and splicing bytes: the host
// drops every one that is not sound, logs nothing but drops, and nothing that it holds changes.
TEST(Untrusted, DamagedMessagesNeverChangeTheHost) {
    NetRig rig;
    TestApp& host = rig.Add();
    TestApp& peer = rig.Add();
    ASSERT_TRUE(NetRig::Net(host, [](NetworkController& n) { return n.StartHost() && n.LoadScene("Level"); }));
    rig.RunFor(0.5);
    RawClient raw(rig, peer);
    rig.RunFor(0.5);
    const NetworkedObjectId door = NetRig::Find(host, "Door")->ObjectId();
    // The seeds are sound in form but mostly ask for what client 1 may not do: the door is not its
    // own, so speed, name, items and damage are out of reach. Even an undamaged copy must change
    // none of them. Poke is open to anyone and only leaves a journal entry.
    Writer speed = Body({door, 0, 1});
    speed.F32(2);
    Writer text = Body({door, 0, 2});
    text.Text("name");
    Writer list = Body({door, 0, 3, 0, 0});
    list.I32(4);
    Writer damage = Body({door, 0, 0});
    damage.I32(10);
    const std::vector<std::vector<std::uint8_t>> seeds = {Frame(Value, speed),
                                                          Frame(Value, text),
                                                          Frame(Value, list),
                                                          Frame(Call, damage),
                                                          Frame(Call, Body({door, 0, 1})),
                                                          Frame(Unreliable, Body({door, 0}))};

    RandomSource random(99);
    for (int round = 0; round < 3000; ++round) {
        // Range leaves out its upper end: Range(0, 6) picks one of the indices 0 to 5, and a
        // position drawn below size() lies inside the message.
        std::vector<std::uint8_t> bytes = seeds[static_cast<std::size_t>(random.Range(0, 6))];
        switch (random.Range(0, 4)) {
            case 0:
                bytes[static_cast<std::size_t>(random.Range(0, static_cast<int>(bytes.size())))] ^=
                    static_cast<std::uint8_t>(1 << random.Range(0, 8));
                break;
            case 1: bytes.resize(static_cast<std::size_t>(random.Range(0, static_cast<int>(bytes.size())))); break;
            case 2: {
                const auto& other = seeds[static_cast<std::size_t>(random.Range(0, 6))];
                // Adds the first bytes of another seed, so a sound message is followed by a cut
                // one in the same packet; a draw of 0 adds nothing. The source is the seed list
                // and not bytes itself, so growing bytes leaves the iterators valid.
                bytes.insert(bytes.end(), other.begin(),
                             other.begin() + random.Range(0, static_cast<int>(other.size())));
                break;
            }
            default:
                for (auto& b : bytes)
                    if (random.Range(0, 4) == 0) b = static_cast<std::uint8_t>(random.Next());
        }
        raw.Send(bytes, random.Range(0, 2) ? Delivery::Reliable : Delivery::Unreliable);
        if (round % 50 == 0) rig.Frames(1);
    }
    rig.RunFor(1);

    for (const auto& line : host.log().Lines()) {
        if (line.level == LogLevel::Info) continue;
        EXPECT_TRUE(line.text.rfind("[Network] Dropped a message from client 1", 0) == 0 ||
                    line.text.find("more dropped messages") != std::string::npos)
            << line.text;
    }
    host.log().Clear();  // all of them drops, as checked above
    for (Probe* p : NetRig::Probes(host)) {
        EXPECT_EQ(p->health, 100);
        EXPECT_EQ(p->speed, 1);
        EXPECT_EQ(p->name.Value(), "");
        EXPECT_EQ(p->items.Count(), 0);
        EXPECT_EQ(std::count(p->journal.begin(), p->journal.end(), "spawn"), 1);
        for (const auto& entry : p->journal)  // a poke is anyone's to make; nothing else ran
            EXPECT_TRUE(entry == "spawn" || entry == "poke from 1") << entry;
    }
}

// A client checks what the host sends just as carefully.
TEST(Untrusted, AClientDropsWhatNoSoundHostWouldSend) {
    NetRig rig;
    TestApp& client = rig.Add();
    TestApp& lender = rig.Add();  // lends its clock to the hand-made host
    RawHost raw(rig, lender, client);
    ASSERT_TRUE(NetRig::Net(client, [](NetworkController& n) { return n.IsConnectedClient(); }));

    // Ends after the component count, with no values behind it. A count of 0 is therefore complete
    // and fails on the template's name alone, while a count of 3 breaks off. The NaN goes into the
    // position's x.
    auto spawn = [](const std::string& templateName, float x, std::uint64_t components) {
        Writer w = Body({5, 0});
        w.U8(0);
        w.U8(0);
        w.Text(templateName);
        for (float v : {x, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}) w.F32(v);
        w.Packed(components);
        return w;
    };
    Writer sceneSpawn = Body({6, 0});
    sceneSpawn.U8(0);
    sceneSpawn.U8(1);
    sceneSpawn.Packed(3);
    Writer unknownScene;
    unknownScene.Text("Nowhere");
    unknownScene.Packed(1);
    Writer despawn = Body({77});
    despawn.U8(1);
    const std::vector<std::pair<std::vector<std::uint8_t>, const char*>> cases = {
        {Frame(Spawn, spawn("Dragon", 0, 0)), "unknown template 'Dragon'"},
        {Frame(Spawn, spawn("Probe", std::nanf(""), 1)), "malformed spawn"},
        {Frame(Spawn, spawn("Probe", 1, 3)), "malformed spawn"},  // values promised, none given
        {Frame(Spawn, sceneSpawn), "malformed spawn"},
        {Frame(Load, unknownScene), "unknown scene 'Nowhere'"},
        {Frame(Despawn, despawn), "unknown object 77"},
        {Frame(Welcome, WelcomeBody()), "a second welcome"},
        {Frame(99, Body({})), "unknown type 99"},
    };
    for (const auto& [bytes, log] : cases) {
        client.log().ExpectWarning(log);
        raw.Send(bytes);
        rig.RunFor(1.1);
    }
    EXPECT_EQ(NetRig::Probes(client).size(), 0u);
    EXPECT_EQ(client->ActiveScene().Name(), "Menu");
    EXPECT_TRUE(NetRig::Net(client, [](NetworkController& n) { return n.IsConnectedClient(); }));

    // A value that this client owns is its own to write; the host has no say in it.
    Writer faster = Body({5, 0, 1});
    faster.F32(9);
    client.log().ExpectWarning("a change of a value of Probe that only this peer writes");
    // Owner 1 is this client, so speed, which its owner writes, is not the host's to set. That
    // only the change is expected to cause a warning also shows that a sound hand-made spawn is
    // taken.
    raw.Send(Frame(Spawn, ProbeSpawn(1, 0)));
    raw.Send(Frame(Value, faster));
    rig.RunFor(0.5);
    ASSERT_EQ(NetRig::Probes(client).size(), 1u);
    EXPECT_EQ(NetRig::Probes(client)[0]->speed, 1);
}

TEST(Untrusted, BeforeItsWelcomeAClientPassesOverPosesQuietlyAndDropsAnythingElseWithALine) {
    NetRig rig;
    TestApp& client = rig.Add();
    TestApp& lender = rig.Add();
    RawHost raw(rig, lender, client, false);
    // No warning is announced for this one: the unreliable channel keeps no order with the
    // reliable one, so a pose may arrive first without anything being wrong.
    raw.Send(Frame(Unreliable, Body({5, 0})), Delivery::Unreliable);  // overtook the welcome
    rig.RunFor(0.3);
    Writer despawn = Body({5});
    despawn.U8(1);
    client.log().ExpectWarning("a message before the welcome");
    raw.Send(Frame(Despawn, despawn));
    rig.RunFor(0.3);
    raw.Send(Frame(Welcome, WelcomeBody()));
    rig.RunFor(0.3);
    EXPECT_TRUE(NetRig::Net(client, [](NetworkController& n) { return n.IsConnectedClient(); }));
}

// Damaged copies of a sound host's messages: the client keeps running, and logs nothing but drops.
TEST(Untrusted, AClientSurvivesDamagedMessagesFromTheHost) {
    NetRig rig;
    TestApp& client = rig.Add();
    TestApp& lender = rig.Add();
    RawHost raw(rig, lender, client);
    // Unlike the seeds sent to the host, these are things a host may send, so a damaged copy can
    // take effect: a flipped bit in the health still gives a sound change. The test therefore
    // checks the log and the session, not the object's values.
    Writer spawn = ProbeSpawn(0, 2);
    Writer value = Body({5, 0, 0});
    value.I32(50);
    Writer shout = Body({5, 0, 2, 0});
    for (float v : {1.0f, 2.0f, 3.0f}) shout.F32(v);
    Writer despawn = Body({5});
    despawn.U8(1);
    Writer load;
    load.Text("Level");
    load.Packed(1);
    const std::vector<std::vector<std::uint8_t>> seeds = {Frame(Spawn, spawn),      Frame(Value, value),
                                                          Frame(Call, shout),       Frame(Despawn, despawn),
                                                          Frame(Joined, Body({3})), Frame(Load, load)};

    RandomSource random(5);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = seeds[static_cast<std::size_t>(random.Range(0, 6))];
        const int at = random.Range(0, static_cast<int>(bytes.size()));
        switch (random.Range(0, 3)) {
            case 0: bytes[static_cast<std::size_t>(at)] ^= static_cast<std::uint8_t>(1 << random.Range(0, 8)); break;
            case 1: bytes.resize(static_cast<std::size_t>(at)); break;
            default: bytes[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(random.Next());
        }
        // Damage can turn the first byte into 3 or 12, which properly end the session, and the
        // check for a connected client below would then fail. Such a message goes out as a value
        // change instead. A cut may have left no byte at all, hence the test for empty.
        if (!bytes.empty() && (bytes[0] == 12 || bytes[0] == 3)) bytes[0] = Value;  // no sound farewell
        raw.Send(bytes, random.Range(0, 8) ? Delivery::Reliable : Delivery::Unreliable);
        if (round % 50 == 0) rig.Frames(1);
    }
    rig.RunFor(1);
    for (const auto& line : client.log().Lines()) {
        if (line.level == LogLevel::Info) continue;
        EXPECT_TRUE(line.text.rfind("[Network] Dropped a message from the host", 0) == 0 ||
                    line.text.find("more dropped messages") != std::string::npos)
            << line.text;
    }
    client.log().Clear();  // all of them drops, as checked above
    EXPECT_TRUE(NetRig::Net(client, [](NetworkController& n) { return n.IsConnectedClient(); }));
}

// A spawn of one of the scene's own objects whose values do not all fit leaves that object as it was: not
// moved, and not one of its values changed.
TEST(Untrusted, ASceneObjectsSpawnThatDoesNotFitChangesNothing) {
    NetRig rig;
    TestApp& client = rig.Add();
    TestApp& lender = rig.Add();
    RawHost raw(rig, lender, client);
    Writer load;
    load.Text("Level");
    load.Packed(1);
    Writer spawn = Body({5, 0});
    spawn.U8(2);
    spawn.U8(1);
    spawn.Packed(0);  // the scene's first networked object, the door
    for (float v : {5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}) spawn.F32(v);
    spawn.Packed(1);
    spawn.Packed(5);
    Writer health;
    health.I32(50);
    Writer speed;
    speed.U16(1);  // cut short
    // The health comes first and is sound, while the speed has two of its four bytes. A client
    // that wrote values as it read them would be left with a health of 50, and one that placed the
    // object first with x at 5, so everything must be checked before any of it is used.
    for (const Writer* v : {&health, &speed, &speed, &speed, &speed}) spawn.Blob(v->Data());
    client.log().ExpectWarning("whose values do not fit it");
    // The level has to be loaded before the spawn can refer to its first object, so the order of
    // these two matters.
    for (const auto& bytes : {Frame(Load, load), Frame(Spawn, spawn)}) raw.Send(bytes);
    rig.RunFor(0.5);
    ASSERT_EQ(client->ActiveScene().Name(), "Level");
    Probe* door = NetRig::Find(client, "Door");
    EXPECT_FALSE(door->IsSpawned());
    EXPECT_EQ(door->health, 100);
    EXPECT_EQ(door->Object().Position().x, 0);
}
