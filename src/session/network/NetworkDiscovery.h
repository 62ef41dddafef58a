#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/DatagramSocket.h"
#include "engine/net/NetworkedComponent.h"
#include "engine/scene/Component.h"

namespace UI::Network {

/// Lets a joining device find a host on the local network: the host announces itself by a UDP broadcast
/// once a second, a joining device listens and takes the first valid announcement. A device is announcing
/// or listening, never both. No socket call waits.
class NetworkDiscovery : public Component {
public:
    static constexpr std::int32_t DiscoveryPort = 47777;
    static constexpr std::int32_t GamePort = 7777;
    static constexpr const char* DiscoveryMsg = "NGO_DISCOVERY";
    static constexpr float BroadcastInterval = 1.0f;

    /// Host: stops whatever runs, then announces at once and every second until stopped.
    void StartBroadcast();
    /// Joining device: stops whatever runs, then listens; `onHostFound` gets the host's address and port.
    void StartListening(std::function<void(const std::string&, std::int32_t)> onHostFound);
    void StopDiscovery();

    /// The announcement's port when `text` is a valid one, else nothing; a port outside 1 to 65535 is invalid.
    static std::optional<std::int32_t> ParseAnnouncement(const std::string& text);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopBroadcast();
    void StopListening();
    void OnClientConnected(ClientId client);
    Routine Broadcast();
    Routine Listen();
    std::uint32_t BroadcastAddress() const;

    RoutineHandle broadcastRoutine;
    RoutineHandle listenRoutine;
    std::unique_ptr<DatagramSocket> udpSender;
    std::unique_ptr<DatagramSocket> udpListener;
    std::function<void(const std::string&, std::int32_t)> onHostFound_;
};

}  // namespace UI::Network
