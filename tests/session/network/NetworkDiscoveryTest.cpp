/*
 * Tests the finding of hosts on a local network with no real socket: FakeMachine replaces the
 * socket and interface sources, records what is sent and hands out queued datagrams. DiscoveryRig
 * installs it before adding the NetworkDiscovery component, then collects the hosts that listening
 * reports. The tests cover the choice of broadcast address, the one-second rhythm, recovery from
 * errors, the parsing of announcements and the stop when a client connects. The last one also
 * links two apps through a MemoryNetwork.
 */
#include "session/network/NetworkDiscovery.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkController.h"
#include "engine/net/NetworkDevices.h"
#include "support/TestApp.h"

using UI::Network::NetworkDiscovery;

namespace {

/// Sockets and interfaces of a pretend machine, with what went through them.
struct FakeMachine {
    // The peer is the receiver for entries in sent and the sender for entries in arriving.
    struct Datagram {
        std::string text;
        Endpoint4 peer;
    };
    std::vector<Datagram> sent;
    std::deque<Datagram> arriving;
    std::vector<NetworkInterface> interfaces;
    bool listingFails = false;
    bool sendFails = false;
    // Goes up with each socket made and down with each Close, so 0 means that none was left open.
    int open = 0;

    class Socket : public DatagramSocket {
    public:
        explicit Socket(FakeMachine& m) : m_(m) { ++m_.open; }
        void EnableBroadcast() override {}
        void ReuseAddress() override {}
        void Bind(std::uint32_t, std::uint16_t port) override { EXPECT_EQ(port, 47777); }
        std::size_t SendTo(std::span<const std::uint8_t> bytes, Endpoint4 to) override {
            // Throws before anything is recorded, so failed attempts do not count in sent.
            if (m_.sendFails) throw SocketError("NetworkUnreachable", "Network is unreachable");
            m_.sent.push_back({std::string(bytes.begin(), bytes.end()), to});
            return bytes.size();
        }
        bool Pending() override { return !m_.arriving.empty(); }
        // Call only after Pending has returned true, as it takes the front of the queue without
        // checking. One call removes one datagram.
        std::size_t ReceiveFrom(std::span<std::uint8_t> buffer, Endpoint4& from) override {
            Datagram d = m_.arriving.front();
            m_.arriving.pop_front();
            std::copy(d.text.begin(), d.text.end(), buffer.begin());
            from = d.peer;
            return d.text.size();
        }
        void Close() override { --m_.open; }

    private:
        FakeMachine& m_;
    };

    void Install(Application& app) {
        auto& devices = NetworkDevices::Of(app);
        devices.makeDatagramSocket = [this] { return std::make_unique<Socket>(*this); };
        devices.listInterfaces = [this] {
            if (listingFails) throw SocketError("AccessDenied", "not allowed");
            return interfaces;
        };
    }
};

NetworkInterface Loopback() { return {"lo", true, true, {{0x7f000001, 0xff000000}}}; }

struct DiscoveryRig {
    TestApp t;
    FakeMachine machine;
    NetworkDiscovery* discovery = nullptr;
    std::vector<std::pair<std::string, std::int32_t>> found;

    DiscoveryRig() {
        machine.Install(t.app());
        discovery = &t->CreateObject("NetworkManager").AddComponent<NetworkDiscovery>();
    }
    void Listen() {
        discovery->StartListening([this](const std::string& a, std::int32_t p) { found.emplace_back(a, p); });
    }
};

}  // namespace

TEST(NetworkDiscovery, AnnouncesAtOnceThenEverySecondOfRealTimeToTheSubnetBroadcast) {
    DiscoveryRig r;
    // Only wlan1 qualifies: the others are the loopback, one without an address and one that is
    // switched off. Of its two addresses the first is used, and the host bits left free by the
    // mask are set to one, so the last byte 0x17 becomes 0xff.
    r.machine.interfaces = {Loopback(),
                            {"eth0", true, false, {}},
                            {"wlan0", false, false, {{0xc0a80117, 0xffffff00}}},
                            {"wlan1", true, false, {{0xc0a80117, 0xffffff00}, {0x0a000001, 0xff000000}}}};
    Time::SetTimeScale(0);  // real time runs on
    r.discovery->StartBroadcast();
    ASSERT_EQ(r.machine.sent.size(), 1u);
    EXPECT_EQ(r.machine.sent[0].text, "NGO_DISCOVERY:7777");
    EXPECT_EQ(r.machine.sent[0].peer, (Endpoint4{0xc0a801ff, 47777}));
    EXPECT_TRUE(r.t.log().Contains("[Discovery] Local IP: 192.168.1.23, Mask: 255.255.255.0, Broadcast: 192.168.1.255",
                                   LogLevel::Info));
    // The 18 bytes are 13 for the prefix, 1 for the colon and 4 for the port.
    EXPECT_TRUE(r.t.log().Contains("[Discovery] Sent 18 bytes to 192.168.1.255:47777", LogLevel::Info));
    // Announcements go out at 0, 1 and 2 s; stopping at 2.95 s stays just short of the fourth.
    r.t.RunFor(2.95);
    EXPECT_EQ(r.machine.sent.size(), 3u);

    // Listening stops the announcement first, and closes its socket.
    r.Listen();
    r.t.RunFor(2);
    EXPECT_EQ(r.machine.sent.size(), 3u);
    // The one open socket is the listener's; the announcing one would make it two.
    EXPECT_EQ(r.machine.open, 1);
    r.discovery->StopDiscovery();
    EXPECT_EQ(r.machine.open, 0);
}

TEST(NetworkDiscovery, FallsBackToTheLimitedBroadcastAndKeepsGoingAfterSocketErrors) {
    DiscoveryRig r;
    r.machine.interfaces = {Loopback()};
    // The loopback is the only interface and is not used for announcing, so no subnet broadcast
    // can be worked out.
    r.t.log().ExpectWarning("[Discovery] Falling back to 255.255.255.255");
    r.discovery->StartBroadcast();
    EXPECT_EQ(r.machine.sent.at(0).peer.address, LimitedBroadcast);

    r.machine.listingFails = true;
    r.t.log().ExpectError("[Discovery] Failed to get broadcast address: not allowed");
    r.t.log().ExpectWarning("[Discovery] Falling back to 255.255.255.255");
    r.machine.sendFails = true;
    // Two sends fail, at once and after one second, so two errors are expected. The interface
    // error is expected only once, since the address is worked out at the start and not for each
    // send.
    r.t.log().ExpectError("[Discovery] Socket error while broadcasting: NetworkUnreachable - Network is unreachable");
    r.t.log().ExpectError("[Discovery] Socket error while broadcasting: NetworkUnreachable");
    r.discovery->StartBroadcast();
    r.t.RunFor(1.05);
    r.machine.sendFails = false;
    r.t.RunFor(1);
    EXPECT_EQ(r.machine.sent.back().peer.address, LimitedBroadcast);
    // One datagram came from the first start and one from the send at 2 s, after the failures had
    // ended. An error therefore skips a send but does not end the rhythm.
    EXPECT_EQ(r.machine.sent.size(), 2u);
}

TEST(NetworkDiscovery, ListeningTakesTheFirstValidAnnouncementOnePerFrame) {
    DiscoveryRig r;
    r.Listen();
    EXPECT_TRUE(r.t.log().Contains("[Discovery] Listening on port 47777...", LogLevel::Info));
    const Endpoint4 lan{0xc0a80128, 50123};  // 192.168.1.40
    // Invalid ones: listening goes on. A port outside 1 to 65535 is invalid rather than cut to 16 bits.
    for (const char* text : {"NGO_DISCOVERY:7777:1", "NGO_DISCOVERY:abc", "NGO_DISCOVERY:0", "NGO_DISCOVERY:65536",
                             "NGO_DISCOVERY:-7777", "NGO_DISCOVERY:4294975073", "NGO_DISCOVERY"}) {
        // Two of the numbers would look valid or change if cut down: 4294975073 is 2^32 + 7777 and
        // would become 7777 in 32 bits, while 65536 would become 0 in 16 bits.
        r.t.log().ExpectWarning(std::string("[Discovery] Invalid message format: ") + text);
        r.machine.arriving.push_back({text, lan});
        r.t.Frame();
    }
    r.machine.arriving.push_back({"SOMETHING_ELSE:1", lan});  // not ours: logged as received, nothing more
    r.t.Frame();
    EXPECT_TRUE(r.found.empty());

    // Blanks around the port are accepted. Both datagrams wait in the same frame and both would
    // parse, so a single result shows that the first one ends the listening.
    r.machine.arriving.push_back({"NGO_DISCOVERY: 7777 ", lan});
    r.machine.arriving.push_back({"NGO_DISCOVERYX:9000", {0x0a000002, 1}});
    r.t.Frame();
    ASSERT_EQ(r.found.size(), 1u);
    // The address comes from the datagram's sender but the port from its text: 7777, not the
    // sender's 50123.
    EXPECT_EQ(r.found[0], (std::pair<std::string, std::int32_t>{"192.168.1.40", 7777}));
    EXPECT_TRUE(r.t.log().Contains("[Discovery] Valid host found at 192.168.1.40:7777", LogLevel::Info));
    r.t.Frames(3);
    EXPECT_EQ(r.found.size(), 1u);  // listening stopped with the first
    EXPECT_EQ(r.machine.open, 0);

    // Text between the prefix and the colon does not matter, and a plus sign is allowed. The other
    // two calls test the ends of the range, 65535 and 1.
    EXPECT_EQ(NetworkDiscovery::ParseAnnouncement("NGO_DISCOVERYX:9000"), 9000);
    EXPECT_EQ(NetworkDiscovery::ParseAnnouncement("NGO_DISCOVERY:+65535"), 65535);
    EXPECT_EQ(NetworkDiscovery::ParseAnnouncement("NGO_DISCOVERY:1"), 1);
}

TEST(NetworkDiscovery, TheAnnouncementStopsWhenTheFirstRemoteClientConnects) {
    MemoryNetwork network;
    TestApp client;
    DiscoveryRig r;  // the host, running last-made
    r.machine.interfaces = {Loopback(), {"eth0", true, false, {{0x0a4d0001, 0xffffff00}}}};
    // Both apps draw their transports from the same network object, which is what lets them reach
    // each other, but each keeps to its own clock.
    NetworkDevices::Of(r.t.app()).makeTransport = [&] { return network.MakeTransport(r.t.clock()); };
    NetworkDevices::Of(client.app()).makeTransport = [&] { return network.MakeTransport(client.clock()); };
    auto& manager = r.t->CreateObject("Manager").AddComponent<NetworkController>();
    r.discovery->SetEnabled(false);
    r.discovery->SetEnabled(true);  // enabled after the manager exists, so it hears connections
    ASSERT_TRUE(manager.StartHost());
    r.discovery->StartBroadcast();
    r.t.Frame();
    EXPECT_EQ(r.machine.sent.size(), 1u);  // the host's own client changed nothing

    NetworkController* joining = nullptr;
    // The rig's app was made last and is the current one, so the client's objects have to be
    // created inside client.In.
    client.In([&] {
        joining = &client->CreateObject("Manager").AddComponent<NetworkController>();
        joining->StartClient();
    });
    // The two apps take turns so that messages can pass both ways. The ten frames must stay under
    // a second, or a second announcement would go out before the connection stops it.
    for (int i = 0; i < 10; ++i) {
        r.t.Frame();
        client.Frame();
    }
    EXPECT_TRUE(r.t.log().Contains("[Discovery] Client 1 connected. Stopping broadcast.", LogLevel::Info));
    // Without the stop, three more announcements would have gone out in this time.
    r.t.RunFor(3);
    EXPECT_EQ(r.machine.sent.size(), 1u);
    EXPECT_EQ(r.machine.sent[0].peer.address, 0x0a4d00ffu);
}
