/*
 * Runs one network session at a time, as host or as client, on top of a Transport. Receive polls
 * the transport and handles its events, while outgoing messages are framed and gathered per peer
 * until SendQueued hands them over. The host numbers the clients, spawns the scene's objects and
 * orders scene loads; a client has a single peer, the host, under link 0. Role, peers and
 * transport are set together by Begin and cleared together by EndSession, which handlers may cause
 * in the middle of a loop, so the loops check the transport again.
 */
#include "engine/net/NetworkController.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Instance.h"
#include "engine/base/Log.h"
#include "engine/net/NetworkDevices.h"
#include "engine/net/NetworkProtocol.h"

using namespace Protocol;

namespace {

// Depth first, an object before its children. SceneBuilt numbers objects by this order: a root
// with one child and then a second root, each with one networked object, give 0, 1 and 2.
void Collect(SceneObject& object, std::vector<NetworkedObject*>& found) {
    for (NetworkedObject* o : object.GetComponents<NetworkedObject>()) found.push_back(o);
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

NetworkedObject* NetworkController::PlayerObjectOf(ClientId client) const {
    for (auto& [id, ref] : spawned_)
        if (NetworkedObject* o = ref.Get(); o && o->playerObject_ && o->owner_ == client) return o;
    return nullptr;
}

NetworkedObject* NetworkController::SpawnedObject(NetworkedObjectId id) const {
    auto found = spawned_.find(id);
    // Null has two causes: the id is not in the table, or its ref no longer yields an object.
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
    // The first controller enabled takes the slot; while it is held, a later one leaves it alone.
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
        // The caller's slip, not a failure: the running session goes on untouched.
        Log::Warning("[Network] Cannot start the {}: a session is already running", what);
        return false;
    }
    // Kept in a local until it has started, so a failed start leaves the role and the other
    // session fields as they were.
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
    // Raised at the start and at the end of a session, so a number noted in one session no longer
    // matches after it.
    ++epoch_;
    if (role == Role::Host) {
        connected_.push_back(localId_);
        Log::Info("[Network] Hosting on {}:{}", address_, port_);
        OnClientConnected.Raise(localId_);
    } else {
        Peer server;
        server.lastHeard = Now();
        // Link 0 is the client's only link. The peer exists before the connection does, and is
        // marked as linked when the Connected event comes.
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
            // Stop only enters the queues, so SendQueued has to run before the transport is shut
            // down, or the message would never leave.
            ToAll(Stop, {}, Delivery::Reliable);
            SendQueued();
        }
        transport_->Shutdown();
        transport_.reset();
    }
    // All session state is cleared before EndObjects and OnServerStopped run other code, so that
    // code already finds no session.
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
    // Newest first, so objects are despawned in the reverse of the order in which they were
    // spawned. The refs are gathered before the tables are cleared, and the steps run after that,
    // so code they call cannot disturb the loop.
    std::vector<NetworkedObjectId> order(spawnOrder_.rbegin(), spawnOrder_.rend());
    std::vector<Ref<NetworkedObject>> objects;
    for (NetworkedObjectId id : order)
        if (auto found = spawned_.find(id); found != spawned_.end()) objects.push_back(found->second);
    spawned_.clear();
    spawnOrder_.clear();
    despawned_.clear();
    despawnedOrder_.clear();
    for (auto& ref : objects) {
        NetworkedObject* o = ref.Get();
        // The steps of an earlier object may have destroyed or despawned this one.
        if (!o || !o->spawned_) continue;
        RunDespawnSteps(*o);
        // Objects that belong to the scene are despawned but stay in it; the others are destroyed,
        // unless that is already under way.
        if (!o->IsSceneObject() && !o->Object().IsDestroying()) Destroy(o->Object());
    }
}

void NetworkController::LostServer() {
    // The id is read before the session is torn down, and both events are raised after it.
    // OnServerStopped carries false here and true when this peer was the host itself.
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
    // Must be set before the application loads the scene, because SceneBuilt and SceneStarted
    // ignore scenes of any other name.
    networkScene_ = name;
    // Tells two loads of the same scene apart; a client's Loaded reply carries a load number next
    // to the name.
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
    // Handling an event can end the session and reset the transport, so it is checked before each
    // poll.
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
    // RemoveClient and LostServer can change peers_, so the silent links are collected first and
    // each one is looked up again before use.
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
    // The ping keeps an idle link from looking silent at the other end, so PingInterval has to
    // stay below SilenceTimeout. It is queued before the loop that sends, and so leaves in this
    // same call.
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

std::vector<NetworkedObject*> NetworkController::SceneNetworkObjects(Scene& scene) const {
    std::vector<NetworkedObject*> found;
    for (SceneObject* root : scene.Roots()) Collect(*root, found);
    return found;
}

void NetworkController::SceneBuilt(Scene& scene) {
    if (role_ == Role::None || scene.Name() != networkScene_) return;
    const auto objects = SceneNetworkObjects(scene);
    sceneObjects_.clear();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The index stands for the object in spawn messages, so every peer must get the same order
        // from the same scene.
        objects[i]->sceneIndex_ = static_cast<int>(i);
        sceneObjects_.emplace_back(objects[i]);
    }
    if (role_ == Role::Host) {
        // Walks a copy, so a change to sceneObjects_ during a spawn does not upset the loop.
        for (auto& ref : std::vector<Ref<NetworkedObject>>(sceneObjects_))
            if (NetworkedObject* o = ref.Get(); o && !o->spawned_) SpawnOnHost(*o, HostClientId, false, true);
        // Queued after the spawns, so it marks the end of the scene's own objects.
        ToAll(Synced, {}, Delivery::Reliable);
    } else if (holdingFor_ == scene.Name()) {
        holdingFor_.clear();
        ReleaseHeld();
    }
}

void NetworkController::SceneStarted(Scene& scene) {
    if (role_ == Role::None || scene.Name() != networkScene_) return;
    if (role_ == Role::Host) {
        // The host reports its own load directly; a client sends Loaded instead, and only once it
        // is welcomed and no longer holding messages for a scene.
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
                // The client speaks first: Hello carries the magic number and the protocol
                // version, and can only go out now that the link exists.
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
                // For a client the same event has two meanings: after the welcome the host was
                // lost, and before it the attempt to connect failed, which raises
                // OnTransportFailure instead.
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
            // Counts as a sign of life before the packet is looked at, so even a packet that is
            // then rejected resets the silence timer.
            found->second.lastHeard = Now();
            HandlePacket(found->second, event.delivery, event.bytes);
            break;
        }
    }
}

void NetworkController::Reject(ClientId from, const std::string& why, LogLevel level) {
    const double now = Now();
    // A negative start means that no window has begun. The suppressed count is written only when a
    // later rejection opens a new window: with three messages over the limit, the first rejection
    // at least a second after the window's start logs "3 more" and then itself.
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
    // A frame is the type, the packed length of the body and the body. The length lets several
    // frames share one packet.
    frame.U8(type);
    frame.Packed(body.size());
    frame.Bytes(body);
    const auto& bytes = frame.Data();
    if (bytes.size() > Transport::MaxMessage) {
        Log::Error("[Network] A message of {} bytes is too large to send", bytes.size());
        return;
    }
    if (delivery == Delivery::Reliable) {
        // Starts a new packet when this frame would push the last one past PacketTarget. A frame
        // larger than the target still goes out whole, in a packet of its own.
        if (to.reliable.empty() || to.reliable.back().size() + bytes.size() > PacketTarget) to.reliable.emplace_back();
        to.reliable.back().insert(to.reliable.back().end(), bytes.begin(), bytes.end());
    } else {
        // There is only one unreliable buffer, so a full one is sent at once instead of waiting
        // for SendQueued. This needs a live transport.
        if (!to.unreliable.empty() && to.unreliable.size() + bytes.size() > UnreliablePacket) {
            transport_->Send(to.link, Delivery::Unreliable, to.unreliable);
            to.unreliable.clear();
        }
        to.unreliable.insert(to.unreliable.end(), bytes.begin(), bytes.end());
    }
}

void NetworkController::ToAll(std::uint8_t type, std::span<const std::uint8_t> body, Delivery delivery,
                              ClientId except) {
    // Peers that are connected but not yet greeted are left out, so they get no session traffic
    // before the handshake is done.
    for (auto& [link, peer] : peers_)
        if (peer.greeted && peer.id != except) Queue(peer, type, body, delivery);
}

void NetworkController::ToHost(std::uint8_t type, std::span<const std::uint8_t> body, Delivery delivery) {
    // Does nothing on the host or without a session, so callers need not check the role.
    if (auto server = peers_.find(0); server != peers_.end() && role_ == Role::Client)
        Queue(server->second, type, body, delivery);
}

void NetworkController::AboutObject(NetworkedObject& object, std::uint8_t type, const ::Writer& body, ClientId except) {
    // A message about an object that has not been announced is kept with the object, its type as
    // the first byte and the body after it, instead of reaching peers that do not know the object
    // yet.
    if (!object.announced_) {
        std::vector<std::uint8_t> held{type};
        held.insert(held.end(), body.Data().begin(), body.Data().end());
        object.deferred_.push_back(std::move(held));
        return;
    }
    ToAll(type, body.Data(), Delivery::Reliable, except);
}

void NetworkController::WriteSpawn(NetworkedObject& object, ::Writer& out) const {
    out.Packed(object.id_);
    out.Packed(object.owner_);
    out.U8(static_cast<std::uint8_t>((object.playerObject_ ? PlayerObject : 0) |
                                     (object.destroyWithScene_ ? DestroyWithScene : 0)));
    // The leading 1 or 0 tells the reader which follows: the index of an object already in the
    // scene, or the name of the template to build it from.
    if (object.IsSceneObject()) {
        out.U8(1);
        out.Packed(static_cast<std::uint64_t>(object.sceneIndex_));
    } else {
        out.U8(0);
        out.Text(object.templateName_);
    }
    Wire<Vector3>::Write(out, object.Object().Position());
    Wire<Quaternion>::Write(out, object.Object().Rotation());
    // Both lists are preceded by their counts and written in registration order, so a reader has
    // to hold the same components and values in the same order.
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
