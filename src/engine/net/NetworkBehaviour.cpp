/*
 * Connects a behaviour's replicated values and remote calls to the current NetworkController.
 * Values and calls enter themselves in their behaviour's lists when constructed, and later changes
 * and calls are passed to the controller together with that behaviour. The queries look up the
 * controller or the networked object each time they are asked, and give a plain default when there
 * is none.
 */
#include "engine/net/NetworkBehaviour.h"

#include "engine/base/Log.h"
#include "engine/net/NetworkController.h"
#include "engine/scene/SceneObject.h"

ReplicatedBase::ReplicatedBase(NetworkBehaviour* behaviour, WrittenBy writer) : behaviour_(behaviour), writer_(writer) {
    // The position in the behaviour's list, so it follows the order of construction: the first
    // value gets 0, the second 1. Publish names the value by this number.
    index_ = static_cast<std::uint32_t>(behaviour->values_.size());
    behaviour->values_.push_back(this);
}

bool ReplicatedBase::MayWrite() const {
    NetworkController* controller = behaviour_->Controller();
    // Without a controller there is nobody to ask, and writing is allowed.
    return !controller || controller->MayWrite(*this, *behaviour_);
}

void ReplicatedBase::Publish(const ::Writer& change) const {
    if (NetworkController* controller = behaviour_->Controller()) controller->PublishValue(*behaviour_, index_, change);
}

RemoteCallBase::RemoteCallBase(NetworkBehaviour* behaviour, const char* name, bool toHost, Sender sender)
    : behaviour_(behaviour), name_(name), toHost_(toHost), sender_(sender) {
    index_ = static_cast<std::uint32_t>(behaviour->calls_.size());
    behaviour->calls_.push_back(this);
}

void RemoteCallBase::Dispatch(const ::Writer& payload) {
    NetworkController* controller = behaviour_->Controller();
    // Publish quietly does nothing without a controller; a call is reported, because otherwise it
    // would vanish unnoticed.
    if (!controller) {
        Log::Error("[Network] {} cannot be made: there is no network session", name_);
        return;
    }
    controller->DispatchCall(*behaviour_, *this, payload);
}

NetworkController* NetworkBehaviour::Controller() const { return NetworkController::Instance().Get(); }

::NetworkObject* NetworkBehaviour::NetworkObject() const {
    // A set object_ wins; otherwise every query searches the parents anew.
    return object_ ? object_ : Object().GetComponentInParent<::NetworkObject>();
}

bool NetworkBehaviour::IsServer() const {
    NetworkController* c = Controller();
    return c && c->IsServer();
}
bool NetworkBehaviour::IsClient() const {
    NetworkController* c = Controller();
    return c && c->IsClient();
}
bool NetworkBehaviour::IsHost() const {
    NetworkController* c = Controller();
    return c && c->IsHost();
}
bool NetworkBehaviour::IsSpawned() const {
    ::NetworkObject* o = NetworkObject();
    return o && o->IsSpawned();
}
bool NetworkBehaviour::IsOwner() const {
    ::NetworkObject* o = NetworkObject();
    return o && o->IsOwner();
}
bool NetworkBehaviour::IsOwnedByServer() const {
    ::NetworkObject* o = NetworkObject();
    return o && o->IsOwnedByServer();
}
bool NetworkBehaviour::IsLocalPlayer() const {
    ::NetworkObject* o = NetworkObject();
    return o && o->IsLocalPlayer();
}
ClientId NetworkBehaviour::OwnerClientId() const {
    ::NetworkObject* o = NetworkObject();
    // Without a networked object the server is named as owner, although IsOwnedByServer then
    // answers false.
    return o ? o->OwnerClientId() : NetworkController::ServerClientId;
}
NetworkObjectId NetworkBehaviour::ObjectId() const {
    ::NetworkObject* o = NetworkObject();
    return o ? o->Id() : 0;
}
ClientId NetworkBehaviour::CallSender() const {
    NetworkController* c = Controller();
    return c ? c->callSender_ : NetworkController::ServerClientId;
}

void NetworkBehaviour::SendUnreliable(const ::Writer& bytes) {
    if (NetworkController* c = Controller()) c->PublishUnreliable(*this, bytes);
}
