/*
 * Takes packets from a peer apart into messages and turns them into changes of the session, of
 * networked objects and of their values, on the host and on clients alike. HandlePacket checks the
 * framing and the channel, Guarded contains exceptions, and HandleMessage picks a handler by role
 * and type. A client that waits for a scene stores reliable messages in held_, and ReleaseHeld
 * replays them in arrival order through the same handlers. A handler may erase the very peer it
 * was given; epoch_ moves on when that happens, and both loops compare it after each message and
 * stop.
 */
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/net/NetworkController.h"
#include "engine/net/NetworkProtocol.h"

// What the network controller does with each message from a peer. Every byte is untrusted: a message that
// does not fit is dropped with a line in the log (limited in rate), and changes nothing.

using namespace Protocol;

// Reads a packet as a run of frames, each a type byte, a packed length and that many body bytes.
// The sender's id and the epoch are copied first, because `from` may refer to an erased peer once
// a message has been handled. A broken frame ends the packet, since the start of the next one can
// no longer be found.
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
        // The length is a 64-bit number chosen by the sender, so it is capped before the cast,
        // which could otherwise cut it down to a small, plausible size. The cap is one above the
        // largest packet, so a capped length cannot fit, and the size comparison catches any
        // difference that is left.
        if (!in.U8(type) || !in.Packed(length) ||
            !in.Take(static_cast<std::size_t>(std::min<std::uint64_t>(length, Transport::MaxMessage + 1)), body) ||
            body.size() != length) {
            Reject(sender, "a message longer than its packet");
            return;
        }
        const bool unreliableKind = type == Ping || type == Unreliable;
        // Ping and Unreliable belong to the unreliable channel and every other type to the
        // reliable one. The frame has been consumed by now, so a misplaced message is skipped and
        // the rest of the packet is still read.
        if (unreliableKind != (delivery == Delivery::Unreliable)) {
            Reject(sender, fmt::format("a message of type {} on the wrong channel", type));
            continue;
        }
        // While the scene is being built, the objects that later messages name do not exist yet.
        // Reliable messages are copied, since the body only points into the packet; unreliable
        // ones are dropped and not replayed.
        if (role_ == Role::Client && !holdingFor_.empty()) {
            if (delivery == Delivery::Reliable)
                held_.emplace_back(type, std::vector<std::uint8_t>(body.begin(), body.end()));
            continue;
        }
        Guarded(from, type, body);
        if (epoch != epoch_) return;
    }
}

// Replays what HandlePacket held back, oldest first. The condition is tested anew each round
// because a replayed Load sets holdingFor_ again: with Load, Spawn, Synced in the queue, the last
// two stay there until the next scene is ready.
void NetworkController::ReleaseHeld() {
    const std::uint64_t epoch = epoch_;
    while (!held_.empty() && holdingFor_.empty() && role_ == Role::Client) {
        // The message is moved into locals and taken off the queue before it is handled, so the
        // handler may change or clear held_ without touching the bytes being read.
        auto [type, body] = std::move(held_.front());
        held_.pop_front();
        auto server = peers_.find(0);
        if (server == peers_.end()) return;
        Guarded(server->second, type, body);
        if (epoch != epoch_) return;
    }
}

// Anything a handler changed before it threw stays changed; only the rest of that one message is
// lost, and the caller goes on with the next.
void NetworkController::Guarded(Peer& from, std::uint8_t type, std::span<const std::uint8_t> body) {
    try {
        HandleMessage(from, type, body);
    } catch (const std::exception& e) {
        Log::Error("[Network] Exception while handling a message of type {}: {}", type, e.what());
    }
}

// The host's messages and the client's are told apart by role first, because Value, Call and
// Unreliable are legal in both directions but are checked differently. Handlers that relay also
// get the whole body, so that they can pass on the same bytes they received.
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
                // If load 3 was asked for while a peer was still finishing load 2, its notice
                // carries 2 and is ignored without a log line, as the peer did nothing wrong. The
                // number also separates two loads of the same scene, which the name alone could
                // not.
                if (number != loadNumber_ || name != networkScene_) return;  // an earlier load, overtaken
                if (from.loaded == number) return Reject(from.id, "a second notice of the same load");
                // Recorded before the event is raised, so each peer counts at most once for a load
                // number.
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

    // On a lossy link the host's poses can overtake its welcome, which the reliable stream is still resending:
    // of no use yet, and no offence.
    if (!welcomed_ && type == Unreliable) return;
    if (!welcomed_ && type != Welcome && type != Refuse && type != Ping) {
        Reject(from.id, "a message before the welcome");
        return;
    }
    switch (type) {
        case Welcome: return Welcomed(in);
        case Refuse: {
            std::string why;
            // The result is not checked because the text only serves the log: a refusal with an
            // unreadable reason still ends the attempt.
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
            // Erasing first keeps each id in the list once even if Joined is repeated. Only the
            // list changes here; no event is raised for other clients.
            std::erase(connected_, id);
            if (type == Joined) connected_.push_back(id);
            return;
        }
        case Load: {
            std::string name;
            std::uint64_t number = 0;
            if (!in.Text(name) || !in.Packed(number) || !in.AtEnd()) return Reject(from.id, "a malformed scene load");
            // Checked before holdingFor_ is set: waiting for a scene that cannot be loaded would
            // leave every later reliable message in the queue.
            if (Application::Current().BuildIndexOf(name) < 0)
                return Reject(from.id, fmt::format("a load of the unknown scene '{}'", name));
            networkScene_ = name;
            loadNumber_ = number;
            // Set before the load begins, so that messages behind this one, even in the same
            // packet, are already held back.
            holdingFor_ = name;
            Application::Current().LoadScene(name);
            return;
        }
        case Spawn: return SpawnFromHost(in);
        case Despawn: return DespawnFromHost(in);
        case Value: return ValueFrom(from, in, body);
        case Call: return CallFrom(from, in);
        case Unreliable: return UnreliableFrom(from, in, body);
        // Relies on the reliable stream's order: the spawns of the scene's objects come first and
        // set spawned_, so whatever is still unmarked now was not announced by the host. An
        // earlier Synced would destroy objects whose spawn was yet to come.
        case Synced:
            // The scene's own objects that the host no longer has end here too.
            for (auto& ref : sceneObjects_)
                if (NetworkedObject* o = ref.Get(); o && !o->spawned_ && !o->Object().IsDestroying())
                    Destroy(o->Object());
            return;
        case Stop: Log::Info("[Network] The host ended the session"); return LostServer();
        case Ping: return;
        default: return Reject(from.id, fmt::format("a message of unknown type {}", type));
    }
}

// Admits a client and queues its whole starting state. The order matters: the welcome must come
// first because the client rejects nearly everything before it, then the scene to load, then the
// spawns that refer to it, then Synced.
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
        // Sends the refusal now, because the peer and the packets waiting in it are erased a few
        // lines below.
        SendQueued();
        // The link is copied since `peer` lives inside peers_ and is gone after the erase. Moving
        // the epoch tells HandlePacket to stop using it.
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
    // Added before the welcome is written, so the newcomer finds itself in the list. If clients 0
    // and 1 are listed and 2 arrives, client 1 gets Joined 2, while client 2 gets a welcome
    // listing 0, 1 and 2.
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
    for (NetworkedObjectId id : spawnOrder_) {
        NetworkedObject* o = SpawnedObject(id);
        // An object not yet announced is still in its spawn steps, and SpawnOnHost sends its spawn
        // to every peer afterwards. Sending it here too would make the client reject the later one
        // as a second spawn.
        if (!o || !o->announced_ || (loading && o->destroyWithScene_)) continue;
        ::Writer spawn;
        WriteSpawn(*o, spawn);
        Queue(peer, Spawn, spawn.Data(), Delivery::Reliable);
    }
    // During a load Synced must wait: the new scene's objects have not been queued, and the client
    // would destroy its own copies of them.
    if (!loading && !networkScene_.empty()) Queue(peer, Synced, {}, Delivery::Reliable);
    Log::Info("[Network] Client {} connected", peer.id);
    // Raised last, so that anything a listener sends to the new client is queued behind its
    // welcome, scene and spawns.
    OnClientConnected.Raise(peer.id);
}

// Writes the version, the client's own id, the number of clients and their ids, in the order in
// which Welcomed reads them.
void NetworkController::SendWelcome(Peer& peer) {
    ::Writer w;
    w.U16(ProtocolVersion);
    w.Packed(peer.id);
    w.Packed(connected_.size());
    for (ClientId id : connected_) w.Packed(id);
    Queue(peer, Welcome, w.Data(), Delivery::Reliable);
}

// Reads the complete message into locals before it touches the session, so a malformed welcome
// leaves the client unwelcomed with its old id and list. The count is bounded before the loop,
// which limits how much a false count can make it store.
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
    // The flag, the id and the list are all set before the event, so listeners already see a
    // connected client.
    welcomed_ = true;
    localId_ = id;
    connected_ = std::move(clients);
    Log::Info("[Network] Connected as client {}", localId_);
    OnClientConnected.Raise(localId_);
}

// Copies what it needs out of `peer` first, as the erase destroys it; callers must not use their
// reference afterwards. A peer that never greeted was not announced to anyone, so it goes without
// a Left message or an event.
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

// Works in stages: parse the whole message, find or make the object, take the values, and only
// then register it. Nothing in the session changes until parsing has succeeded, and a failure
// after that is undone before returning.
void NetworkController::SpawnFromHost(Reader& in) {
    std::uint64_t id = 0, owner = 0, sceneIndex = 0, componentCount = 0;
    std::uint8_t flags = 0, kind = 0;
    std::string templateName;
    Vector3 position{};
    Quaternion rotation{};
    // Kind 0 names a template to instantiate and kind 1 an object already in the loaded scene.
    // Flags may use only their two lowest bits.
    if (!in.Packed(id) || !in.Packed(owner) || !in.U8(flags) || !in.U8(kind) || flags > 3 || kind > 1)
        return Reject(HostClientId, "a malformed spawn");
    if (kind == 0 ? !in.Text(templateName) : !in.Packed(sceneIndex)) return Reject(HostClientId, "a malformed spawn");
    // Each component and each value takes at least a byte: counts beyond the bytes that remain are refused
    // before anything is made for them.
    if (!Wire<Vector3>::Read(in, position) || !Wire<Quaternion>::Read(in, rotation) || !in.Packed(componentCount) ||
        componentCount > 1024 || componentCount > in.Remaining())
        return Reject(HostClientId, "a malformed spawn");
    // The inner entries are views into the message, not copies, so they are valid only during this
    // call. With 10 bytes left, a claim of 500 components has already been refused before this
    // allocation.
    std::vector<std::vector<std::span<const std::uint8_t>>> values(static_cast<std::size_t>(componentCount));
    for (auto& component : values) {
        std::uint64_t count = 0;
        if (!in.Packed(count) || count > 1024 || count > in.Remaining())
            return Reject(HostClientId, "a malformed spawn");
        component.resize(static_cast<std::size_t>(count));
        for (auto& value : component)
            if (!in.Blob(value)) return Reject(HostClientId, "a malformed spawn");
    }
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    // Small drift from a unit rotation is accepted and divided out later: (0, 0, 0, 1.1) has
    // length 1.1 and becomes (0, 0, 0, 1). An all-zero rotation has length 0 and is refused, which
    // keeps it out of that division. Id 0 is refused because the host numbers objects from 1.
    if (!in.AtEnd() || id == 0 || length < 0.5f || length > 2.0f) return Reject(HostClientId, "a malformed spawn");
    if (spawned_.count(id)) return Reject(HostClientId, fmt::format("a second spawn of object {}", id));

    NetworkedObject* object = nullptr;
    bool made = false;
    if (kind == 0) {
        auto source = std::find_if(networkTemplates.begin(), networkTemplates.end(),
                                   [&](const Template& t) { return t && t.Name() == templateName; });
        if (source == networkTemplates.end())
            return Reject(HostClientId, fmt::format("a spawn of the unknown template '{}'", templateName));
        SceneObject& root = Application::Current().Instantiate(*source, position, rotation / length);
        object = root.GetComponent<NetworkedObject>();
        made = true;
        if (!object) {
            Destroy(root);
            return Reject(HostClientId, fmt::format("a spawn of '{}', which has no network object", templateName));
        }
    } else {
        // The index counts through sceneObjects_, so it means the same object only if both peers
        // list the scene's objects in the same order. An entry that was destroyed or is already
        // spawned is refused.
        if (sceneIndex >= sceneObjects_.size() || !sceneObjects_[sceneIndex] || sceneObjects_[sceneIndex]->spawned_)
            return Reject(HostClientId, fmt::format("a spawn of the unknown scene object {}", sceneIndex));
        object = sceneObjects_[sceneIndex].Get();
    }

    // The values are taken one by one; should a later one not fit, those taken already are put back.
    object->CollectComponents();
    std::vector<std::pair<ReplicatedBase*, ::Writer>> before;
    // Components and values are matched purely by position, so both peers must have the same
    // number of each.
    bool fits = object->networked_.size() == values.size();
    for (std::size_t b = 0; fits && b < values.size(); ++b) {
        NetworkedComponent& component = *object->networked_[b];
        fits = component.values_.size() == values[b].size();
        for (std::size_t v = 0; fits && v < values[b].size(); ++v) {
            ReplicatedBase& replicated = *component.values_[v];
            // The old state is saved before the new one is read, so a value that fails halfway is
            // also among those put back.
            before.emplace_back(&replicated, ::Writer());
            replicated.WriteAll(before.back().second);
            Reader value(values[b][v]);
            fits = replicated.ReadAll(value);
        }
    }
    if (!fits) {
        if (made) {
            Destroy(object->Object());
        } else {
            // A scene object outlives the failed spawn and must keep its former values; an object
            // made for this message was simply destroyed above.
            for (auto& [replicated, bytes] : before) {
                Reader old(bytes.Data());
                replicated->ReadAll(old);
            }
        }
        return Reject(HostClientId, fmt::format("a spawn of object {} whose values do not fit it", id));
    }
    // An instantiated object was created at this pose already; a scene object still stands where
    // the scene put it.
    if (!made) object->Object().SetPositionAndRotation(position, rotation / length);
    object->id_ = id;
    object->owner_ = owner;
    object->playerObject_ = (flags & PlayerObject) != 0;
    object->destroyWithScene_ = (flags & DestroyWithScene) != 0;
    object->announced_ = true;
    if (!object->destroyWithScene_) Application::Current().KeepAcrossLoads(object->Object());
    spawned_[id] = Ref<NetworkedObject>(object);
    spawnOrder_.push_back(id);
    // Runs last, so that a spawn step finds the object registered with its id, owner and values in
    // place.
    RunSpawnSteps(*object);
}

void NetworkController::DespawnFromHost(Reader& in) {
    std::uint64_t id = 0;
    bool destroy = false;
    if (!in.Packed(id) || !Wire<bool>::Read(in, destroy) || !in.AtEnd())
        return Reject(HostClientId, "a malformed despawn");
    NetworkedObject* object = SpawnedObject(id);
    if (!object) {
        // An object that ended locally first is remembered in despawned_, and the host's despawn
        // for it is then expected and not logged.
        if (!despawned_.count(id)) Reject(HostClientId, fmt::format("a despawn of the unknown object {}", id));
        return;
    }
    // The order here means that spawned_ is false when the object is destroyed, so ObjectDestroyed
    // returns at once instead of running the despawn steps again.
    Forget(id);
    RunDespawnSteps(*object);
    if (destroy) Destroy(object->Object());
}

// Leaves the reader just behind the two numbers, where the caller reads on. A null result has been
// logged where that is due, so callers simply return.
NetworkedComponent* NetworkController::Target(Peer& from, Reader& in, const char* what, bool unordered) {
    std::uint64_t id = 0, index = 0;
    if (!in.Packed(id) || !in.Packed(index)) {
        Reject(from.id, fmt::format("a malformed {}", what));
        return nullptr;
    }
    NetworkedObject* object = SpawnedObject(id);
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
    NetworkedObject& object = *component->object_;
    const ClientId sender = from.id;
    // The host accepts a change only for an owner-written value and only from that owner. If
    // client 2 owns the object, a change from client 3 is refused, and so is one from client 2 to
    // a host-written value.
    if (role_ == Role::Host && (value.Writer() != WrittenBy::Owner || object.owner_ != sender))
        return Reject(sender, fmt::format("a change of a value of {} that it may not write", object.Object().Name()));
    // The host leaves the sender out when it relays, so a client should not get changes to values
    // it writes itself; taking one could overwrite a newer local value.
    if (role_ == Role::Client && value.Writer() == WrittenBy::Owner && object.owner_ == localId_)
        return Reject(sender,
                      fmt::format("a change of a value of {} that only this peer writes", object.Object().Name()));
    std::span<const std::uint8_t> change;
    in.Take(in.Remaining(), change);
    Reader changeReader(change);
    const bool relay = role_ == Role::Host;
    // On the host the untouched body goes to the other peers through this callback, so they read
    // the same object, component and value indices.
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
    const NetworkedObject& object = *component->object_;
    // A call has one direction. The host takes only calls meant for it, checking the owner where
    // the call demands one, and a client takes only those that are not.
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
    // Clients receive calls from the host alone, so there the sender is the host's id.
    RunCall(*component, call, payloadReader, role_ == Role::Host ? from.id : HostClientId);
}

void NetworkController::UnreliableFrom(Peer& from, Reader& in, std::span<const std::uint8_t> body) {
    NetworkedComponent* component = Target(from, in, "state update", true);
    if (!component) return;
    const ClientId sender = from.id;
    // Unreliable state comes from the owner alone; the host neither applies nor relays it for
    // anyone else.
    if (role_ == Role::Host && component->object_->owner_ != sender)
        return Reject(sender, fmt::format("a state update of {}, which it does not own", component->Object().Name()));
    std::span<const std::uint8_t> bytes;
    in.Take(in.Remaining(), bytes);
    Reader reader(bytes);
    bool taken = false;
    // Caught here rather than in Guarded so that the log can name the object. The update is not
    // relayed after an exception.
    try {
        taken = component->OnUnreliable(reader, sender);
    } catch (const std::exception& e) {
        Log::Error("[Network] Exception in a state update of {}: {}", component->Object().Name(), e.what());
        return;
    }
    if (!taken)
        return Reject(sender, fmt::format("a malformed or unwanted state update of {}", component->Object().Name()));
    // Relayed only once the component has accepted it, so a malformed update stops at the host.
    if (role_ == Role::Host) ToAll(Unreliable, body, Delivery::Unreliable, sender);
}

// Makes the sender available in callSender_ while the call runs. Calls can nest: if a call from
// client 2 makes the host call every peer, the field goes from 2 to the host's id and must return
// to 2 for the rest of the outer call.
void NetworkController::RunCall(NetworkedComponent& component, RemoteCallBase& call, Reader& payload, ClientId sender) {
    const ClientId previous = std::exchange(callSender_, sender);
    try {
        if (!call.Run(payload)) Reject(sender, fmt::format("a malformed payload of {}", call.CallName()));
    } catch (const std::exception& e) {
        Log::Error("[Network] Exception in {} of {}: {}", call.CallName(), component.Object().Name(), e.what());
    }
    callSender_ = previous;
}
