/*
 * Drives the menu panel from button clicks, per-frame checks and network notifications. Hosting
 * runs straight through from its checks to the level load. Joining passes from the discovery
 * callback to a connection attempt, which a notification, a failure or the timeout routine ends.
 * The search flag spans that whole attempt and keeps the per-frame check from changing the
 * buttons. OnCreate must settle which manager is used before OnEnable subscribes to it.
 */
#include "session/network/NetworkUI.h"

#include <stdexcept>

#include "core/ui/PopupMessageManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/net/NetworkController.h"
#include "engine/ui/Controls.h"
#include "progression/save/CloudSaveManager.h"
#include "session/levels/LevelSelector.h"
#include "session/network/NetworkDiscovery.h"

namespace UI::Network {

namespace {

constexpr const char* HostAddress = "0.0.0.0";
// Has to equal NetworkDiscovery::GamePort: the announcement carries that constant, not the port
// set on the manager, and joiners connect to what was announced.
constexpr std::uint16_t HostPort = 7777;

void Toast(const std::string& text) {
    if (auto popups = PopupMessageManager::Instance()) popups->ShowPopupMessage(text);
}

/// The level the host button may load: only the first is built.
void CheckLevel(const General::LevelSelector* selector) {
    // No selector counts as level 0, which is refused like every level but 1. StartHost turns the
    // exception into a message to the player.
    const std::int32_t level = selector ? selector->GetSelectedLevel() : 0;
    if (level != 1) throw std::out_of_range("Unsupported level selected. (levelToLoad: " + std::to_string(level) + ")");
}

}  // namespace

void NetworkUI::OnCreate() {
    auto kept = NetworkController::Instance();
    // In the first menu the scene's own manager is made to survive loads, and the references set
    // in the scene stay in use.
    if (!kept) {
        Log::Info("[NetworkUI] No kept network manager yet: using the scene's own.");
        if (networkManager)
            Application::Current().KeepAcrossLoads(networkManager->Object());
        else
            Log::Error("[NetworkUI] No network manager assigned!");
        return;
    }
    Log::Info("[NetworkUI] Reusing the kept network manager.");
    // The comparison keeps the surviving manager from being destroyed when the scene's reference
    // already points to it.
    if (networkManager && networkManager.Get() != kept.Get()) {
        Log::Info("[NetworkUI] Destroying the scene's duplicate network manager.");
        Destroy(networkManager->Object());
    }
    networkManager = kept;
    // The scene's discovery reference may belong to the duplicate just destroyed, so it is taken
    // afresh from the kept object.
    networkDiscovery = kept->GetComponent<NetworkDiscovery>();
    if (!networkDiscovery) Log::Error("[NetworkUI] NetworkDiscovery component is missing on the network manager!");
    // Ends a leftover session, so that hosting or joining starts from an idle manager.
    if (kept->IsListening()) {
        Log::Info("[NetworkUI] The kept network manager is still listening: shutting it down.");
        kept->Shutdown();
    }
    SetStatus("Ready to Connect");
}

void NetworkUI::OnEnable() {
    if (!networkManager) return;
    // Remembered separately, so that OnDisable detaches from this manager even if networkManager
    // has changed since.
    subscribed_ = networkManager;
    networkManager->OnClientConnected.Add(this, &NetworkUI::OnClientConnected);
    networkManager->OnClientDisconnected.Add(this, &NetworkUI::OnClientDisconnected);
    networkManager->OnTransportFailure.Add(this, &NetworkUI::OnTransportFailure);
}

void NetworkUI::OnDisable() {
    if (!subscribed_) return;
    subscribed_->OnClientConnected.Remove(this, &NetworkUI::OnClientConnected);
    subscribed_->OnClientDisconnected.Remove(this, &NetworkUI::OnClientDisconnected);
    subscribed_->OnTransportFailure.Remove(this, &NetworkUI::OnTransportFailure);
    subscribed_ = nullptr;
}

void NetworkUI::OnFirstFrame() {
    // All three buttons are required: with one missing, no click handler is attached at all.
    if (!hostButton || !clientButton || !disconnectButton) {
        Log::Error("[NetworkUI] Button references missing!");
        return;
    }
    hostButton->onClick.Add(this, &NetworkUI::StartHost);
    clientButton->onClick.Add(this, &NetworkUI::StartClient);
    disconnectButton->onClick.Add(this, &NetworkUI::Disconnect);
    ShowSessionButtons(SessionActive());
    // Takes a member function pointer, so one null check serves all three queries; without a
    // manager the logged value is empty.
    const auto flag = [this](bool (NetworkController::*test)() const) {
        return networkManager ? Text::Bool(((*networkManager).*test)()) : std::string();
    };
    Log::Info("[NetworkUI] UI initialized. IsListening: {}, IsServer: {}, IsClient: {}",
              flag(&NetworkController::IsListening), flag(&NetworkController::IsServer),
              flag(&NetworkController::IsClient));
}

void NetworkUI::OnFrame() {
    if (!networkManager) {
        if (playerCountText) playerCountText->text = "Players: 0";
        return;
    }
    if (playerCountText) {
        const bool inSession =
            networkManager->IsListening() && (networkManager->IsServer() || networkManager->IsClient());
        playerCountText->text = "Players: " + std::to_string(inSession ? networkManager->ConnectedClients().size() : 0);
    }
    // During a search no session is active yet, and the check below would hide the disconnect
    // button, which is the player's way to cancel.
    if (_isSearchingForHost || !disconnectButton) return;
    const bool active = SessionActive();
    // Catches sessions that start or end without a click here, and touches the buttons only when
    // their state differs.
    if (disconnectButton->Object().ActiveSelf() != active) ShowSessionButtons(active);
}

bool NetworkUI::HasEnoughEnergy() const {
    auto save = CloudSaveManager::Instance();
    // A missing save manager counts as too little energy, so play is refused when the amount
    // cannot be checked.
    if (save && save->HasEnoughEnergy()) return true;
    Toast("Not enough energy to start a game!");
    return false;
}

void NetworkUI::StartHost() {
    if (!HasEnoughEnergy()) {
        OnEnergyInsufficient.Raise();
        return;
    }
    try {
        CheckLevel(FindObjectOfType<General::LevelSelector>());
    } catch (const std::exception& e) {
        Toast("Coming Soon: More Levels!");
        Log::Error("Failed to load scene: {}", e.what());
        return;
    }
    if (!networkManager) return;
    networkManager->SetConnection(HostAddress, HostPort);
    Log::Info("[NetworkUI] Starting host on {}:{}", networkManager->Address(), networkManager->Port());
    if (!networkManager->StartHost()) {
        SetStatus("Failed to start host!");
        Log::Error("[NetworkUI] StartHost() returned false");
        return;
    }
    // Announced only once the host is running, so that a joiner who hears it has a session to
    // connect to.
    if (networkDiscovery) networkDiscovery->StartBroadcast();
    SetStatus("Hosting on port " + std::to_string(networkManager->Port()));
    ShowSessionButtons(true);
    networkManager->LoadScene("Level 1");
}

void NetworkUI::StartClient() {
    if (!HasEnoughEnergy()) {
        OnEnergyInsufficient.Raise();
        return;
    }
    // Raised before the buttons change, so OnFrame leaves them alone. It stays up through the
    // connection attempt and is lowered by a client notification, a failure or Disconnect.
    _isSearchingForHost = true;
    SetStatus("Searching for hosts...");
    ShowSessionButtons(true);
    if (networkDiscovery)
        networkDiscovery->StartListening([self = Ref<NetworkUI>(this)](const std::string& address, std::int32_t port) {
            // Discovery can sit on the manager kept across scene loads and so outlive this panel;
            // the reference is tested before calling in.
            if (self) self->OnHostFound(address, port);
        });
}

void NetworkUI::OnHostFound(const std::string& address, std::int32_t port) {
    Log::Info("[NetworkUI] Discovery found host at {}:{}", address, port);
    if (!networkManager) return;
    // The narrowing loses nothing, because ParseAnnouncement lets through only ports from 1 to
    // 65535.
    networkManager->SetConnection(address, static_cast<std::uint16_t>(port));
    Log::Info("[NetworkUI] Attempting to connect to {}:{}", address, port);
    SetStatus("Connecting to " + address + ":" + std::to_string(port) + "...");
    if (networkManager->StartClient()) {
        Log::Info("[NetworkUI] StartClient() succeeded, waiting for connection...");
        // A timer left from an earlier attempt could otherwise run out and shut down the new
        // connection.
        StopConnectionTimeout();
        _connectionTimeoutRoutine = StartRoutine(ConnectionTimeoutRoutine());
    } else {
        Log::Error("[NetworkUI] StartClient() failed!");
        SetStatus("Failed to start client!");
        HandleConnectionFailure();
    }
}

// Adds up frame times and checks once per frame: at 0.02 seconds a frame, the 10 seconds take
// about 500 passes. OnClientConnected may stop it sooner.
Routine NetworkUI::ConnectionTimeoutRoutine() {
    float elapsed = 0;
    for (;;) {
        if (elapsed >= ConnectionTimeout) {
            Log::Error("[NetworkUI] Connection timeout after {} seconds", ConnectionTimeout);
            SetStatus("Connection timeout - Host unreachable");
            HandleConnectionFailure();
            co_return;
        }
        if (networkManager && networkManager->IsConnectedClient()) {
            Log::Info("[NetworkUI] Connection successful!");
            co_return;
        }
        elapsed += Time::DeltaTime();
        co_await Wait::NextFrame();
    }
}

void NetworkUI::StopConnectionTimeout() {
    if (_connectionTimeoutRoutine) StopRoutine(_connectionTimeoutRoutine);
    _connectionTimeoutRoutine = {};
}

// Common cleanup for a refused start, a timeout and a transport failure. It writes no status
// itself, so each caller gives the reason first.
void NetworkUI::HandleConnectionFailure() {
    _isSearchingForHost = false;
    StopConnectionTimeout();
    if (networkDiscovery) networkDiscovery->StopDiscovery();
    if (networkManager && networkManager->IsListening()) networkManager->Shutdown();
    ShowSessionButtons(false);
}

void NetworkUI::Disconnect() {
    Log::Info("[NetworkUI] Manual disconnect initiated");
    SetStatus("Disconnecting...");
    _isSearchingForHost = false;
    StopConnectionTimeout();
    if (networkDiscovery) networkDiscovery->StopDiscovery();
    if (networkManager && networkManager->IsListening()) {
        Log::Info("[NetworkUI] Shutting down the network session");
        networkManager->Shutdown();
    }
    ShowSessionButtons(false);
    // Written after Shutdown, so it replaces any status set by a disconnect notification that the
    // shutdown raises.
    SetStatus("Disconnected - Ready to Connect");
    Log::Info("[NetworkUI] Disconnect complete");
}

void NetworkUI::OnClientConnected(ClientId client) {
    Log::Info("[NetworkUI] Client {} connected.", client);
    StopConnectionTimeout();
    _isSearchingForHost = false;
    if (disconnectButton) disconnectButton->Object().SetActive(true);
    // On a host, its own id matches neither branch, so the hosting status stays.
    if (networkManager->IsServer() && client != networkManager->LocalClientId())
        SetStatus("Client " + std::to_string(client) + " joined!");
    else if (client == networkManager->LocalClientId() && !networkManager->IsServer())
        SetStatus("Connected to host!");
}

void NetworkUI::OnClientDisconnected(ClientId client) {
    Log::Info("[NetworkUI] Client {} disconnected.", client);
    StopConnectionTimeout();
    _isSearchingForHost = false;
    // A server keeps its buttons when a client leaves, because its session goes on. On a client,
    // the notification means the session is over and the start buttons return.
    if (networkManager->IsServer()) {
        if (client != networkManager->LocalClientId()) SetStatus("Client " + std::to_string(client) + " disconnected.");
        return;
    }
    SetStatus("Disconnected from host");
    ShowSessionButtons(false);
}

void NetworkUI::OnTransportFailure() {
    Log::Error("[NetworkUI] Transport failure detected!");
    SetStatus("Connection failed - Transport error");
    HandleConnectionFailure();
}

bool NetworkUI::SessionActive() const {
    return networkManager && networkManager->IsListening() &&
           (networkManager->IsServer() || networkManager->IsClient());
}

// Keeps the start buttons out of reach while a session is active or being sought. Unset buttons
// are skipped, since notifications can arrive even when OnFirstFrame found one missing.
void NetworkUI::ShowSessionButtons(bool sessionActive) {
    if (disconnectButton) disconnectButton->Object().SetActive(sessionActive);
    if (hostButton) hostButton->Object().SetActive(!sessionActive);
    if (clientButton) clientButton->Object().SetActive(!sessionActive);
}

void NetworkUI::SetStatus(const std::string& text) {
    if (statusText) statusText->text = text;
}

}  // namespace UI::Network
