/*
 * Drives a host, a rival host and a client from one test thread, polling client and host in turn
 * until 100 bytes have arrived or five seconds have passed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/EnetTransport.h"

// Real UDP on loopback: a taken port fails the second host cleanly, and a client's bytes arrive in order.
TEST(UdpTransport, APortInUseFailsTheHostAndTheReliableStreamKeepsOrder) {
    auto host = MakeUdpTransport();
    ASSERT_TRUE(host->StartServer("127.0.0.1", 47901));
    auto rival = MakeUdpTransport();
    EXPECT_FALSE(rival->StartServer("127.0.0.1", 47901));
    EXPECT_NE(rival->Failure().find("47901"), std::string::npos);

    auto client = MakeUdpTransport();
    ASSERT_TRUE(client->StartClient("127.0.0.1", 47901, 5));
    std::vector<std::uint8_t> received;
    bool connected = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline turns a lost connection or byte into a failed size check below instead of an
    // endless loop.
    while (std::chrono::steady_clock::now() < deadline && received.size() < 100) {
        TransportEvent e;
        while (client->Poll(e)) {
            if (e.kind == TransportEvent::Kind::Connected && !connected) {
                connected = true;
                // Each byte travels as a message of its own and its value is its place in the
                // stream, so a swap, loss or repeat shows up in the comparison at the end.
                for (std::uint8_t i = 0; i < 100; ++i)
                    client->Send(0, Delivery::Reliable, std::vector<std::uint8_t>{i});
                client->Flush();
            }
        }
        while (host->Poll(e))
            if (e.kind == TransportEvent::Kind::Data) received.insert(received.end(), e.bytes.begin(), e.bytes.end());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(received.size(), 100u);
    for (std::size_t i = 0; i < received.size(); ++i) EXPECT_EQ(received[i], i);
    client->Shutdown();
    host->Shutdown();
}
