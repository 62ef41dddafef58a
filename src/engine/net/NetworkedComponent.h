#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/Wire.h"
#include "engine/scene/Component.h"

using ClientId = std::uint64_t;
using NetworkedObjectId = std::uint64_t;

class NetworkedObject;
class NetworkController;
class NetworkedComponent;

/// Who may change a replicated value while its object is spawned.
enum class WrittenBy : std::uint8_t { Host, Owner };
/// Who may make a call to the host.
enum class Sender : std::uint8_t { Owner, Anyone };

/// The part of a replicated value or list that the layer moves; the typed ones are in Replicated.h.
class ReplicatedBase {
public:
    ReplicatedBase(NetworkedComponent* component, WrittenBy writer);
    virtual ~ReplicatedBase() = default;
    ReplicatedBase(const ReplicatedBase&) = delete;
    ReplicatedBase& operator=(const ReplicatedBase&) = delete;

    WrittenBy Writer() const { return writer_; }
    /// The whole value, as a spawn message carries it.
    virtual void WriteAll(::Writer& out) const = 0;
    /// Takes the whole value from a spawn message, without a change notice; on failure nothing changes.
    virtual bool ReadAll(Reader& in) = 0;
    /// Takes one change from a peer; once it is applied, and before the notice, `accepted` runs. On
    /// failure nothing changes.
    virtual bool ReadChange(Reader& in, const std::function<void()>& accepted) = 0;

protected:
    /// Whether this peer may write now; logs an error when it may not.
    bool MayWrite() const;
    /// Sends one change (already applied here) to the peers that should hear of it.
    void Publish(const ::Writer& change) const;

private:
    friend class NetworkedComponent;
    friend class NetworkController;
    NetworkedComponent* component_;
    WrittenBy writer_;
    std::uint32_t index_ = 0;
};

/// The part of a remote call that the layer routes; the typed calls are in RemoteCall.h.
class RemoteCallBase {
public:
    RemoteCallBase(NetworkedComponent* component, const char* name, bool toHost, Sender sender);
    virtual ~RemoteCallBase() = default;
    RemoteCallBase(const RemoteCallBase&) = delete;
    RemoteCallBase& operator=(const RemoteCallBase&) = delete;

    const char* CallName() const { return name_; }
    bool ToHost() const { return toHost_; }
    Sender AllowedSender() const { return sender_; }
    /// Reads the whole payload and, when it is sound, runs the handler; false when it is not.
    virtual bool Run(Reader& payload) = 0;

protected:
    /// Sends (or, on the host, runs at once) one call whose payload is in `payload`.
    void Dispatch(const ::Writer& payload);

private:
    friend class NetworkedComponent;
    friend class NetworkController;
    NetworkedComponent* component_;
    const char* name_;
    bool toHost_;
    Sender sender_;
    std::uint32_t index_ = 0;
};

/// A component of a networked object: it declares replicated values and remote calls as members, in an
/// order that identifies them on the wire, and hears when its object is spawned and despawned.
class NetworkedComponent : public Component {
public:
    bool IsServer() const;
    bool IsClient() const;
    bool IsHost() const;
    bool IsOwner() const;
    bool IsOwnedByHost() const;
    bool IsLocalPlayerObject() const;
    bool IsSpawned() const;
    ClientId OwnerId() const;
    NetworkedObjectId ObjectId() const;
    /// The networked object on this object or above it.
    ::NetworkedObject* NetworkedObject() const;
    /// The client whose remote call is being run now (the host's own id for its own calls).
    ClientId CallSender() const;

protected:
    /// On every peer once its object is spawned there; the replicated values already hold the host's.
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
    /// A message on the unreliable channel for this component, from the peer that owns it (or the host).
    /// Returns whether it was sound and its sender's to send; the host passes on only such ones.
    virtual bool OnUnreliable(Reader&, ClientId) { return false; }
    /// Sends bytes on the unreliable channel to this component's copies on the other peers.
    void SendUnreliable(const ::Writer& bytes);

private:
    friend class ReplicatedBase;
    friend class RemoteCallBase;
    friend class NetworkedObject;
    friend class NetworkController;

    NetworkController* Controller() const;

    std::vector<ReplicatedBase*> values_;
    std::vector<RemoteCallBase*> calls_;
    class NetworkedObject* object_ = nullptr;  ///< set while spawned
    std::uint32_t index_ = 0;                  ///< its place among its object's components
};
