#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/net/DatagramSocket.h"
#include "engine/net/Transport.h"

/// How the in-memory network treats every message sent from now on.
struct LinkConditions {
    double delay = 0;   ///< seconds one way
    double jitter = 0;  ///< up to this many seconds more, drawn per message
    double loss = 0;    ///< chance that one sending is lost; the reliable stream resends, late but in order
};

/// A network inside one process, for several devices in one test. Messages arrive after the set delay as
/// the receiving device's clock sees it, so fake clocks step it; the same seed gives the same losses. A
/// transport that is destroyed without a shutdown simply falls silent, like a device that was switched off.
/// Each device has its own address and so its own ports; a device can be cut off, as if its cable were pulled.
class MemoryNetwork {
public:
    explicit MemoryNetwork(std::uint64_t seed = 1);
    ~MemoryNetwork();
    MemoryNetwork(const MemoryNetwork&) = delete;
    MemoryNetwork& operator=(const MemoryNetwork&) = delete;

    void SetConditions(LinkConditions conditions);
    /// A transport for the device at `address`, which reads the time from `clock`. A client reaches the
    /// server at the address it names: a device on the subnet, or its own device by loopback; any other
    /// address reaches nobody. Transports made without an address are one device, sharing one set of ports.
    std::unique_ptr<Transport> MakeTransport(const Clock& clock, std::uint32_t address = 0);
    /// While cut off, nothing the device at `address` sends reaches anyone and nothing reaches it: messages,
    /// connection attempts and datagrams alike, the reliable stream's included, as they would on a pulled cable.
    void CutOff(std::uint32_t address, bool cut = true);

    /// A datagram socket of the device at `address` on this network's one subnet (10.0.0.0/24). A datagram
    /// to the subnet's or the limited broadcast address reaches every socket bound to its port, the
    /// sender's own included; one to an address reaches the sockets of that device. Datagrams arrive at once.
    std::unique_ptr<DatagramSocket> MakeDatagramSocket(std::uint32_t address);
    /// The interfaces of the device at `address`: loopback and its one link on the subnet.
    static std::vector<NetworkInterface> Interfaces(std::uint32_t address);
    static constexpr std::uint32_t Subnet = 0x0a000000;  // 10.0.0.0
    static constexpr std::uint32_t SubnetMask = 0xffffff00;

    struct State;

private:
    std::shared_ptr<State> state_;
};
