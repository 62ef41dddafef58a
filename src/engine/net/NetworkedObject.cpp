/*
 * Hands an object's spawn, despawn and destruction to the session's controller, which also looks
 * up spawned objects by id for references. Both spawn variants share one controller call and
 * differ only in the player-object flag.
 */
#include "engine/net/NetworkedObject.h"

#include "engine/base/Log.h"
#include "engine/net/NetworkController.h"
#include "engine/scene/SceneObject.h"

namespace {
NetworkController* Controller() { return NetworkController::Instance().Get(); }
}  // namespace

bool NetworkedObject::IsOwner() const {
    NetworkController* c = Controller();
    // All conditions must hold: a matching id alone proves nothing before spawning or while the
    // session is not listening.
    return spawned_ && c && c->IsListening() && owner_ == c->LocalClientId();
}

// Compares ids alone, so it answers even before spawning or without a session.
bool NetworkedObject::IsOwnedByHost() const { return owner_ == NetworkController::HostClientId; }

void NetworkedObject::Spawn(bool destroyWithScene) { SpawnOwnedBy(NetworkController::HostClientId, destroyWithScene); }

void NetworkedObject::SpawnOwnedBy(ClientId owner, bool destroyWithScene) {
    if (NetworkController* c = Controller())
        c->SpawnOnHost(*this, owner, false, destroyWithScene);
    else
        Log::Error("[Network] {} cannot be spawned: there is no network session", Object().Name());
}

void NetworkedObject::SpawnAsPlayerObject(ClientId owner, bool destroyWithScene) {
    if (NetworkController* c = Controller())
        c->SpawnOnHost(*this, owner, true, destroyWithScene);
    else
        Log::Error("[Network] {} cannot be spawned: there is no network session", Object().Name());
}

void NetworkedObject::Despawn(bool destroy) {
    if (NetworkController* c = Controller())
        c->DespawnOnHost(*this, destroy);
    else
        Log::Error("[Network] {} cannot be despawned: there is no network session", Object().Name());
}

void NetworkedObject::OnDestroy() {
    // Tells the controller so that it can react to an object destroyed without a despawn request.
    if (NetworkController* c = Controller()) c->ObjectDestroyed(*this);
}

void NetworkedObject::CollectComponents() {
    networked_ = Object().GetComponentsInChildren<NetworkedComponent>(true);
    // Sets each component's index and back pointer together; adding or removing a component
    // earlier in the search order shifts the later indices.
    for (std::size_t i = 0; i < networked_.size(); ++i) {
        networked_[i]->index_ = static_cast<std::uint32_t>(i);
        networked_[i]->object_ = this;
    }
}

NetworkedObject* NetworkedObjectRef::Resolve() const {
    NetworkController* c = Controller();
    // A default reference holds id 0, as does one made from an object not yet given an id; both
    // resolve to nullptr.
    return c && id != 0 ? c->SpawnedObject(id) : nullptr;
}
