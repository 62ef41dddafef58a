/*
 * Simulates a network inside one process: endpoints and datagram sockets share one State, and
 * sending puts an arrival straight into the receiver's inbox. A client finds its server by device
 * address and port; from then on the two ends refer to each other by number, so a message to a
 * destroyed endpoint finds nobody. Delay, loss and resending are settled at the moment of sending,
 * by choosing the arrival time, and Poll hands an arrival out once its clock has reached that
 * time. Datagram sockets skip delay and loss and depend only on address, port and cut-offs.
 */
#include "engine/net/MemoryTransport.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/base/Random.h"

namespace {
class MemoryEndpoint;
class MemoryDatagramSocket;
}  // namespace

// Held through shared_ptr by the network and by what it makes, so it outlives a MemoryNetwork that
// is destroyed first. The pointers in it own nothing: endpoints and sockets must take themselves
// out on destruction, or others would send to freed memory.
struct MemoryNetwork::State {
    RandomSource random;
    LinkConditions conditions;
    std::map<std::pair<std::uint32_t, std::uint16_t>, MemoryEndpoint*> servers;  ///< by device address and port
    std::map<int, MemoryEndpoint*> endpoints;
    int nextEndpoint = 1;
    std::vector<MemoryDatagramSocket*> sockets;
    std::set<std::uint32_t> cutOff;
    std::uint16_t nextSourcePort = 50000;  ///< the ephemeral port of the next socket that sends unbound

    explicit State(std::uint64_t seed) : random(seed) {}
    MemoryEndpoint* Find(int id) {
        auto found = endpoints.find(id);
        return found == endpoints.end() ? nullptr : found->second;
    }
    // Draws a number even when jitter is 0. With a delay of 0.05 and a jitter of 0.02, a draw of
    // 0.5 gives 0.06 seconds.
    double Latency() { return conditions.delay + conditions.jitter * static_cast<double>(random.Value()); }
    // Draws nothing while loss is 0, so turning loss on also shifts the later latency draws under
    // the same seed.
    bool Lost() { return conditions.loss > 0 && static_cast<double>(random.Value()) < conditions.loss; }
    bool Reaches(std::uint32_t from, std::uint32_t to) const { return !cutOff.count(from) && !cutOff.count(to); }
};

namespace {

// The order is the receiver's own count of pushes. It breaks ties between equal times, which the
// reliable stream relies on.
struct Arrival {
    double at;
    std::uint64_t order;
    TransportEvent event;
};

struct Link {
    int remote = 0;         ///< the endpoint at the other end
    LinkId remoteLink = 0;  ///< this link's number there
    // Arrival time given to the latest reliable message on this link; a later one may not arrive
    // before it.
    double lastReliable = 0;
};

class MemoryEndpoint : public Transport {
public:
    MemoryEndpoint(std::shared_ptr<MemoryNetwork::State> state, const Clock& clock, std::uint32_t address)
        : state_(std::move(state)), clock_(&clock), id_(state_->nextEndpoint++), address_(address) {
        state_->endpoints[id_] = this;
    }
    ~MemoryEndpoint() override {
        // Vanishes without a word: the other ends hear nothing more.
        Unlisten();
        state_->endpoints.erase(id_);
    }

    bool StartServer(const std::string&, std::uint16_t port) override {
        // The key holds the address too, so two devices can listen on the same port while a second
        // server on one device is refused.
        if (state_->servers.count({address_, port})) {
            failure_ = "port " + std::to_string(port) + " is already in use";
            return false;
        }
        state_->servers[{address_, port}] = this;
        port_ = port;
        return true;
    }

    // Only records the request, and returns true even for an address that names nobody. Poll makes
    // the attempts, and a failure shows up there as a Disconnected event once the deadline is
    // reached.
    bool StartClient(const std::string& address, std::uint16_t port, double connectTimeout) override {
        connecting_ = true;
        requested_ = false;
        connectAddress_ = Resolve(address);
        connectPort_ = port;
        connectDeadline_ = clock_->Now() + connectTimeout;
        return true;
    }

    void Send(LinkId link, Delivery delivery, std::span<const std::uint8_t> bytes) override {
        auto found = links_.find(link);
        // An unknown link or a message over MaxMessage is dropped without any sign to the caller.
        if (found == links_.end() || bytes.size() > MaxMessage) return;
        TransportEvent event;
        event.kind = TransportEvent::Kind::Data;
        event.delivery = delivery;
        event.bytes.assign(bytes.begin(), bytes.end());
        Deliver(found->second, std::move(event), delivery == Delivery::Reliable);
    }

    void Disconnect(LinkId link) override {
        auto found = links_.find(link);
        if (found == links_.end()) return;
        TransportEvent event;
        event.kind = TransportEvent::Kind::Disconnected;
        // Goes as a reliable message, so it arrives behind the reliable ones sent before it.
        // Deliver still needs the link, which is why the link is erased afterwards. This side gets
        // no event of its own.
        Deliver(found->second, std::move(event), true);
        links_.erase(found);
    }

    bool Poll(TransportEvent& event) override {
        const double now = clock_->Now();
        // Comes before the search, so an attempt that has just timed out is reported by this same
        // call.
        if (connecting_) TryConnect(now);
        // The inbox is in order of pushing, not of arrival, so the earliest arrival has to be
        // searched for.
        auto next = std::min_element(inbox_.begin(), inbox_.end(), [](const Arrival& a, const Arrival& b) {
            return a.at < b.at || (a.at == b.at && a.order < b.order);
        });
        if (next == inbox_.end() || next->at > now) return false;
        event = std::move(next->event);
        inbox_.erase(next);
        if (event.kind == TransportEvent::Kind::Disconnected) links_.erase(event.link);
        if (event.kind == TransportEvent::Kind::Connected) connecting_ = false;
        return true;
    }

    void Flush() override {}

    void Shutdown() override {
        // Disconnect erases from links_, so the numbers are copied out before the loop that calls
        // it.
        std::vector<LinkId> all;
        for (auto& [link, _] : links_) all.push_back(link);
        for (LinkId link : all) Disconnect(link);
        Unlisten();
        connecting_ = false;
        inbox_.clear();
    }

    std::string Failure() const override { return failure_; }

    /// Receives an arrival from another endpoint.
    void Push(double at, TransportEvent event) { inbox_.push_back({at, order_++, std::move(event)}); }

    /// A new link from a client endpoint; returns its number here.
    LinkId Accept(int client, LinkId clientLink) {
        // Counts from 1; 0 is the number a client gives its link to the server.
        const LinkId link = nextLink_++;
        links_[link] = Link{client, clientLink, 0};
        return link;
    }

private:
    void Unlisten() {
        if (port_) {
            auto found = state_->servers.find({address_, *port_});
            if (found != state_->servers.end() && found->second == this) state_->servers.erase(found);
        }
        port_.reset();
    }

    /// The device that an address names: this one for its loopback, "localhost" or the unspecified address,
    /// a device of the subnet for its dotted address, and none for anything else.
    std::optional<std::uint32_t> Resolve(const std::string& address) const {
        if (address == "localhost") return address_;
        unsigned a = 0, b = 0, c = 0, d = 0;
        char extra = 0;
        if (std::sscanf(address.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &extra) != 4 || a > 255 || b > 255 ||
            c > 255 || d > 255)
            return std::nullopt;
        const std::uint32_t value = a << 24 | b << 16 | c << 8 | d;
        if (a == 127 || value == 0) return address_;
        if ((value & MemoryNetwork::SubnetMask) == MemoryNetwork::Subnet) return value;
        return std::nullopt;
    }

    /// The endpoint listening where this client connects, if any.
    MemoryEndpoint* Server() const {
        if (!connectAddress_) return nullptr;
        const auto found = state_->servers.find({*connectAddress_, connectPort_});
        return found == state_->servers.end() ? nullptr : found->second;
    }

    void TryConnect(double now) {
        // Once a server has accepted, the deadline no longer counts: the Connected arrival is
        // already in the inbox.
        if (requested_) return;
        if (now >= connectDeadline_) {
            connecting_ = false;
            TransportEvent event;
            event.kind = TransportEvent::Kind::Disconnected;
            event.link = 0;
            Push(now, std::move(event));
            return;
        }
        MemoryEndpoint* server = Server();
        // Nobody listens yet, or the way there is cut: keep trying.
        if (!server || !state_->Reaches(address_, server->address_)) return;
        requested_ = true;
        // Both ends get their link now but learn of it only at the arrival times. A loss postpones
        // the request by a round trip plus 0.1: with a delay of 0.05, no jitter and one loss, it
        // arrives after 0.05 + 0.2 = 0.25 seconds.
        double at = now + state_->Latency();
        while (state_->Lost()) at += 2 * state_->conditions.delay + 0.1;
        const LinkId there = server->Accept(id_, 0);
        links_[0] = Link{server->id_, there, 0};
        TransportEvent accepted;
        accepted.kind = TransportEvent::Kind::Connected;
        accepted.link = there;
        server->Push(at, std::move(accepted));
        double back = at + state_->Latency();
        while (state_->Lost()) back += 2 * state_->conditions.delay + 0.1;
        TransportEvent connected;
        connected.kind = TransportEvent::Kind::Connected;
        connected.link = 0;
        Push(back, std::move(connected));
        // Holds back the client's reliable messages to this time or later, so none of them reaches
        // the server before its own Connected event.
        links_[0].lastReliable = back;
    }

    void Deliver(Link& link, TransportEvent event, bool reliable) {
        MemoryEndpoint* remote = state_->Find(link.remote);
        // Stamped with this end's clock but compared with the receiver's in Poll, so linked
        // devices need clocks with a common time base.
        double at = clock_->Now() + state_->Latency();
        if (reliable) {
            while (state_->Lost()) at += 2 * state_->conditions.delay + 0.1;
            // Keeps the order after a resend: if one message is due at 1.25 and the next would be
            // due at 1.06, the next is moved to 1.25 as well and follows by its order number.
            // Unreliable messages skip this and may overtake.
            at = std::max(at, link.lastReliable);
            link.lastReliable = at;
        } else if (state_->Lost()) {
            return;
        }
        // Checked after the draws, so a receiver that is cut off or gone uses up the random
        // sequence just as a reachable one does.
        if (!remote || !state_->Reaches(address_, remote->address_)) return;
        event.link = link.remoteLink;
        remote->Push(at, std::move(event));
    }

    std::shared_ptr<MemoryNetwork::State> state_;
    const Clock* clock_;
    int id_;
    std::uint32_t address_;
    std::optional<std::uint16_t> port_;
    std::map<LinkId, Link> links_;
    LinkId nextLink_ = 1;
    std::vector<Arrival> inbox_;
    std::uint64_t order_ = 0;
    bool connecting_ = false;
    bool requested_ = false;
    std::optional<std::uint32_t> connectAddress_;
    std::uint16_t connectPort_ = 0;
    double connectDeadline_ = 0;
    std::string failure_;
};

}  // namespace

MemoryNetwork::MemoryNetwork(std::uint64_t seed) : state_(std::make_shared<State>(seed)) {}
MemoryNetwork::~MemoryNetwork() = default;

void MemoryNetwork::SetConditions(LinkConditions conditions) { state_->conditions = conditions; }

std::unique_ptr<Transport> MemoryNetwork::MakeTransport(const Clock& clock, std::uint32_t address) {
    return std::make_unique<MemoryEndpoint>(state_, clock, address);
}

void MemoryNetwork::CutOff(std::uint32_t address, bool cut) {
    if (cut) {
        state_->cutOff.insert(address);
    } else {
        state_->cutOff.erase(address);
    }
}

namespace {

class MemoryDatagramSocket : public DatagramSocket {
public:
    MemoryDatagramSocket(std::shared_ptr<MemoryNetwork::State> state, std::uint32_t address)
        : state_(std::move(state)), address_(address) {
        state_->sockets.push_back(this);
    }
    ~MemoryDatagramSocket() override { Close(); }

    void EnableBroadcast() override { broadcast_ = true; }
    void ReuseAddress() override {}
    void Bind(std::uint32_t, std::uint16_t port) override {
        if (closed_) throw SocketError("NotSocket", "socket is closed");
        port_ = port;
    }

    std::size_t SendTo(std::span<const std::uint8_t> bytes, Endpoint4 to) override {
        if (closed_) throw SocketError("NotSocket", "socket is closed");
        // The subnet's broadcast address works out as 0x0a000000 | 0x000000ff, which is
        // 10.0.0.255.
        const bool toAll =
            to.address == LimitedBroadcast || to.address == (MemoryNetwork::Subnet | ~MemoryNetwork::SubnetMask);
        if (toAll && !broadcast_) throw SocketError("AccessDenied", "broadcast not enabled");
        // Drawn at the first send and kept for later ones; a bound port goes ahead of it as the
        // sender's port.
        if (!sourcePort_) sourcePort_ = state_->nextSourcePort++;
        for (MemoryDatagramSocket* socket : state_->sockets)
            if (socket->port_ == to.port && (toAll || socket->address_ == to.address) &&
                state_->Reaches(address_, socket->address_))
                socket->inbox_.push_back({std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                          Endpoint4{address_, port_ ? port_ : sourcePort_}});
        return bytes.size();
    }

    bool Pending() override { return !inbox_.empty(); }

    std::size_t ReceiveFrom(std::span<std::uint8_t> buffer, Endpoint4& from) override {
        if (inbox_.empty()) throw SocketError("WouldBlock", "no datagram is pending");
        auto& [bytes, sender] = inbox_.front();
        // A buffer shorter than the datagram gets its first bytes; the rest is lost when the
        // datagram is removed below.
        const std::size_t size = std::min(buffer.size(), bytes.size());
        std::copy_n(bytes.begin(), size, buffer.begin());
        from = sender;
        inbox_.erase(inbox_.begin());
        return size;
    }

    void Close() override {
        // The destructor calls Close again after an explicit one, so the second call must do
        // nothing.
        if (closed_) return;
        closed_ = true;
        port_ = 0;
        inbox_.clear();
        std::erase(state_->sockets, this);
    }

private:
    std::shared_ptr<MemoryNetwork::State> state_;
    std::uint32_t address_;
    std::uint16_t port_ = 0;
    std::uint16_t sourcePort_ = 0;
    bool broadcast_ = false;
    bool closed_ = false;
    std::vector<std::pair<std::vector<std::uint8_t>, Endpoint4>> inbox_;
};

}  // namespace

std::unique_ptr<DatagramSocket> MemoryNetwork::MakeDatagramSocket(std::uint32_t address) {
    return std::make_unique<MemoryDatagramSocket>(state_, address);
}

std::vector<NetworkInterface> MemoryNetwork::Interfaces(std::uint32_t address) {
    return {{"lo", true, true, {{0x7f000001, 0xff000000}}}, {"mem0", true, false, {{address, SubnetMask}}}};
}
