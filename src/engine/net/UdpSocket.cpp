/*
 * Sends and receives IPv4 datagrams through non-blocking sockets and lists the machine's network
 * interfaces. Addresses and ports are kept in host byte order and converted on the way into and
 * out of the system calls. Errors reach the caller as a SocketError whose code comes from
 * CodeName, so cases can be told apart without errno. The socket opens in the constructor; after
 * Close, every operation but Close itself throws NotSocket, because they all fetch the descriptor
 * through Fd.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/net/DatagramSocket.h"

// The top byte comes first: 0x0A000001 gives 10, 0, 0 and 1.
std::string Endpoint4::AddressText() const {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xff) + "." +
           std::to_string((address >> 8) & 0xff) + "." + std::to_string(address & 0xff);
}

std::uint32_t Endpoint4::Parse(const std::string& dotted) {
    in_addr a{};
    // inet_pton returns 1 only for four full decimal parts, so host names and shortened forms
    // throw.
    if (inet_pton(AF_INET, dotted.c_str(), &a) != 1) throw SocketError("InvalidArgument", "not an IPv4 address");
    return ntohl(a.s_addr);
}

namespace {

std::string CodeName(int error) {
    switch (error) {
        case EADDRINUSE: return "AddressAlreadyInUse";
        case EADDRNOTAVAIL: return "AddressNotAvailable";
        case EACCES:
        case EPERM: return "AccessDenied";
        case ENETUNREACH: return "NetworkUnreachable";
        case EHOSTUNREACH: return "HostUnreachable";
        case ENETDOWN: return "NetworkDown";
        case ECONNREFUSED: return "ConnectionRefused";
        case EAGAIN: return "WouldBlock";
        case EMSGSIZE: return "MessageSize";
        case ENOBUFS:
        case ENOMEM: return "NoBufferSpaceAvailable";
        case EMFILE:
        case ENFILE: return "TooManyOpenSockets";
        case EBADF:
        case ENOTSOCK: return "NotSocket";
        default: return "SocketError";
    }
}

[[noreturn]] void Throw(int error) { throw SocketError(CodeName(error), std::strerror(error)); }

class UdpSocket : public DatagramSocket {
public:
    UdpSocket() {
        // Non-blocking, so that no call waits for the network; close-on-exec, so that a program
        // started from this one does not inherit the socket.
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) Throw(errno);
    }
    ~UdpSocket() override {
        if (fd_ >= 0) ::close(fd_);
    }

    void EnableBroadcast() override { Option(SO_BROADCAST); }
    void ReuseAddress() override { Option(SO_REUSEADDR); }

    void Bind(std::uint32_t address, std::uint16_t port) override {
        sockaddr_in at = To({address, port});
        if (::bind(Fd(), reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) Throw(errno);
    }

    std::size_t SendTo(std::span<const std::uint8_t> bytes, Endpoint4 to) override {
        sockaddr_in at = To(to);
        const ssize_t sent = ::sendto(Fd(), bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                                      reinterpret_cast<sockaddr*>(&at), sizeof at);
        if (sent < 0) Throw(errno);
        return static_cast<std::size_t>(sent);
    }

    bool Pending() override {
        int available = 0;
        if (::ioctl(Fd(), FIONREAD, &available) != 0) Throw(errno);
        if (available > 0) return true;
        // An empty datagram also counts; peek without waiting.
        std::uint8_t probe;
        // FIONREAD gives 0 both for an empty datagram and for none. The peek tells them apart,
        // with 0 for the first and -1 for the second, and leaves the datagram queued for
        // ReceiveFrom.
        const ssize_t got = ::recv(Fd(), &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        return got >= 0;
    }

    // Takes one datagram and its sender. With none waiting it throws WouldBlock, so ask Pending
    // first; a result of 0 is an empty datagram, not an end. Whatever does not fit in the buffer
    // is lost.
    std::size_t ReceiveFrom(std::span<std::uint8_t> buffer, Endpoint4& from) override {
        sockaddr_in at{};
        socklen_t size = sizeof at;
        const ssize_t got =
            ::recvfrom(Fd(), buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&at), &size);
        if (got < 0) Throw(errno);
        from = {ntohl(at.sin_addr.s_addr), ntohs(at.sin_port)};
        return static_cast<std::size_t>(got);
    }

    void Close() override {
        if (fd_ < 0) return;
        const int fd = fd_;
        // Cleared before the close, so that even when this throws, the destructor does not close
        // the same number again, which may by then belong to another descriptor.
        fd_ = -1;
        if (::close(fd) != 0) Throw(errno);
    }

private:
    int Fd() const {
        if (fd_ < 0) throw SocketError("NotSocket", "the socket is closed");
        return fd_;
    }
    void Option(int name) {
        const int on = 1;
        if (::setsockopt(Fd(), SOL_SOCKET, name, &on, sizeof on) != 0) Throw(errno);
    }
    static sockaddr_in To(Endpoint4 e) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(e.port);
        at.sin_addr.s_addr = htonl(e.address);
        return at;
    }

    int fd_ = -1;
};

}  // namespace

std::unique_ptr<DatagramSocket> MakeUdpSocket() { return std::make_unique<UdpSocket>(); }

std::vector<NetworkInterface> ListMachineInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) Throw(errno);
    std::vector<NetworkInterface> found;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        NetworkInterface* entry = nullptr;
        // getifaddrs gives a record for each address, so an interface may come up several times;
        // records of one name share one entry.
        for (auto& f : found)
            if (f.name == i->ifa_name) entry = &f;
        if (!entry) {
            // Up means working: switched on and with its link running (a cable in, a network joined).
            const bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
            found.push_back({i->ifa_name, up, (i->ifa_flags & IFF_LOOPBACK) != 0, {}});
            entry = &found.back();
        }
        // ifa_addr can be null, and a record of another family adds no address, though its
        // interface is still listed.
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET && i->ifa_netmask) {
            const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
            const auto* m = reinterpret_cast<const sockaddr_in*>(i->ifa_netmask);
            entry->ipv4.push_back({ntohl(a->sin_addr.s_addr), ntohl(m->sin_addr.s_addr)});
        }
    }
    ::freeifaddrs(list);
    return found;
}
