#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// One peer at the other end of a transport, as the transport numbers them.
using LinkId = std::uint32_t;

/// What a transport's message travels on: the ordered stream that loses nothing, or the one that may lose
/// and reorder but never waits.
enum class Delivery : std::uint8_t { Reliable, Unreliable };

/// Something that happened on a transport since it was last polled.
struct TransportEvent {
    enum class Kind { Connected, Disconnected, Data };
    Kind kind = Kind::Data;
    LinkId link = 0;
    Delivery delivery = Delivery::Reliable;
    std::vector<std::uint8_t> bytes;
};

/// How the network layer reaches other devices. No call may wait: a start binds or prepares and returns,
/// sending queues, and polling hands over what has arrived.
class Transport {
public:
    /// The largest message a transport carries; bigger ones are refused on both sides.
    static constexpr std::size_t MaxMessage = 1 << 20;

    virtual ~Transport() = default;

    /// Listens on the address and port; false (with the reason in `Failure`) when that is impossible,
    /// for instance because the port is taken.
    virtual bool StartServer(const std::string& address, std::uint16_t port) = 0;
    /// Starts connecting to a server; the Connected event follows once it answers. The attempt goes on until
    /// `connectTimeout` seconds have passed, then a Disconnected event ends it.
    virtual bool StartClient(const std::string& address, std::uint16_t port, double connectTimeout) = 0;
    virtual void Send(LinkId link, Delivery delivery, std::span<const std::uint8_t> bytes) = 0;
    /// Ends one link; the other end learns of it.
    virtual void Disconnect(LinkId link) = 0;
    /// The next event, if any; never waits.
    virtual bool Poll(TransportEvent& event) = 0;
    /// Sends what is queued now.
    virtual void Flush() = 0;
    /// Ends every link, telling the other ends, and releases the port.
    virtual void Shutdown() = 0;
    virtual std::string Failure() const = 0;
};
