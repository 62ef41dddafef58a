#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

/// An IPv4 address and port, both in host order.
struct Endpoint4 {
    std::uint32_t address = 0;
    std::uint16_t port = 0;

    /// Dotted text: "192.168.1.40".
    std::string AddressText() const;
    static std::uint32_t Parse(const std::string& dotted);
    bool operator==(const Endpoint4&) const = default;
};

inline constexpr std::uint32_t AnyAddress = 0;
inline constexpr std::uint32_t LimitedBroadcast = 0xffffffffu;

/// A failed socket operation: the kind of failure by name ("AddressAlreadyInUse") and the system's words.
class SocketError : public std::runtime_error {
public:
    SocketError(std::string code, const std::string& message) : std::runtime_error(message), code_(std::move(code)) {}
    const std::string& Code() const { return code_; }

private:
    std::string code_;
};

/// One network interface as the system lists it.
struct NetworkInterface {
    struct Address {
        std::uint32_t address = 0;
        std::uint32_t mask = 0;
    };
    std::string name;
    bool up = false;
    bool loopback = false;
    std::vector<Address> ipv4;  ///< its IPv4 unicast addresses, in the system's order
};

/// A UDP socket over IPv4 that never waits: sends go out or fail, and receipt is asked for only when a
/// datagram is pending. Every failure throws SocketError.
class DatagramSocket {
public:
    virtual ~DatagramSocket() = default;
    virtual void EnableBroadcast() = 0;
    virtual void ReuseAddress() = 0;
    virtual void Bind(std::uint32_t address, std::uint16_t port) = 0;
    virtual std::size_t SendTo(std::span<const std::uint8_t> bytes, Endpoint4 to) = 0;
    /// Whether a datagram waits to be read.
    virtual bool Pending() = 0;
    /// Reads one pending datagram into `buffer` (cut to its size); returns its length.
    virtual std::size_t ReceiveFrom(std::span<std::uint8_t> buffer, Endpoint4& from) = 0;
    virtual void Close() = 0;
};

/// A real socket of this machine.
std::unique_ptr<DatagramSocket> MakeUdpSocket();
/// The machine's interfaces; throws SocketError when they cannot be listed.
std::vector<NetworkInterface> ListMachineInterfaces();
