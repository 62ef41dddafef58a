/*
 * Runs local discovery as two routines, one sending and one receiving, each with its own socket
 * and handle. Starting either role first stops both, then opens the socket, then starts the
 * routine that uses it. The sender repeats a fixed tag, a colon and the game port. The receiver
 * checks the tag, parses the port, takes the host's address from the datagram's source and passes
 * both to the stored callback. On a server, a remote client's connection ends the announcing.
 */
#include "session/network/NetworkDiscovery.h"

#include <utf8.h>

#include <charconv>
#include <iterator>
#include <vector>

#include "engine/base/Log.h"
#include "engine/net/NetworkController.h"
#include "engine/net/NetworkDevices.h"

namespace UI::Network {

namespace {

// Unlike std::isspace, this depends on no locale and accepts negative char values.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

/// The standard integer parse: optional white space around, an optional sign, decimal digits, 32 bits.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus, so one plus is removed by hand and a
    // second is refused: "+7777" gives 7777, "++7777" gives nothing.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: the error code catches missing digits and overflow, such as
    // 2147483648, while the end pointer catches trailing text, as in "7777x", where parsing stops
    // at the x.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Received bytes need not be valid UTF-8. Bad sequences become the replacement character, so the
// text can be logged and compared without a decoding error.
std::string Decode(const std::uint8_t* data, std::size_t size) {
    std::string text;
    utf8::replace_invalid(data, data + size, std::back_inserter(text));
    return text;
}

}  // namespace

// Splits at every colon and wants exactly two pieces: "NGO_DISCOVERY:7777" yields 7777, while a
// text with no colon or with two is refused. The first piece is not compared with the tag here;
// Listen tests the prefix before calling.
std::optional<std::int32_t> NetworkDiscovery::ParseAnnouncement(const std::string& text) {
    std::vector<std::string_view> pieces;
    std::string_view rest = text;
    for (;;) {
        const auto colon = rest.find(':');
        // With no colon left, npos as the length takes the whole remainder. The pieces are views
        // into `text`, which outlives them.
        pieces.push_back(rest.substr(0, colon));
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    if (pieces.size() != 2) return std::nullopt;
    const auto port = ParseInt32(pieces[1]);
    if (!port || *port < 1 || *port > 65535) return std::nullopt;
    return port;
}

void NetworkDiscovery::OnEnable() {
    if (auto manager = NetworkController::Instance())
        manager->OnClientConnected.Add(this, &NetworkDiscovery::OnClientConnected);
}

void NetworkDiscovery::OnDisable() {
    if (auto manager = NetworkController::Instance())
        manager->OnClientConnected.Remove(this, &NetworkDiscovery::OnClientConnected);
}

void NetworkDiscovery::OnDestroy() {
    StopBroadcast();
    StopListening();
}

// The socket must be in place before the routine starts, since Broadcast treats a missing sender
// as an error. A failure during setup is logged and not passed on to the caller.
void NetworkDiscovery::StartBroadcast() {
    StopBroadcast();
    StopListening();
    try {
        udpSender = NetworkDevices::Current().makeDatagramSocket();
        udpSender->EnableBroadcast();
        udpSender->ReuseAddress();
        broadcastRoutine = StartRoutine(Broadcast());
        Log::Info("[Discovery] Broadcasting started...");
    } catch (const std::exception& e) {
        Log::Error("[Discovery] Failed to start broadcast: {}", e.what());
    }
}

void NetworkDiscovery::StartListening(std::function<void(const std::string&, std::int32_t)> onHostFound) {
    StopBroadcast();
    StopListening();
    onHostFound_ = std::move(onHostFound);
    try {
        udpListener = NetworkDevices::Current().makeDatagramSocket();
        // Address reuse must be requested before Bind, because it affects whether the bind is
        // accepted.
        udpListener->ReuseAddress();
        udpListener->Bind(AnyAddress, static_cast<std::uint16_t>(DiscoveryPort));
        listenRoutine = StartRoutine(Listen());
        Log::Info("[Discovery] Listening on port {}...", DiscoveryPort);
    } catch (const std::exception& e) {
        Log::Error("[Discovery] Failed to start listening: {}", e.what());
    }
}

void NetworkDiscovery::StopDiscovery() {
    StopBroadcast();
    StopListening();
}

void NetworkDiscovery::StopBroadcast() {
    // Ends the routine before its socket goes away; otherwise Broadcast would find no sender and
    // log an error at each interval. With nothing running these steps are skipped, so the call may
    // be repeated.
    if (broadcastRoutine) StopRoutine(broadcastRoutine);
    broadcastRoutine = {};
    if (udpSender) {
        try {
            udpSender->Close();
        } catch (const std::exception& e) {
            Log::Warning("[Discovery] Error closing sender: {}", e.what());
        }
        udpSender.reset();
    }
    Log::Info("[Discovery] Broadcasting stopped.");
}

void NetworkDiscovery::StopListening() {
    if (listenRoutine) StopRoutine(listenRoutine);
    listenRoutine = {};
    if (udpListener) {
        try {
            udpListener->Close();
        } catch (const std::exception& e) {
            Log::Warning("[Discovery] Error closing listener: {}", e.what());
        }
        // Reached even when closing failed, so the next start gets a new socket.
        udpListener.reset();
    }
    Log::Info("[Discovery] Listening stopped.");
}

void NetworkDiscovery::OnClientConnected(ClientId client) {
    auto manager = NetworkController::Instance();
    // The host's own client can connect too; ignoring its id keeps the announcements going until a
    // remote player joins.
    if (!manager || !manager->IsServer() || client == manager->LocalClientId()) return;
    Log::Info("[Discovery] Client {} connected. Stopping broadcast.", client);
    StopBroadcast();
}

std::uint32_t NetworkDiscovery::BroadcastAddress() const {
    try {
        // The first interface that is up, is not loopback and has an IPv4 address decides; later
        // ones are not considered.
        for (const NetworkInterface& i : NetworkDevices::Current().listInterfaces()) {
            if (!i.up || i.loopback || i.ipv4.empty()) continue;
            const auto [address, mask] = i.ipv4.front();
            // Sets all host bits: with a 24-bit mask the first three bytes stay and the last
            // becomes 255.
            const std::uint32_t broadcast = address | ~mask;
            Log::Info("[Discovery] Local IP: {}, Mask: {}, Broadcast: {}", Endpoint4{address, 0}.AddressText(),
                      Endpoint4{mask, 0}.AddressText(), Endpoint4{broadcast, 0}.AddressText());
            return broadcast;
        }
    } catch (const std::exception& e) {
        Log::Error("[Discovery] Failed to get broadcast address: {}", e.what());
    }
    Log::Warning("[Discovery] Falling back to 255.255.255.255");
    return LimitedBroadcast;
}

Routine NetworkDiscovery::Broadcast() {
    // Destination and text are built once, so a changed network address takes effect only when
    // broadcasting is started again.
    const Endpoint4 to{BroadcastAddress(), static_cast<std::uint16_t>(DiscoveryPort)};
    const std::string text = fmt::format("{}:{}", DiscoveryMsg, GamePort);
    const std::vector<std::uint8_t> datagram(text.begin(), text.end());
    Log::Info("[Discovery] Broadcasting to {}:{}", to.AddressText(), to.port);
    for (;;) {
        try {
            if (!udpSender) throw std::runtime_error("the sending socket is closed");
            const std::size_t sent = udpSender->SendTo(datagram, to);
            Log::Info("[Discovery] Sent {} bytes to {}:{}", sent, to.AddressText(), to.port);
        } catch (const SocketError& e) {
            Log::Error("[Discovery] Socket error while broadcasting: {} - {}", e.Code(), e.what());
        } catch (const std::exception& e) {
            Log::Error("[Discovery] Broadcast error: {}", e.what());
        }
        // Also reached after an error, so a failed send is tried again after the interval instead
        // of ending the routine.
        co_await Wait::RealSeconds(BroadcastInterval);
    }
}

Routine NetworkDiscovery::Listen() {
    Endpoint4 from{AnyAddress, static_cast<std::uint16_t>(DiscoveryPort)};
    // Larger than the biggest UDP payload over IPv4 (65507 bytes), so a datagram is not cut off.
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        if (!udpListener) {
            Log::Info("[Discovery] Listener closed, exiting loop.");
            co_return;
        }
        try {
            // Asking first avoids a receive with nothing queued. At most one datagram is handled
            // per frame.
            if (udpListener->Pending()) {
                const std::size_t size = udpListener->ReceiveFrom(buffer, from);
                const std::string text = Decode(buffer.data(), size);
                Log::Info("[Discovery] Received: '{}' from {}:{}", text, from.AddressText(), from.port);
                // A text without the tag is passed over after the log entry; one with the tag but
                // a bad port also gets a warning, and listening goes on.
                if (text.rfind(DiscoveryMsg, 0) == 0) {
                    if (const auto port = ParseAnnouncement(text)) {
                        const std::string address = from.AddressText();
                        Log::Info("[Discovery] Valid host found at {}:{}", address, *port);
                        // The local copy keeps the function alive while it runs, even if the call
                        // replaces the stored one.
                        auto found = onHostFound_;
                        if (found) found(address, *port);
                        StopListening();
                        co_return;
                    }
                    Log::Warning("[Discovery] Invalid message format: {}", text);
                }
            }
        } catch (const SocketError& e) {
            Log::Error("[Discovery] Socket error while receiving: {} - {}", e.Code(), e.what());
        } catch (const std::exception& e) {
            Log::Error("[Discovery] Receive error: {}", e.what());
        }
        co_await Wait::NextFrame();
    }
}

}  // namespace UI::Network
