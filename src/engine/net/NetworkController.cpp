#include "engine/net/NetworkController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/net/NetworkDevices.h"

namespace {

/// Message types. Each message is framed as its type, its packed length, then its body.
enum Msg : std::uint8_t {
    Hello = 1,   // client: magic, protocol version
    Welcome,     // host: protocol version, the client's id, the connected clients
    Refuse,      // host: why
    Joined,      // host: a client id
    Left,        // host: a client id
    Load,        // host: scene name, load number
    Loaded,      // client: scene name, load number
    Spawn,       // host: object, owner, flags, source, pose, values
    Despawn,     // host: object, whether to destroy it
    Value,       // object, component, value, change
    Call,        // object, component, call, payload
    Stop,        // host: the session ends
    Ping,        // either, unreliable: still here
    Unreliable,  // object, component, bytes
    Synced       // host: every object of the scene that still lives has been spawned
};

constexpr std::uint32_t Magic = 0x45'5a'4e'31;  // "EZN1"
constexpr std::size_t PacketTarget = 64 * 1024;
constexpr std::size_t UnreliablePacket = 1200;
constexpr std::size_t DespawnedMemory = 4096;
constexpr std::uint64_t MaxClients = 1024;
constexpr double PingInterval = 0.5;
constexpr int RejectsPerSecond = 5;

enum SpawnFlags : std::uint8_t { PlayerObject = 1, DestroyWithScene = 2 };

std::string Who(ClientId id) {
    return id == NetworkController::HostClientId ? "the host" : fmt::format("client {}", id);
}

void Collect(SceneObject& object, std::vector<NetworkObject*>& found) {
    for (NetworkObject* o : object.GetComponents<NetworkObject>()) found.push_back(o);
    for (SceneObject* child : object.Children()) Collect(*child, found);
}

}  // namespace

NetworkController::NetworkController() = default;
NetworkController::~NetworkController() = default;

Ref<NetworkController> NetworkController::Instance() { return InstanceSlot<NetworkController>(); }

void NetworkController::SetConnection(std::string address, std::uint16_t port) {
    address_ = std::move(address);
    port_ = port;
}

NetworkObject* NetworkController::PlayerObjectOf(ClientId client) const {
    for (auto& [id, ref] : spawned_)
        if (NetworkObject* o = ref.Get(); o && o->playerObject_ && o->owner_ == client) return o;
    return nullptr;
}

NetworkObject* NetworkController::SpawnedObject(NetworkObjectId id) const {
    auto found = spawned_.find(id);
    return found == spawned_.end() ? nullptr : found->second.Get();
}

double NetworkController::Now() const { return Device::Current().GetClock().Now(); }

// Life of the component.

void NetworkController::OnCreate() {
    Application& app = Application::Current();
    app.Phase(FramePhase::Network).Add(this, &NetworkController::Receive);
    app.Phase(FramePhase::NetworkSend).Add(this, &NetworkController::SendQueued);
    app.OnSceneBuilt.Add(this, &NetworkController::SceneBuilt);
    app.OnSceneStarted.Add(this, &NetworkController::SceneStarted);
}

void NetworkController::OnEnable() {
    if (!Instance()) InstanceSlot<NetworkController>() = this;
}

void NetworkController::OnDestroy() {
    if (IsListening()) EndSession(true);
}

// Session.

bool NetworkController::StartHost() { return Begin(Role::Host); }
bool NetworkController::StartClient() { return Begin(Role::Client); }

bool NetworkController::Begin(Role role) {
    const char* what = role == Role::Host ? "host" : "client";
    if (role_ != Role::None) {
        Log::Error("[Network] Cannot start the {}: a session is already running", what);
        return false;
    }
    auto transport = NetworkDevices::Current().makeTransport();
    const bool started = role == Role::Host ? transport->StartServer(address_, port_)
                                            : transport->StartClient(address_, port_, ConnectTimeout);
    if (!started) {
        Log::Error("[Network] Cannot start the {}: {}", what, transport->Failure());
        return false;
    }
    transport_ = std::move(transport);
    role_ = role;
    welcomed_ = false;
    peers_.clear();
    connected_.clear();
    held_.clear();
    holdingFor_.clear();
    networkScene_.clear();
    loadNumber_ = 0;
    nextClientId_ = 1;
    localId_ = HostClientId;
    lastPing_ = Now();
    ++epoch_;
    if (role == Role::Host) {
        connected_.push_back(localId_);
        Log::Info("[Network] Hosting on {}:{}", address_, port_);
        OnClientConnected.Raise(localId_);
    } else {
        Peer server;
        server.lastHeard = Now();
        peers_[0] = std::move(server);
        Log::Info("[Network] Connecting to {}:{}", address_, port_);
    }
    return true;
}

void NetworkController::Shutdown() {
    if (role_ == Role::None) return;
    Log::Info("[Network] Shutting down");
    EndSession(true);
}

void NetworkController::EndSession(bool tellPeers) {
    const bool wasHost = role_ == Role::Host;
    if (transport_) {
        if (tellPeers && wasHost) {
            ToAll(Stop, {}, Delivery::Reliable);
            SendQueued();
        }
        transport_->Shutdown();
        transport_.reset();
    }
    role_ = Role::None;
    welcomed_ = false;
    peers_.clear();
    connected_.clear();
    held_.clear();
    holdingFor_.clear();
    networkScene_.clear();
    sceneObjects_.clear();
    ++epoch_;
    EndObjects();
    if (wasHost) OnServerStopped.Raise(true);
}

void NetworkController::EndObjects() {
    std::vector<NetworkObjectId> order(spawnOrder_.rbegin(), spawnOrder_.rend());
    std::vector<Ref<NetworkObject>> objects;
    for (NetworkObjectId id : order)
        if (auto found = spawned_.find(id); found != spawned_.end()) objects.push_back(found->second);
    spawned_.clear();
    spawnOrder_.clear();
    despawned_.clear();
    despawnedOrder_.clear();
    for (auto& ref : objects) {
        NetworkObject* o = ref.Get();
        if (!o || !o->spawned_) continue;
        RunDespawnSteps(*o);
        if (!o->IsSceneObject() && !o->Object().IsDestroying()) Destroy(o->Object());
    }
}

void NetworkController::LostServer() {
    const ClientId me = localId_;
    EndSession(false);
    OnClientDisconnected.Raise(me);
    OnServerStopped.Raise(false);
}

bool NetworkController::LoadScene(const std::string& name) {
    if (!IsServer()) {
        Log::Error("[Network] Only the host can load a scene for every peer");
        return false;
    }
    if (Application::Current().BuildIndexOf(name) < 0) {
        Log::Error("[Network] Scene '{}' cannot be loaded: it is not in the build list", name);
        return false;
    }
    networkScene_ = name;
    ++loadNumber_;
    ::Writer w;
    w.Text(name);
    w.Packed(loadNumber_);
    ToAll(Load, w.Data(), Delivery::Reliable);
    Log::Info("[Network] Loading {} on every peer", name);
    Application::Current().LoadScene(name);
    return true;
}

// Frame hooks.

void NetworkController::Receive() {
    TransportEvent event;
    while (transport_ && transport_->Poll(event)) {
        // A handler's exception ends that handler only; the session reads on.
        try {
            OnTransportEvent(event);
        } catch (const std::exception& e) {
            Log::Error("[Network] Exception while handling a network event: {}", e.what());
        }
    }
    if (!transport_) return;
    const double now = Now();
    std::vector<LinkId> silent;
    for (auto& [link, peer] : peers_)
        if (peer.linked && now - peer.lastHeard > SilenceTimeout) silent.push_back(link);
    for (LinkId link : silent) {
        if (!transport_) return;
        auto found = peers_.find(link);
        if (found == peers_.end()) continue;
        if (role_ == Role::Host) {
            Log::Info("[Network] {} fell silent", Who(found->second.id));
            RemoveClient(found->second, true);
        } else {
            Log::Info("[Network] The host fell silent");
            LostServer();
        }
    }
}

void NetworkController::SendQueued() {
    if (!transport_) return;
    const double now = Now();
    if (now - lastPing_ >= PingInterval) {
        lastPing_ = now;
        for (auto& [link, peer] : peers_)
            if (peer.linked) Queue(peer, Ping, {}, Delivery::Unreliable);
    }
    for (auto& [link, peer] : peers_) {
        for (auto& packet : peer.reliable) transport_->Send(link, Delivery::Reliable, packet);
        peer.reliable.clear();
        if (!peer.unreliable.empty()) transport_->Send(link, Delivery::Unreliable, peer.unreliable);
        peer.unreliable.clear();
    }
    transport_->Flush();
}

std::vector<NetworkObject*> NetworkController::SceneNetworkObjects(Scene& scene) const {
    std::vector<NetworkObject*> found;
    for (SceneObject* root : scene.Roots()) Collect(*root, found);
    return found;
}

void NetworkController::SceneBuilt(Scene& scene) {
    if (role_ == Role::None || scene.Name() != networkScene_) return;
    const auto objects = SceneNetworkObjects(scene);
    sceneObjects_.clear();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        objects[i]->sceneIndex_ = static_cast<int>(i);
        sceneObjects_.emplace_back(objects[i]);
    }
    if (role_ == Role::Host) {
        for (auto& ref : std::vector<Ref<NetworkObject>>(sceneObjects_))
            if (NetworkObject* o = ref.Get(); o && !o->spawned_) SpawnOnHost(*o, HostClientId, false, true);
        ToAll(Synced, {}, Delivery::Reliable);
    } else if (holdingFor_ == scene.Name()) {
        holdingFor_.clear();
        ReleaseHeld();
    }
}

void NetworkController::SceneStarted(Scene& scene) {
    if (role_ == Role::None || scene.Name() != networkScene_) return;
    if (role_ == Role::Host) {
        OnLoadComplete.Raise(localId_, scene.Name(), LoadSceneMode::Single);
    } else if (welcomed_ && holdingFor_.empty()) {
        ::Writer w;
        w.Text(scene.Name());
        w.Packed(loadNumber_);
        ToHost(Loaded, w.Data(), Delivery::Reliable);
    }
}

// Incoming.

void NetworkController::OnTransportEvent(TransportEvent& event) {
    switch (event.kind) {
        case TransportEvent::Kind::Connected: {
            if (role_ == Role::Host) {
                Peer peer;
                peer.link = event.link;
                peer.id = nextClientId_++;  // its number from the start, so that the log can name it
                peer.linked = true;
                peer.lastHeard = Now();
                peers_[event.link] = std::move(peer);
            } else if (auto found = peers_.find(0); found != peers_.end()) {
                found->second.linked = true;
                found->second.lastHeard = Now();
                ::Writer hello;
                hello.U32(Magic);
                hello.U16(ProtocolVersion);
                Queue(found->second, Hello, hello.Data(), Delivery::Reliable);
            }
            break;
        }
        case TransportEvent::Kind::Disconnected: {
            auto found = peers_.find(event.link);
            if (found == peers_.end()) break;
            if (role_ == Role::Host) {
                RemoveClient(found->second, false);
            } else if (welcomed_) {
                Log::Info("[Network] The connection to the host was lost");
                LostServer();
            } else {
                Log::Error("[Network] Could not reach a host at {}:{}", address_, port_);
                EndSession(false);
                OnTransportFailure.Raise();
            }
            break;
        }
        case TransportEvent::Kind::Data: {
            auto found = peers_.find(event.link);
            if (found == peers_.end()) break;
            found->second.lastHeard = Now();
            HandlePacket(found->second, event.delivery, event.bytes);
            break;
        }
    }
}

void NetworkController::HandlePacket(Peer& from, Delivery delivery, std::span<const std::uint8_t> bytes) {
    const std::uint64_t epoch = epoch_;
    const ClientId sender = from.id;
    if (bytes.size() > Transport::MaxMessage) {
        Reject(sender, "an oversized packet");
        return;
    }
    Reader in(bytes);
    while (in.Remaining() > 0) {
        std::uint8_t type = 0;
        std::uint64_t length = 0;
        std::span<const std::uint8_t> body;
        if (!in.U8(type) || !in.Packed(length) ||
            !in.Take(static_cast<std::size_t>(std::min<std::uint64_t>(length, Transport::MaxMessage + 1)), body) ||
            body.size() != length) {
            Reject(sender, "a message longer than its packet");
            return;
        }
        const bool unreliableKind = type == Ping || type == Unreliable;
        if (unreliableKind != (delivery == Delivery::Unreliable)) {
            Reject(sender, fmt::format("a message of type {} on the wrong channel", type));
            continue;
        }
        if (role_ == Role::Client && !holdingFor_.empty()) {
            if (delivery == Delivery::Reliable)
                held_.emplace_back(type, std::vector<std::uint8_t>(body.begin(), body.end()));
            continue;
        }
        Guarded(from, type, body);
        if (epoch != epoch_) return;
    }
}

void NetworkController::ReleaseHeld() {
    const std::uint64_t epoch = epoch_;
    while (!held_.empty() && holdingFor_.empty() && role_ == Role::Client) {
        auto [type, body] = std::move(held_.front());
        held_.pop_front();
        auto server = peers_.find(0);
        if (server == peers_.end()) return;
        Guarded(server->second, type, body);
        if (epoch != epoch_) return;
    }
}

void NetworkController::Guarded(Peer& from, std::uint8_t type, std::span<const std::uint8_t> body) {
    try {
        HandleMessage(from, type, body);
    } catch (const std::exception& e) {
        Log::Error("[Network] Exception while handling a message of type {}: {}", type, e.what());
    }
}

void NetworkController::HandleMessage(Peer& from, std::uint8_t type, std::span<const std::uint8_t> body) {
    Reader in(body);
    if (role_ == Role::Host) {
        if (!from.greeted && type != Hello && type != Ping) {
            Reject(from.id, "a message before its greeting");
            return;
        }
        switch (type) {
            case Hello: Greet(from, in); return;
            case Loaded: {
                std::string name;
                std::uint64_t number = 0;
                if (!in.Text(name) || !in.Packed(number) || !in.AtEnd())
                    return Reject(from.id, "a malformed load notice");
                if (number != loadNumber_ || name != networkScene_) return;  // an earlier load, overtaken
                if (from.loaded == number) return Reject(from.id, "a second notice of the same load");
                from.loaded = number;
                OnLoadComplete.Raise(from.id, name, LoadSceneMode::Single);
                return;
            }
            case Value: return ValueFrom(from, in, body);
            case Call: return CallFrom(from, in);
            case Unreliable: return UnreliableFrom(from, in, body);
            case Ping: return;
            default: return Reject(from.id, fmt::format("a message of type {} that only the host may send", type));
        }
    }

    if (!welcomed_ && type != Welcome && type != Refuse && type != Ping) {
        Reject(from.id, "a message before the welcome");
        return;
    }
    switch (type) {
        case Welcome: return Welcomed(in);
        case Refuse: {
            std::string why;
            in.Text(why);
            Log::Error("[Network] The host refused the connection: {}", why);
            EndSession(false);
            OnTransportFailure.Raise();
            return;
        }
        case Joined:
        case Left: {
            std::uint64_t id = 0;
            if (!in.Packed(id) || !in.AtEnd()) return Reject(from.id, "a malformed client notice");
            std::erase(connected_, id);
            if (type == Joined) connected_.push_back(id);
            return;
        }
        case Load: {
            std::string name;
            std::uint64_t number = 0;
            if (!in.Text(name) || !in.Packed(number) || !in.AtEnd()) return Reject(from.id, "a malformed scene load");
            if (Application::Current().BuildIndexOf(name) < 0)
                return Reject(from.id, fmt::format("a load of the unknown scene '{}'", name));
            networkScene_ = name;
            loadNumber_ = number;
            holdingFor_ = name;
            Application::Current().LoadScene(name);
            return;
        }
        case Spawn: return SpawnFromHost(in);
        case Despawn: return DespawnFromHost(in);
        case Value: return ValueFrom(from, in, body);
        case Call: return CallFrom(from, in);
        case Unreliable: return UnreliableFrom(from, in, body);
        case Synced:
            // The scene's own objects that the host no longer has end here too.
            for (auto& ref : sceneObjects_)
                if (NetworkObject* o = ref.Get(); o && !o->spawned_ && !o->Object().IsDestroying())
                    Destroy(o->Object());
            return;
        case Stop: Log::Info("[Network] The host ended the session"); return LostServer();
        case Ping: return;
        default: return Reject(from.id, fmt::format("a message of unknown type {}", type));
    }
}

void NetworkController::Greet(Peer& peer, Reader& in) {
    std::uint32_t magic = 0;
    std::uint16_t version = 0;
    if (peer.greeted) return Reject(peer.id, "a second greeting");
    if (!in.U32(magic) || !in.U16(version) || magic != Magic) return Reject(peer.id, "a malformed greeting");
    if (version != ProtocolVersion) {
        Reject(peer.id, fmt::format("protocol version {} (this host speaks {})", version, ProtocolVersion));
        ::Writer why;
        why.Text(fmt::format("protocol version {} is not {}", version, ProtocolVersion));
        Queue(peer, Refuse, why.Data(), Delivery::Reliable);
        SendQueued();
        const LinkId link = peer.link;
        transport_->Disconnect(link);
        peers_.erase(link);
        ++epoch_;
        return;
    }
    peer.greeted = true;
    ::Writer joined;
    joined.Packed(peer.id);
    ToAll(Joined, joined.Data(), Delivery::Reliable, peer.id);
    connected_.push_back(peer.id);
    SendWelcome(peer);
    // A late joiner gets the scene, then every live object in the order they were spawned.
    if (!networkScene_.empty()) {
        ::Writer load;
        load.Text(networkScene_);
        load.Packed(loadNumber_);
        Queue(peer, Load, load.Data(), Delivery::Reliable);
    }
    // While a load is under way, the objects that end with the old scene are left out: the new scene's
    // own follow once it is built.
    const bool loading = Application::Current().IsLoadingScene();
    for (NetworkObjectId id : spawnOrder_) {
        NetworkObject* o = SpawnedObject(id);
        if (!o || !o->announced_ || (loading && o->destroyWithScene_)) continue;
        ::Writer spawn;
        WriteSpawn(*o, spawn);
        Queue(peer, Spawn, spawn.Data(), Delivery::Reliable);
    }
    if (!loading && !networkScene_.empty()) Queue(peer, Synced, {}, Delivery::Reliable);
    Log::Info("[Network] Client {} connected", peer.id);
    OnClientConnected.Raise(peer.id);
}

void NetworkController::SendWelcome(Peer& peer) {
    ::Writer w;
    w.U16(ProtocolVersion);
    w.Packed(peer.id);
    w.Packed(connected_.size());
    for (ClientId id : connected_) w.Packed(id);
    Queue(peer, Welcome, w.Data(), Delivery::Reliable);
}

void NetworkController::Welcomed(Reader& in) {
    std::uint16_t version = 0;
    std::uint64_t id = 0, count = 0;
    if (welcomed_) return Reject(HostClientId, "a second welcome");
    if (!in.U16(version) || !in.Packed(id) || !in.Packed(count) || count > MaxClients)
        return Reject(HostClientId, "a malformed welcome");
    std::vector<ClientId> clients;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t c = 0;
        if (!in.Packed(c)) return Reject(HostClientId, "a malformed welcome");
        clients.push_back(c);
    }
    if (!in.AtEnd()) return Reject(HostClientId, "a malformed welcome");
    if (version != ProtocolVersion) {
        Log::Error("[Network] The host speaks protocol version {}, this client {}", version, ProtocolVersion);
        EndSession(false);
        OnTransportFailure.Raise();
        return;
    }
    welcomed_ = true;
    localId_ = id;
    connected_ = std::move(clients);
    Log::Info("[Network] Connected as client {}", localId_);
    OnClientConnected.Raise(localId_);
}

void NetworkController::RemoveClient(Peer& peer, bool tellTransport) {
    const ClientId id = peer.id;
    const bool greeted = peer.greeted;
    const LinkId link = peer.link;
    if (tellTransport && transport_) transport_->Disconnect(link);
    peers_.erase(link);
    ++epoch_;
    if (!greeted) return;
    std::erase(connected_, id);
    ::Writer left;
    left.Packed(id);
    ToAll(Left, left.Data(), Delivery::Reliable);
    Log::Info("[Network] Client {} disconnected", id);
    OnClientDisconnected.Raise(id);
}

void NetworkController::SpawnFromHost(Reader& in) {
    std::uint64_t id = 0, owner = 0, sceneIndex = 0, componentCount = 0;
    std::uint8_t flags = 0, kind = 0;
    std::string templateName;
    Vector3 position{};
    Quaternion rotation{};
    if (!in.Packed(id) || !in.Packed(owner) || !in.U8(flags) || !in.U8(kind) || flags > 3 || kind > 1)
        return Reject(HostClientId, "a malformed spawn");
    if (kind == 0 ? !in.Text(templateName) : !in.Packed(sceneIndex)) return Reject(HostClientId, "a malformed spawn");
    if (!Wire<Vector3>::Read(in, position) || !Wire<Quaternion>::Read(in, rotation) || !in.Packed(componentCount) ||
        componentCount > 1024)
        return Reject(HostClientId, "a malformed spawn");
    std::vector<std::vector<std::span<const std::uint8_t>>> values(static_cast<std::size_t>(componentCount));
    for (auto& component : values) {
        std::uint64_t count = 0;
        if (!in.Packed(count) || count > 1024) return Reject(HostClientId, "a malformed spawn");
        component.resize(static_cast<std::size_t>(count));
        for (auto& value : component)
            if (!in.Blob(value)) return Reject(HostClientId, "a malformed spawn");
    }
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    if (!in.AtEnd() || id == 0 || length < 0.5f || length > 2.0f) return Reject(HostClientId, "a malformed spawn");
    if (spawned_.count(id)) return Reject(HostClientId, fmt::format("a second spawn of object {}", id));

    NetworkObject* object = nullptr;
    bool made = false;
    if (kind == 0) {
        auto source = std::find_if(networkTemplates.begin(), networkTemplates.end(),
                                   [&](const Template& t) { return t && t.Name() == templateName; });
        if (source == networkTemplates.end())
            return Reject(HostClientId, fmt::format("a spawn of the unknown template '{}'", templateName));
        SceneObject& root = Application::Current().Instantiate(*source, position, rotation / length);
        object = root.GetComponent<NetworkObject>();
        made = true;
        if (!object) {
            Destroy(root);
            return Reject(HostClientId, fmt::format("a spawn of '{}', which has no network object", templateName));
        }
    } else {
        if (sceneIndex >= sceneObjects_.size() || !sceneObjects_[sceneIndex] || sceneObjects_[sceneIndex]->spawned_)
            return Reject(HostClientId, fmt::format("a spawn of the unknown scene object {}", sceneIndex));
        object = sceneObjects_[sceneIndex].Get();
        object->Object().SetPositionAndRotation(position, rotation / length);
    }

    object->CollectComponents();
    bool fits = object->networked_.size() == values.size();
    for (std::size_t b = 0; fits && b < values.size(); ++b) {
        NetworkedComponent& component = *object->networked_[b];
        fits = component.values_.size() == values[b].size();
        for (std::size_t v = 0; fits && v < values[b].size(); ++v) {
            Reader value(values[b][v]);
            fits = component.values_[v]->ReadAll(value);
        }
    }
    if (!fits) {
        if (made) Destroy(object->Object());
        return Reject(HostClientId, fmt::format("a spawn of object {} whose values do not fit it", id));
    }
    object->id_ = id;
    object->owner_ = owner;
    object->playerObject_ = (flags & PlayerObject) != 0;
    object->destroyWithScene_ = (flags & DestroyWithScene) != 0;
    object->announced_ = true;
    if (!object->destroyWithScene_) Application::Current().KeepAcrossLoads(object->Object());
    spawned_[id] = Ref<NetworkObject>(object);
    spawnOrder_.push_back(id);
    RunSpawnSteps(*object);
}

void NetworkController::DespawnFromHost(Reader& in) {
    std::uint64_t id = 0;
    bool destroy = false;
    if (!in.Packed(id) || !Wire<bool>::Read(in, destroy) || !in.AtEnd())
        return Reject(HostClientId, "a malformed despawn");
    NetworkObject* object = SpawnedObject(id);
    if (!object) {
        if (!despawned_.count(id)) Reject(HostClientId, fmt::format("a despawn of the unknown object {}", id));
        return;
    }
    Forget(id);
    RunDespawnSteps(*object);
    if (destroy) Destroy(object->Object());
}

NetworkedComponent* NetworkController::Target(Peer& from, Reader& in, const char* what, bool unordered) {
    std::uint64_t id = 0, index = 0;
    if (!in.Packed(id) || !in.Packed(index)) {
        Reject(from.id, fmt::format("a malformed {}", what));
        return nullptr;
    }
    NetworkObject* object = SpawnedObject(id);
    if (!object) {
        // On the unordered channel an update may overtake its object's spawn or trail its despawn.
        if (!despawned_.count(id) && !unordered)
            Reject(from.id, fmt::format("a {} for the unknown object {}", what, id));
        return nullptr;
    }
    if (index >= object->networked_.size()) {
        Reject(from.id, fmt::format("a {} for component {} of object {}, which has {}", what, index, id,
                                    object->networked_.size()));
        return nullptr;
    }
    return object->networked_[static_cast<std::size_t>(index)];
}

void NetworkController::ValueFrom(Peer& from, Reader& in, std::span<const std::uint8_t> body) {
    NetworkedComponent* component = Target(from, in, "value change");
    if (!component) return;
    std::uint64_t index = 0;
    if (!in.Packed(index) || index >= component->values_.size())
        return Reject(from.id, "a change of a value that does not exist");
    ReplicatedBase& value = *component->values_[static_cast<std::size_t>(index)];
    NetworkObject& object = *component->object_;
    const ClientId sender = from.id;
    if (role_ == Role::Host && (value.Writer() != WrittenBy::Owner || object.owner_ != sender))
        return Reject(sender, fmt::format("a change of a value of {} that it may not write", object.Object().Name()));
    std::span<const std::uint8_t> change;
    in.Take(in.Remaining(), change);
    Reader changeReader(change);
    const bool relay = role_ == Role::Host;
    const bool ok = value.ReadChange(changeReader, [&] {
        if (relay) ToAll(Value, body, Delivery::Reliable, sender);
    });
    if (!ok) Reject(sender, fmt::format("a malformed change of a value of {}", object.Object().Name()));
}

void NetworkController::CallFrom(Peer& from, Reader& in) {
    NetworkedComponent* component = Target(from, in, "remote call");
    if (!component) return;
    std::uint64_t index = 0;
    if (!in.Packed(index) || index >= component->calls_.size()) return Reject(from.id, "a call that does not exist");
    RemoteCallBase& call = *component->calls_[static_cast<std::size_t>(index)];
    const NetworkObject& object = *component->object_;
    if (role_ == Role::Host) {
        if (!call.ToHost()) return Reject(from.id, fmt::format("{}, which only the host may make", call.CallName()));
        if (call.AllowedSender() == Sender::Owner && object.owner_ != from.id) {
            Reject(from.id,
                   fmt::format("{} on {}, which only its owner may make", call.CallName(), object.Object().Name()),
                   LogLevel::Error);
            return;
        }
    } else if (call.ToHost()) {
        return Reject(from.id, fmt::format("{}, which only the host may receive", call.CallName()));
    }
    std::span<const std::uint8_t> payload;
    in.Take(in.Remaining(), payload);
    Reader payloadReader(payload);
    RunCall(*component, call, payloadReader, role_ == Role::Host ? from.id : HostClientId);
}

void NetworkController::UnreliableFrom(Peer& from, Reader& in, std::span<const std::uint8_t> body) {
    NetworkedComponent* component = Target(from, in, "state update", true);
    if (!component) return;
    const ClientId sender = from.id;
    if (role_ == Role::Host && component->object_->owner_ != sender)
        return Reject(sender, fmt::format("a state update of {}, which it does not own", component->Object().Name()));
    std::span<const std::uint8_t> bytes;
    in.Take(in.Remaining(), bytes);
    Reader reader(bytes);
    try {
        component->OnUnreliable(reader, sender);
    } catch (const std::exception& e) {
        Log::Error("[Network] Exception in a state update of {}: {}", component->Object().Name(), e.what());
    }
    if (role_ == Role::Host) ToAll(Unreliable, body, Delivery::Unreliable, sender);
}

void NetworkController::RunCall(NetworkedComponent& component, RemoteCallBase& call, Reader& payload, ClientId sender) {
    const ClientId previous = std::exchange(callSender_, sender);
    try {
        if (!call.Run(payload)) Reject(sender, fmt::format("a malformed payload of {}", call.CallName()));
    } catch (const std::exception& e) {
        Log::Error("[Network] Exception in {} of {}: {}", call.CallName(), component.Object().Name(), e.what());
    }
    callSender_ = previous;
}

void NetworkController::Reject(ClientId from, const std::string& why, LogLevel level) {
    const double now = Now();
    if (rejectWindow_ < 0 || now - rejectWindow_ >= 1.0) {
        if (rejectsSuppressed_ > 0)
            Log::Write(LogLevel::Warning, fmt::format("[Network] {} more dropped messages", rejectsSuppressed_));
        rejectWindow_ = now;
        rejectsInWindow_ = 0;
        rejectsSuppressed_ = 0;
    }
    if (rejectsInWindow_ >= RejectsPerSecond) {
        ++rejectsSuppressed_;
        return;
    }
    ++rejectsInWindow_;
    Log::Write(level, fmt::format("[Network] Dropped a message from {}: {}", Who(from), why));
}

// Outgoing.

void NetworkController::Queue(Peer& to, std::uint8_t type, std::span<const std::uint8_t> body, Delivery delivery) {
    ::Writer frame;
    frame.U8(type);
    frame.Packed(body.size());
    frame.Bytes(body);
    const auto& bytes = frame.Data();
    if (bytes.size() > Transport::MaxMessage) {
        Log::Error("[Network] A message of {} bytes is too large to send", bytes.size());
        return;
    }
    if (delivery == Delivery::Reliable) {
        if (to.reliable.empty() || to.reliable.back().size() + bytes.size() > PacketTarget) to.reliable.emplace_back();
        to.reliable.back().insert(to.reliable.back().end(), bytes.begin(), bytes.end());
    } else {
        if (!to.unreliable.empty() && to.unreliable.size() + bytes.size() > UnreliablePacket) {
            transport_->Send(to.link, Delivery::Unreliable, to.unreliable);
            to.unreliable.clear();
        }
        to.unreliable.insert(to.unreliable.end(), bytes.begin(), bytes.end());
    }
}

void NetworkController::ToAll(std::uint8_t type, std::span<const std::uint8_t> body, Delivery delivery,
                              ClientId except) {
    for (auto& [link, peer] : peers_)
        if (peer.greeted && peer.id != except) Queue(peer, type, body, delivery);
}

void NetworkController::ToHost(std::uint8_t type, std::span<const std::uint8_t> body, Delivery delivery) {
    if (auto server = peers_.find(0); server != peers_.end() && role_ == Role::Client)
        Queue(server->second, type, body, delivery);
}

void NetworkController::AboutObject(NetworkObject& object, std::uint8_t type, const ::Writer& body, ClientId except) {
    if (!object.announced_) {
        std::vector<std::uint8_t> held{type};
        held.insert(held.end(), body.Data().begin(), body.Data().end());
        object.deferred_.push_back(std::move(held));
        return;
    }
    ToAll(type, body.Data(), Delivery::Reliable, except);
}

void NetworkController::WriteSpawn(NetworkObject& object, ::Writer& out) const {
    out.Packed(object.id_);
    out.Packed(object.owner_);
    out.U8(static_cast<std::uint8_t>((object.playerObject_ ? PlayerObject : 0) |
                                     (object.destroyWithScene_ ? DestroyWithScene : 0)));
    if (object.IsSceneObject()) {
        out.U8(1);
        out.Packed(static_cast<std::uint64_t>(object.sceneIndex_));
    } else {
        out.U8(0);
        out.Text(object.templateName_);
    }
    Wire<Vector3>::Write(out, object.Object().Position());
    Wire<Quaternion>::Write(out, object.Object().Rotation());
    out.Packed(object.networked_.size());
    for (NetworkedComponent* component : object.networked_) {
        out.Packed(component->values_.size());
        for (ReplicatedBase* value : component->values_) {
            ::Writer one;
            value->WriteAll(one);
            out.Blob(one.Data());
        }
    }
}

// Objects.

void NetworkController::SpawnOnHost(NetworkObject& object, ClientId owner, bool player, bool destroyWithScene) {
    if (!IsServer()) {
        Log::Error("[Network] {} cannot be spawned: only the host spawns objects", object.Object().Name());
        return;
    }
    if (object.spawned_) {
        Log::Warning("[Network] {} is spawned already", object.Object().Name());
        return;
    }
    if (!object.IsSceneObject()) {
        const std::string& name = object.Object().TemplateName();
        const bool known = std::any_of(networkTemplates.begin(), networkTemplates.end(),
                                       [&](const Template& t) { return t && t.Name() == name; });
        if (name.empty() || !known) {
            Log::Error("[Network] {} cannot be spawned: it was not made from a template registered with the network",
                       object.Object().Name());
            return;
        }
        object.templateName_ = name;
    }
    object.CollectComponents();
    object.id_ = nextObjectId_++;
    object.owner_ = owner;
    object.playerObject_ = player;
    object.destroyWithScene_ = destroyWithScene;
    object.announced_ = false;
    if (!destroyWithScene) Application::Current().KeepAcrossLoads(object.Object());
    spawned_[object.id_] = Ref<NetworkObject>(object);
    spawnOrder_.push_back(object.id_);
    Ref<NetworkObject> alive(object);
    RunSpawnSteps(object);
    if (!alive || !object.spawned_) return;
    ::Writer spawn;
    WriteSpawn(object, spawn);
    ToAll(Spawn, spawn.Data(), Delivery::Reliable);
    object.announced_ = true;
    for (auto& held : std::exchange(object.deferred_, {}))
        ToAll(held[0], std::span<const std::uint8_t>(held).subspan(1), Delivery::Reliable);
}

void NetworkController::DespawnOnHost(NetworkObject& object, bool destroy) {
    if (!IsServer()) {
        Log::Error("[Network] {} cannot be despawned: only the host despawns objects", object.Object().Name());
        return;
    }
    if (!object.spawned_) {
        Log::Warning("[Network] {} is not spawned", object.Object().Name());
        return;
    }
    if (object.announced_) {
        ::Writer w;
        w.Packed(object.id_);
        Wire<bool>::Write(w, destroy);
        ToAll(Despawn, w.Data(), Delivery::Reliable);
    }
    Forget(object.id_);
    RunDespawnSteps(object);
    if (destroy) Destroy(object.Object());
}

void NetworkController::ObjectDestroyed(NetworkObject& object) {
    if (!object.spawned_) return;
    if (IsServer()) {
        DespawnOnHost(object, true);
        return;
    }
    Forget(object.id_);
    RunDespawnSteps(object);
}

void NetworkController::RunSpawnSteps(NetworkObject& object) {
    object.spawned_ = true;
    for (NetworkedComponent* component : std::vector<NetworkedComponent*>(object.networked_)) {
        try {
            component->OnSpawned();
        } catch (const std::exception& e) {
            Log::Error("[Network] Exception in the spawn step of {}: {}", component->Object().Name(), e.what());
        }
    }
}

void NetworkController::RunDespawnSteps(NetworkObject& object) {
    for (NetworkedComponent* component : std::vector<NetworkedComponent*>(object.networked_)) {
        try {
            component->OnDespawned();
        } catch (const std::exception& e) {
            Log::Error("[Network] Exception in the despawn step of {}: {}", component->Object().Name(), e.what());
        }
    }
    object.spawned_ = false;
    object.announced_ = false;
    object.deferred_.clear();
}

void NetworkController::Forget(NetworkObjectId id) {
    spawned_.erase(id);
    std::erase(spawnOrder_, id);
    if (despawned_.insert(id).second) despawnedOrder_.push_back(id);
    while (despawnedOrder_.size() > DespawnedMemory) {
        despawned_.erase(despawnedOrder_.front());
        despawnedOrder_.pop_front();
    }
}

bool NetworkController::MayWrite(const ReplicatedBase& value, const NetworkedComponent& component) const {
    const NetworkObject* object = component.object_;
    if (!object || !object->spawned_ || role_ == Role::None) return true;
    if (value.Writer() == WrittenBy::Host && !IsServer()) {
        Log::Error("[Network] A value of {} was not written: only the host writes it", component.Object().Name());
        return false;
    }
    if (value.Writer() == WrittenBy::Owner && object->owner_ != localId_) {
        Log::Error("[Network] A value of {} was not written: only its owner writes it", component.Object().Name());
        return false;
    }
    return true;
}

void NetworkController::PublishValue(NetworkedComponent& component, std::uint32_t index, const ::Writer& change) {
    NetworkObject* object = component.object_;
    if (role_ == Role::None || !object || !object->spawned_) return;
    if (role_ == Role::Host && !object->announced_) return;  // the spawn message will carry it
    ::Writer w;
    w.Packed(object->id_);
    w.Packed(component.index_);
    w.Packed(index);
    w.Bytes(change.Data());
    if (role_ == Role::Host)
        ToAll(Value, w.Data(), Delivery::Reliable);
    else
        ToHost(Value, w.Data(), Delivery::Reliable);
}

void NetworkController::DispatchCall(NetworkedComponent& component, RemoteCallBase& call, const ::Writer& payload) {
    NetworkObject* object = component.object_;
    if (role_ == Role::None || !object || !object->spawned_) {
        Log::Error("[Network] {} cannot be made: {} is not spawned in a running session", call.CallName(),
                   component.Object().Name());
        return;
    }
    ::Writer w;
    w.Packed(object->id_);
    w.Packed(component.index_);
    w.Packed(call.index_);
    w.Bytes(payload.Data());
    if (call.ToHost()) {
        if (call.AllowedSender() == Sender::Owner && object->owner_ != localId_) {
            Log::Error("[Network] {} refused: only the owner of {} may make it", call.CallName(),
                       component.Object().Name());
            return;
        }
        if (role_ == Role::Host) {
            Reader r(payload.Data());
            RunCall(component, call, r, localId_);
        } else {
            ToHost(Call, w.Data(), Delivery::Reliable);
        }
        return;
    }
    if (role_ != Role::Host) {
        Log::Error("[Network] {} cannot be made: only the host calls every peer", call.CallName());
        return;
    }
    Ref<NetworkedComponent> alive(component);
    AboutObject(*object, Call, w);
    Reader r(payload.Data());
    RunCall(component, call, r, localId_);
}

void NetworkController::PublishUnreliable(NetworkedComponent& component, const ::Writer& bytes) {
    NetworkObject* object = component.object_;
    if (role_ == Role::None || !object || !object->spawned_) return;
    ::Writer w;
    w.Packed(object->id_);
    w.Packed(component.index_);
    w.Bytes(bytes.Data());
    if (role_ == Role::Host) {
        if (object->announced_) ToAll(Unreliable, w.Data(), Delivery::Unreliable);
    } else {
        ToHost(Unreliable, w.Data(), Delivery::Unreliable);
    }
}
