#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/net/NetworkedObject.h"
#include "engine/net/Transport.h"
#include "engine/scene/Application.h"

/// The device's network session: host or client over the device's transport, the connected clients, the
/// networked objects and scene loads. It lives on a scene object that the game keeps across loads, and it
/// registers itself as `Instance` in its enable step.
class NetworkController : public Component {
public:
    static constexpr ClientId HostClientId = 0;
    static constexpr std::uint16_t ProtocolVersion = 1;
    /// A peer silent this long is gone.
    static constexpr double SilenceTimeout = 6.0;
    /// How long a client keeps trying to reach a host.
    static constexpr double ConnectTimeout = 30.0;
    /// Poses and other unreliable state, per second.
    static constexpr double UnreliableRate = 30.0;

    static Ref<NetworkController> Instance();

    /// Templates that may be spawned on the network, found on the other peers by name.
    std::vector<Template> networkTemplates;

    /// Where a client connects and on which address and port a host listens.
    void SetConnection(std::string address, std::uint16_t port);
    const std::string& Address() const { return address_; }
    std::uint16_t Port() const { return port_; }

    /// Each returns whether it started; a port in use makes the host's start fail.
    bool StartHost();
    bool StartClient();
    /// Ends the session: spawned objects end, the other peers are told.
    void Shutdown();

    bool IsServer() const { return role_ == Role::Host; }
    bool IsClient() const { return role_ != Role::None; }
    bool IsHost() const { return role_ == Role::Host; }
    /// A session runs or is being set up.
    bool IsListening() const { return role_ != Role::None; }
    bool IsConnectedClient() const { return role_ == Role::Host || (role_ == Role::Client && welcomed_); }
    ClientId LocalClientId() const { return localId_; }
    const std::vector<ClientId>& ConnectedClients() const { return connected_; }
    NetworkedObject* PlayerObjectOf(ClientId client) const;
    NetworkedObject* SpawnedObject(NetworkedObjectId id) const;

    /// On the host: loads the scene on every peer, replacing the current one.
    bool LoadScene(const std::string& name);

    /// On the host: each client, its own first (at the start). On a client: its own connection only.
    Event<ClientId> OnClientConnected;
    /// On the host: each client that leaves or falls silent. On a client: its own, when it loses the host.
    Event<ClientId> OnClientDisconnected;
    /// A client's attempt failed: no host answered in time, or the host refused it.
    Event<> OnTransportFailure;
    /// The session's server has stopped; true when this peer was the host.
    Event<bool> OnServerStopped;
    /// A peer has finished loading a networked scene (raised on the host, once per peer and load).
    Event<ClientId, const std::string&, LoadSceneMode> OnLoadComplete;

    NetworkController();
    ~NetworkController() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class NetworkedObject;
    friend class NetworkedComponent;
    friend class ReplicatedBase;
    friend class RemoteCallBase;

    enum class Role { None, Host, Client };
    struct Peer {
        LinkId link = 0;
        ClientId id = 0;
        bool greeted = false;      ///< greeted by the client (host side); the host is always greeted (client side)
        bool linked = false;       ///< the transport's link is up
        std::uint64_t loaded = 0;  ///< the last networked load it has finished (host side)
        double lastHeard = 0;
        std::vector<std::vector<std::uint8_t>> reliable;  ///< packets ready, the last one filling
        std::vector<std::uint8_t> unreliable;
    };

    // Session.
    bool Begin(Role role);
    void EndSession(bool tellPeers);
    void EndObjects();
    double Now() const;

    // Frame hooks.
    void Receive();
    void SendQueued();
    void SceneBuilt(Scene& scene);
    void SceneStarted(Scene& scene);

    // Incoming.
    void OnTransportEvent(TransportEvent& event);
    void HandlePacket(Peer& from, Delivery delivery, std::span<const std::uint8_t> bytes);
    void HandleMessage(Peer& from, std::uint8_t type, std::span<const std::uint8_t> body);
    /// HandleMessage, with an exception from a handler it reaches logged and ended there.
    void Guarded(Peer& from, std::uint8_t type, std::span<const std::uint8_t> body);
    void ReleaseHeld();
    void Greet(Peer& peer, Reader& in);
    void Welcomed(Reader& in);
    void SpawnFromHost(Reader& in);
    void DespawnFromHost(Reader& in);
    void ValueFrom(Peer& from, Reader& in, std::span<const std::uint8_t> body);
    void CallFrom(Peer& from, Reader& in);
    void UnreliableFrom(Peer& from, Reader& in, std::span<const std::uint8_t> body);
    void RemoveClient(Peer& peer, bool tellTransport);
    void LostServer();
    /// Finds the object and component a message names, logging an unknown one (a despawned one quietly).
    NetworkedComponent* Target(Peer& from, Reader& in, const char* what, bool unordered = false);
    void Reject(ClientId from, const std::string& why, LogLevel level = LogLevel::Warning);

    // Outgoing.
    void Queue(Peer& to, std::uint8_t type, std::span<const std::uint8_t> body, Delivery delivery);
    void ToAll(std::uint8_t type, std::span<const std::uint8_t> body, Delivery delivery, ClientId except = ~0ull);
    void ToHost(std::uint8_t type, std::span<const std::uint8_t> body, Delivery delivery);
    /// A message about an object, held back on the host until the object's spawn message has gone out.
    void AboutObject(NetworkedObject& object, std::uint8_t type, const ::Writer& body, ClientId except = ~0ull);
    void WriteSpawn(NetworkedObject& object, ::Writer& out) const;
    void SendWelcome(Peer& peer);

    // Objects.
    void SpawnOnHost(NetworkedObject& object, ClientId owner, bool player, bool destroyWithScene);
    void DespawnOnHost(NetworkedObject& object, bool destroy);
    void ObjectDestroyed(NetworkedObject& object);
    void RunSpawnSteps(NetworkedObject& object);
    void RunDespawnSteps(NetworkedObject& object);
    void Forget(NetworkedObjectId id);
    bool MayWrite(const ReplicatedBase& value, const NetworkedComponent& component) const;
    void PublishValue(NetworkedComponent& component, std::uint32_t index, const ::Writer& change);
    void DispatchCall(NetworkedComponent& component, RemoteCallBase& call, const ::Writer& payload);
    void RunCall(NetworkedComponent& component, RemoteCallBase& call, Reader& payload, ClientId sender);
    void PublishUnreliable(NetworkedComponent& component, const ::Writer& bytes);
    std::vector<NetworkedObject*> SceneNetworkObjects(Scene& scene) const;

    Role role_ = Role::None;
    bool welcomed_ = false;
    std::string address_ = "127.0.0.1";
    std::uint16_t port_ = 7777;
    std::unique_ptr<Transport> transport_;
    std::map<LinkId, Peer> peers_;
    ClientId localId_ = 0;
    ClientId nextClientId_ = 1;
    std::vector<ClientId> connected_;
    double lastPing_ = 0;

    std::map<NetworkedObjectId, Ref<NetworkedObject>> spawned_;
    std::vector<NetworkedObjectId> spawnOrder_;
    std::set<NetworkedObjectId> despawned_;
    std::deque<NetworkedObjectId> despawnedOrder_;
    NetworkedObjectId nextObjectId_ = 1;

    std::string networkScene_;      ///< the scene loaded over the network, as the host last asked
    std::uint64_t loadNumber_ = 0;  ///< counts the host's networked loads, so that late notices can be told apart
    std::string holdingFor_;        ///< a client waits for this scene before it reads on
    std::deque<std::pair<std::uint8_t, std::vector<std::uint8_t>>> held_;
    std::vector<Ref<NetworkedObject>> sceneObjects_;  ///< the loaded network scene's objects, in scene order
    ClientId callSender_ = 0;
    std::uint64_t epoch_ = 0;  ///< moves on whenever a peer goes or the session ends, so loops over them stop

    // The log of dropped messages, limited in rate.
    double rejectWindow_ = -1;
    int rejectsInWindow_ = 0;
    int rejectsSuppressed_ = 0;
};
