#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/net/MemoryTransport.h"
#include "engine/scene/Application.h"

class ScriptedAccount;
class ScriptedCloudStore;

/// Real devices for the fuzz targets: each runs the whole game (menu and Level 1) on a fake clock, on one
/// in-memory network, with local stand-ins for the outside services and a log that keeps nothing. Every
/// session transport is tapped, so a target can send raw packets from a device's own link as if its game
/// had sent them, and the packets the games send can be recorded as seeds.
class LiveGame {
public:
    enum class Side { Host, Client };
    struct Sent {
        Side from;
        Delivery delivery;
        std::vector<std::uint8_t> bytes;
    };

    /// A host in Level 1 and a client that joined it by the menu's buttons; `ready` says whether the
    /// client arrived.
    static std::unique_ptr<LiveGame> HostAndJoin();
    /// One device on the menu, searching for hosts (JOIN pressed).
    static std::unique_ptr<LiveGame> Searching();
    ~LiveGame();

    /// Sends `bytes` on `from`'s link to the other device, as its own game would.
    void Send(Side from, Delivery delivery, std::span<const std::uint8_t> bytes);
    /// Sends a datagram from another device on the network (10.0.0.9) to the first device's `port`.
    void SendDatagram(std::uint16_t port, std::span<const std::uint8_t> bytes);
    /// Every device runs `count` frames of a sixtieth of a second, in turn; `play`, when given, runs
    /// before each device's frame with that device running.
    void Frames(int count, const std::function<void(Side)>& play = {});

    /// Both devices are in Level 1 and still connected to each other.
    bool InSession();
    /// The first device is on the menu and still searching, connected to nobody.
    bool StillSearching();
    /// The first device's joining found a host: it gives that up and searches again.
    void SearchAgain();

    bool ready = false;
    /// What the games sent while `record` was on.
    std::vector<Sent> recorded;
    bool record = false;

    struct Peer;

private:
    LiveGame();
    Peer& AddDevice();
    template <class F>
    auto In(Peer& peer, F&& body);

    MemoryNetwork network_;
    std::vector<std::unique_ptr<Peer>> peers_;
    std::unique_ptr<DatagramSocket> outsider_;
};
