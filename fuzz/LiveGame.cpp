/*
 * Runs one or two whole game applications in one process, joined by an in-memory network. Each
 * device has its own Peer, and code that touches a device's game runs through In, which first
 * makes that device the current one. HostAndJoin and Searching build the devices, press the menu's
 * buttons by raising their click events, and step frames until the wanted state shows in `ready`.
 * Session transports are wrapped in TapTransport, which is where Send puts raw packets in and
 * where `recorded` is filled.
 */
#include "LiveGame.h"

#include <algorithm>

#include "content/Scenes.h"
#include "engine/net/NetworkController.h"
#include "engine/net/NetworkDevices.h"
#include "engine/ui/Controls.h"
#include "progression/ScriptedPlatform.h"
#include "session/network/NetworkUI.h"

namespace {

/// A log that keeps nothing: the targets feed the games nonsense on purpose, and the games say so.
class SilentLog : public LogSink {
public:
    void Write(LogLevel, std::string_view) override {}
};

/// A session transport that remembers the link it reached (a client's one link to its host, or a host's
/// latest client), lets a target send on it, and records what its game sends.
class TapTransport : public Transport {
public:
    TapTransport(std::unique_ptr<Transport> inner, LiveGame& game, LiveGame::Side side)
        : inner_(std::move(inner)), game_(game), side_(side) {}

    bool StartServer(const std::string& address, std::uint16_t port) override {
        return inner_->StartServer(address, port);
    }
    bool StartClient(const std::string& address, std::uint16_t port, double connectTimeout) override {
        return inner_->StartClient(address, port, connectTimeout);
    }
    void Send(LinkId link, Delivery delivery, std::span<const std::uint8_t> bytes) override {
        // Only the game's own sends pass here; Inject goes straight to the inner transport, so
        // injected packets are not recorded.
        if (game_.record) game_.recorded.push_back({side_, delivery, {bytes.begin(), bytes.end()}});
        inner_->Send(link, delivery, bytes);
    }
    void Disconnect(LinkId link) override {
        // Dropping some other link, such as a host's earlier client, leaves the remembered one
        // usable.
        if (link == peer_) linked_ = false;
        inner_->Disconnect(link);
    }
    bool Poll(TransportEvent& event) override {
        if (!inner_->Poll(event)) return false;
        if (event.kind == TransportEvent::Kind::Connected) {
            // A later connection replaces the remembered one, so a host's packets go to its newest
            // client.
            peer_ = event.link;
            linked_ = true;
        } else if (event.kind == TransportEvent::Kind::Disconnected && event.link == peer_) {
            linked_ = false;
        }
        return true;
    }
    void Flush() override { inner_->Flush(); }
    void Shutdown() override {
        linked_ = false;
        inner_->Shutdown();
    }
    std::string Failure() const override { return inner_->Failure(); }

    /// Sends as the game would, on the remembered link.
    void Inject(Delivery delivery, std::span<const std::uint8_t> bytes) {
        // The flag decides, not the link's number, so nothing goes out before a connection or
        // after its end.
        if (!linked_) return;
        inner_->Send(peer_, delivery, bytes);
        inner_->Flush();
    }

private:
    std::unique_ptr<Transport> inner_;
    // The tap refers back to the game that made it, so that game must outlive it; ~LiveGame ends
    // the applications while its other members still exist.
    LiveGame& game_;
    LiveGame::Side side_;
    LinkId peer_ = 0;
    bool linked_ = false;
};

constexpr double FrameSeconds = 1.0 / 60;

}  // namespace

struct LiveGame::Peer {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<Application> app;
    std::shared_ptr<ScriptedAccount> account = std::make_shared<ScriptedAccount>();
    std::shared_ptr<ScriptedCloudStore> cloud = std::make_shared<ScriptedCloudStore>();
    TapTransport* transport = nullptr;  ///< the session transport of the device's latest session
};

LiveGame::LiveGame() : network_(11) {}

LiveGame::~LiveGame() {
    // Devices end newest first, the client before the host, and each application is torn down
    // while its own device is current.
    while (!peers_.empty()) {
        Device::Scope scope(*peers_.back()->app);
        peers_.back()->app.reset();
        peers_.pop_back();
    }
}

// The return type is deduced, so this definition must stay above its callers. Results come back by
// value.
template <class F>
auto LiveGame::In(Peer& peer, F&& body) {
    Device::Scope scope(*peer.app);
    return body();
}

LiveGame::Peer& LiveGame::AddDevice() {
    peers_.push_back(std::make_unique<Peer>());
    Peer& peer = *peers_.back();
    const auto number = static_cast<std::uint32_t>(peers_.size());
    const Side side = number == 1 ? Side::Host : Side::Client;
    // A later device's clock is brought level with the first one's, which has already run its
    // start-up frames, so both tell the same time on the shared network.
    if (!peers_.empty() && number > 1) peer.clock->Advance(peers_.front()->clock->Now() - peer.clock->Now());

    ApplicationSetup setup;
    setup.clock = peer.clock;
    setup.log = std::make_shared<SilentLog>();
    setup.scenes = Content::BuildList();
    // Seeds are the device numbers, 1 and 2, so they differ between devices but stay the same from
    // run to run.
    setup.seed = number;
    peer.app = std::make_unique<Application>(std::move(setup));
    In(peer, [&] {
        auto& services = PlatformServices::Current();
        peer.account->signedIn = true;
        peer.account->displayName = "Player " + std::to_string(number);
        services.account = peer.account;
        services.cloud = peer.cloud;
        auto& devices = NetworkDevices::Current();
        const std::uint32_t address = MemoryNetwork::Subnet + number;
        // Called later, whenever the game asks for a session transport. Holding `peer` by
        // reference works because peers_ stores pointers: growing the vector does not move a Peer.
        devices.makeTransport = [this, &peer, side, address] {
            auto tap = std::make_unique<TapTransport>(network_.MakeTransport(*peer.clock, address), *this, side);
            peer.transport = tap.get();
            return std::unique_ptr<Transport>(std::move(tap));
        };
        devices.makeDatagramSocket = [this, address] { return network_.MakeDatagramSocket(address); };
        devices.listInterfaces = [address] { return MemoryNetwork::Interfaces(address); };
    });
    // This steps every device, so adding the client also moves the host on by 60 frames, one
    // second.
    Frames(60);
    return peer;
}

// In each round the host goes before the client, and for each device the clock advances first,
// then `play` acts, then the application steps, so input given by `play` counts in that same
// frame.
void LiveGame::Frames(int count, const std::function<void(Side)>& play) {
    for (int i = 0; i < count; ++i)
        for (std::size_t n = 0; n < peers_.size(); ++n) {
            Peer& peer = *peers_[n];
            peer.clock->Advance(FrameSeconds);
            In(peer, [&] {
                if (play) play(n == 0 ? Side::Host : Side::Client);
                peer.app->Step();
            });
        }
}

namespace {
// Finds the panel of whichever device is current, so call it inside In; it can be null.
UI::Network::NetworkUI* Panel() { return FindObjectOfType<UI::Network::NetworkUI>(); }
std::string SceneName() { return Application::Current().ActiveScene().Name(); }
}  // namespace

std::unique_ptr<LiveGame> LiveGame::HostAndJoin() {
    std::unique_ptr<LiveGame> game(new LiveGame());
    Peer& host = game->AddDevice();
    Peer& client = game->AddDevice();
    game->In(host, [] { Panel()->hostButton->onClick.Raise(); });
    game->Frames(120);
    game->In(client, [] { Panel()->clientButton->onClick.Raise(); });
    // The host has had 120 frames, two seconds, to start; the client now gets at most 900 frames,
    // fifteen seconds, to arrive. On a timeout the game is still returned, with `ready` false, and
    // the caller must check it.
    for (int frame = 0; frame < 15 * 60 && !game->ready; ++frame) {
        game->Frames(1);
        game->ready = game->InSession();
    }
    return game;
}

std::unique_ptr<LiveGame> LiveGame::Searching() {
    std::unique_ptr<LiveGame> game(new LiveGame());
    game->AddDevice();
    // On a fresh menu nothing is listening yet, so this only presses the join button.
    game->SearchAgain();
    game->outsider_ = game->network_.MakeDatagramSocket(MemoryNetwork::Subnet + 9);
    game->ready = game->StillSearching();
    return game;
}

// Does nothing if that device has not made a session transport yet; a side with no device makes
// at() throw.
void LiveGame::Send(Side from, Delivery delivery, std::span<const std::uint8_t> bytes) {
    Peer& peer = *peers_.at(from == Side::Host ? 0 : 1);
    if (peer.transport) peer.transport->Inject(delivery, bytes);
}

// Needs a game made by Searching, which is what opens outsider_.
void LiveGame::SendDatagram(std::uint16_t port, std::span<const std::uint8_t> bytes) {
    outsider_->SendTo(bytes, {MemoryNetwork::Subnet + 1, port});
}

bool LiveGame::InSession() {
    if (peers_.size() < 2) return false;
    const bool hostOn = In(*peers_[0], [] {
        auto controller = NetworkController::Instance();
        // The count of two includes the host itself, as only one other device joins.
        return SceneName() == "Level 1" && controller && controller->IsServer() &&
               controller->ConnectedClients().size() == 2;
    });
    const bool clientOn = In(*peers_[1], [] {
        auto controller = NetworkController::Instance();
        return SceneName() == "Level 1" && controller && controller->IsConnectedClient() && !controller->IsServer();
    });
    return hostOn && clientOn;
}

bool LiveGame::StillSearching() {
    return In(*peers_.front(), [] {
        auto controller = NetworkController::Instance();
        return SceneName() == "Main Menu" && controller && !controller->IsListening() && Panel();
    });
}

void LiveGame::SearchAgain() {
    In(*peers_.front(), [] {
        if (auto controller = NetworkController::Instance(); controller && controller->IsListening())
            Panel()->disconnectButton->onClick.Raise();
    });
    // The disconnect gets two frames to take effect before the join button is pressed; the panel
    // is then looked up afresh.
    Frames(2);
    In(*peers_.front(), [] {
        if (auto* panel = Panel()) panel->clientButton->onClick.Raise();
    });
    Frames(2);
}
