#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

class Button;
class Label;
class NetworkController;

namespace UI::Network {

class NetworkDiscovery;

/// The main menu's host-and-join panel. Hosting checks energy and the chosen level, starts the session,
/// announces it on the local network and loads "Level 1" on every peer; joining checks energy, listens
/// for an announcement and connects to the first host found, giving up after `ConnectionTimeout`. It also
/// keeps the network manager: the first menu's manager survives scene loads, later menus reuse it.
class NetworkUI : public Component {
public:
    static constexpr float ConnectionTimeout = 10.0f;

    Ref<Button> hostButton;
    Ref<Button> clientButton;
    Ref<Button> disconnectButton;
    Ref<Label> statusText;
    Ref<Label> playerCountText;
    Ref<NetworkController> networkManager;
    Ref<NetworkDiscovery> networkDiscovery;

    /// Hosting or joining was refused for lack of energy.
    Event<> OnEnergyInsufficient;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void StartHost();
    void StartClient();
    void Disconnect();
    void OnHostFound(const std::string& address, std::int32_t port);
    Routine ConnectionTimeoutRoutine();
    void HandleConnectionFailure();
    void StopConnectionTimeout();

    void OnClientConnected(ClientId client);
    void OnClientDisconnected(ClientId client);
    void OnTransportFailure();

    bool SessionActive() const;
    void ShowSessionButtons(bool sessionActive);
    void SetStatus(const std::string& text);
    bool HasEnoughEnergy() const;

    bool _isSearchingForHost = false;
    RoutineHandle _connectionTimeoutRoutine;
    Ref<NetworkController> subscribed_;  // the manager whose notifications this panel hears
};

}  // namespace UI::Network
