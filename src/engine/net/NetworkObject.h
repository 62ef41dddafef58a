#pragma once

#include <string>
#include <vector>

#include "engine/net/NetworkBehaviour.h"

/// Makes its object one object of the network session: the host spawns it, every peer then holds a copy
/// with the same id, and one client owns it (the host unless told otherwise). Its behaviours are those on
/// its object and below.
class NetworkObject : public Component {
public:
    NetworkObjectId Id() const { return id_; }
    ClientId OwnerClientId() const { return owner_; }
    bool IsSpawned() const { return spawned_; }
    bool IsOwner() const;
    bool IsOwnedByServer() const;
    bool IsPlayerObject() const { return playerObject_; }
    bool IsLocalPlayer() const { return playerObject_ && IsOwner(); }
    bool DestroyWithScene() const { return destroyWithScene_; }
    /// Placed in a scene rather than made from a template.
    bool IsSceneObject() const { return sceneIndex_ >= 0; }

    /// On the host: spawns the object on every peer, owned by the host.
    void Spawn(bool destroyWithScene = true);
    void SpawnWithOwnership(ClientId owner, bool destroyWithScene = true);
    /// Spawns it as the client's player object, owned by that client.
    void SpawnAsPlayerObject(ClientId owner, bool destroyWithScene = true);
    /// On the host: ends the object on every peer, destroying it when asked.
    void Despawn(bool destroy = true);

    const std::vector<NetworkBehaviour*>& Behaviours() const { return behaviours_; }

protected:
    void OnDestroy() override;

private:
    friend class NetworkController;

    void CollectBehaviours();

    NetworkObjectId id_ = 0;
    ClientId owner_ = 0;
    bool spawned_ = false;
    bool announced_ = false;  ///< its spawn message has gone out (host)
    bool playerObject_ = false;
    bool destroyWithScene_ = true;
    int sceneIndex_ = -1;
    std::string templateName_;
    std::vector<NetworkBehaviour*> behaviours_;
    std::vector<std::vector<std::uint8_t>> deferred_;  ///< messages caused before its spawn message went out
};
