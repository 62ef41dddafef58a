/*
 * Passes spawning, despawning and destruction on to the session's controller and answers ownership
 * questions from the object's own fields. The controller is looked up again at each use, so a
 * session may come or go between calls: without one, spawn and despawn requests only log an error.
 */
#include "engine/net/NetworkObject.h"

#include "engine/base/Log.h"
#include "engine/net/NetworkController.h"
#include "engine/scene/SceneObject.h"

namespace {
NetworkController* Controller() { return NetworkController::Instance().Get(); }
}  // namespace

bool NetworkObject::IsOwner() const {
    NetworkController* c = Controller();
    // The owner id has a default before spawning, so matching it counts only once the object is
    // spawned and the session is listening.
    return spawned_ && c && c->IsListening() && owner_ == c->LocalClientId();
}

bool NetworkObject::IsOwnedByHost() const { return owner_ == NetworkController::HostClientId; }

void NetworkObject::Spawn(bool destroyWithScene) { SpawnOwnedBy(NetworkController::HostClientId, destroyWithScene); }

void NetworkObject::SpawnOwnedBy(ClientId owner, bool destroyWithScene) {
    if (NetworkController* c = Controller())
        c->SpawnOnHost(*this, owner, false, destroyWithScene);
    else
        Log::Error("[Network] {} cannot be spawned: there is no network session", Object().Name());
}

void NetworkObject::SpawnAsPlayerObject(ClientId owner, bool destroyWithScene) {
    if (NetworkController* c = Controller())
        c->SpawnOnHost(*this, owner, true, destroyWithScene);
    else
        Log::Error("[Network] {} cannot be spawned: there is no network session", Object().Name());
}

void NetworkObject::Despawn(bool destroy) {
    if (NetworkController* c = Controller())
        c->DespawnOnHost(*this, destroy);
    else
        Log::Error("[Network] {} cannot be despawned: there is no network session", Object().Name());
}

void NetworkObject::OnDestroy() {
    // Silent without a session, since an object can be destroyed when none is running.
    if (NetworkController* c = Controller()) c->ObjectDestroyed(*this);
}

void NetworkObject::CollectComponents() {
    networked_ = Object().GetComponentsInChildren<NetworkedComponent>(true);
    for (std::size_t i = 0; i < networked_.size(); ++i) {
        // Numbers follow the search order, so the third component found gets 2.
        networked_[i]->index_ = static_cast<std::uint32_t>(i);
        networked_[i]->object_ = this;
    }
}

NetworkObject* NetworkObjectReference::Resolve() const {
    NetworkController* c = Controller();
    // Id 0 stands for no object and is turned away before the lookup.
    return c && id != 0 ? c->SpawnedObject(id) : nullptr;
}
