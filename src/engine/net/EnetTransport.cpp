/*
 * Implements Transport over UDP with ENet, either as a server for up to 16 peers or as a client
 * with one. A server numbers its links 1, 2, 3 as peers connect, while a client's only link is 0.
 * The number is also stored in the ENet peer's data, which lets Poll turn an event back into a
 * link. Either start call first drops whatever ran before, and Poll must then be called regularly,
 * since connections and incoming data advance only there.
 */
#include "engine/net/EnetTransport.h"

#include <enet/enet.h>

#include <map>

namespace {

constexpr std::size_t MaxPeers = 16;
constexpr enet_uint32 ConnectedTimeoutMs = 7000;

// The static runs enet_initialize once, on first use, and keeps the outcome, so a failure is not
// retried.
bool Initialised() {
    static const bool ok = enet_initialize() == 0;
    return ok;
}

class UdpTransport : public Transport {
public:
    ~UdpTransport() override { Close(); }

    bool StartServer(const std::string& address, std::uint16_t port) override {
        Close();
        if (!Initialised()) return Refuse("ENet could not be initialised");
        ENetAddress at{};
        at.port = port;
        if (address.empty() || address == "0.0.0.0") {
            at.host = ENET_HOST_ANY;
        } else if (enet_address_set_host_ip(&at, address.c_str()) != 0) {
            return Refuse("'" + address + "' is not an IPv4 address");
        }
        // Two channels, 0 for reliable and 1 for unreliable messages, as Send and Poll assume. The
        // zeros set no bandwidth limit.
        host_ = enet_host_create(&at, MaxPeers, 2, 0, 0);
        if (!host_) return Refuse("cannot listen on " + address + ":" + std::to_string(port) + " (port in use?)");
        Limit();
        server_ = true;
        return true;
    }

    bool StartClient(const std::string& address, std::uint16_t port, double connectTimeout) override {
        Close();
        if (!Initialised()) return Refuse("ENet could not be initialised");
        ENetAddress at{};
        at.port = port;
        if (enet_address_set_host_ip(&at, address.c_str()) != 0)
            return Refuse("'" + address + "' is not an IPv4 address");
        host_ = enet_host_create(nullptr, 1, 2, 0, 0);
        if (!host_) return Refuse("cannot open a UDP socket");
        Limit();
        server_ = false;
        ENetPeer* peer = enet_host_connect(host_, &at, 2, 0);
        if (!peer) return Refuse("cannot start a connection");
        const auto ms = static_cast<enet_uint32>(connectTimeout * 1000);
        // Equal minimum and maximum make the wait definite: a connectTimeout of 2.5 gives 2500 ms
        // for both. A value that comes to 0 selects ENet's defaults.
        enet_peer_timeout(peer, 0, ms, ms);
        peer->data = nullptr;
        // Entered before the connection is up, so that Poll finds link 0 and reports Disconnected
        // if the attempt fails.
        peers_[0] = peer;
        return true;
    }

    void Send(LinkId link, Delivery delivery, std::span<const std::uint8_t> bytes) override {
        auto found = peers_.find(link);
        if (!host_ || found == peers_.end() || bytes.size() > MaxMessage) return;
        const bool reliable = delivery == Delivery::Reliable;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // ENet takes over the packet only when the send succeeds; otherwise, as with a peer not
        // yet connected, it must be freed here.
        if (enet_peer_send(found->second, reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
    }

    // The link is forgotten at once, so the disconnect event that follows finds no match in Poll
    // and is not reported.
    void Disconnect(LinkId link) override {
        auto found = peers_.find(link);
        if (found == peers_.end()) return;
        enet_peer_disconnect(found->second, 0);
        peers_.erase(found);
    }

    bool Poll(TransportEvent& event) override {
        if (!host_) return false;
        ENetEvent e;
        // The zero timeout keeps this from waiting, and a continue below moves on to the next
        // event, so a skipped one does not end the poll.
        while (enet_host_service(host_, &e, 0) > 0) {
            switch (e.type) {
                case ENET_EVENT_TYPE_CONNECT: {
                    LinkId link = 0;
                    if (server_) {
                        link = nextLink_++;
                        peers_[link] = e.peer;
                    }
                    e.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(link));
                    // Replaces the client's connect timeout once the link is up.
                    enet_peer_timeout(e.peer, 0, ConnectedTimeoutMs, ConnectedTimeoutMs);
                    event = TransportEvent{TransportEvent::Kind::Connected, link, Delivery::Reliable, {}};
                    return true;
                }
                case ENET_EVENT_TYPE_DISCONNECT: {
                    const auto link = static_cast<LinkId>(reinterpret_cast<std::uintptr_t>(e.peer->data));
                    auto found = peers_.find(link);
                    if (found == peers_.end() || found->second != e.peer) continue;  // one we ended ourselves
                    peers_.erase(found);
                    event = TransportEvent{TransportEvent::Kind::Disconnected, link, Delivery::Reliable, {}};
                    return true;
                }
                case ENET_EVENT_TYPE_RECEIVE: {
                    const auto link = static_cast<LinkId>(reinterpret_cast<std::uintptr_t>(e.peer->data));
                    event.kind = TransportEvent::Kind::Data;
                    event.link = link;
                    event.delivery = e.channelID == 0 ? Delivery::Reliable : Delivery::Unreliable;
                    event.bytes.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                    enet_packet_destroy(e.packet);
                    // Data for a link already dropped is freed and skipped. The event has been
                    // overwritten by then, so its fields count only when Poll returns true.
                    if (!peers_.count(link)) continue;
                    return true;
                }
                case ENET_EVENT_TYPE_NONE: break;
            }
        }
        return false;
    }

    void Flush() override {
        if (host_) enet_host_flush(host_);
    }

    void Shutdown() override {
        if (!host_) return;
        enet_host_flush(host_);  // what was sent last goes out before the farewells
        // Each peer is told without waiting for its answer, so the host can be destroyed straight
        // after.
        for (auto& [link, peer] : peers_) enet_peer_disconnect_now(peer, 0);
        peers_.clear();
        enet_host_flush(host_);
        Close();
    }

    std::string Failure() const override { return failure_; }

private:
    void Limit() {
        host_->maximumPacketSize = MaxMessage;
        host_->maximumWaitingData = 4 * MaxMessage;
    }

    // Also closes a host created before the failing step, so a failed start leaves no socket open.
    bool Refuse(std::string why) {
        failure_ = std::move(why);
        Close();
        return false;
    }

    // Destroying the host frees its peers, so the pointers in peers_ must go with it. Numbering
    // restarts, so a link number is unique only within one run. Peers get no farewell here;
    // Shutdown sends those first.
    void Close() {
        if (host_) enet_host_destroy(host_);
        host_ = nullptr;
        peers_.clear();
        nextLink_ = 1;
    }

    ENetHost* host_ = nullptr;
    std::map<LinkId, ENetPeer*> peers_;
    LinkId nextLink_ = 1;
    bool server_ = false;
    std::string failure_;
};

}  // namespace

std::unique_ptr<Transport> MakeUdpTransport() { return std::make_unique<UdpTransport>(); }
