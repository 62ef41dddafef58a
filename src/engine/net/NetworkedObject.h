#pragma once

#include <string>
#include <vector>

#include "engine/net/NetworkedComponent.h"

/// Makes its object one object of the network session: the host spawns it, every peer then holds a copy
/// with the same id, and one client owns it (the host unless told otherwise). Its components are those on
/// its object and below.
class NetworkedObject : public Component {
public:
    NetworkedObjectId Id() const { return id_; }
    ClientId OwnerId() const { return owner_; }
    bool IsSpawned() const { return spawned_; }
    bool IsOwner() const;
    bool IsOwnedByHost() const;
    bool IsLocalPlayerObject() const { return playerObject_ && IsOwner(); }
    bool DestroyWithScene() const { return destroyWithScene_; }
    /// Placed in a scene rather than made from a template.
    bool IsSceneObject() const { return sceneIndex_ >= 0; }

    /// On the host: spawns the object on every peer, owned by the host.
    void Spawn(bool destroyWithScene = true);
    void SpawnOwnedBy(ClientId owner, bool destroyWithScene = true);
    /// Spawns it as the client's player object, owned by that client.
    void SpawnAsPlayerObject(ClientId owner, bool destroyWithScene = true);
    /// On the host: ends the object on every peer, destroying it when asked.
    void Despawn(bool destroy = true);

protected:
    void OnDestroy() override;

private:
    friend class NetworkController;

    void CollectComponents();

    NetworkedObjectId id_ = 0;
    ClientId owner_ = 0;
    bool spawned_ = false;
    bool announced_ = false;  ///< its spawn message has gone out (host)
    bool playerObject_ = false;
    bool destroyWithScene_ = true;
    int sceneIndex_ = -1;
    std::string templateName_;
    std::vector<NetworkedComponent*> networked_;
    std::vector<std::vector<std::uint8_t>> deferred_;  ///< messages caused before its spawn message went out
};

/// A networked object named by its id, as it travels between peers.
struct NetworkedObjectRef {
    NetworkedObjectId id = 0;

    NetworkedObjectRef() = default;
    NetworkedObjectRef(const NetworkedObject& object) : id(object.Id()) {}
    /// The object on this peer, or nullptr when it is not (or no longer) spawned here.
    NetworkedObject* Resolve() const;
    bool operator==(const NetworkedObjectRef&) const = default;
};

template <>
struct Wire<NetworkedObjectRef> {
    static void Write(Writer& w, const NetworkedObjectRef& v) { w.Packed(v.id); }
    static bool Read(Reader& r, NetworkedObjectRef& v) { return r.Packed(v.id); }
};
