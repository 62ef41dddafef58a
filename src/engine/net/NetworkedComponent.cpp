/*
 * Links replicated values and remote calls to the component that declares them, and the component
 * to its networked object and the session's controller. Values and calls register themselves while
 * the component is being constructed; later writes and calls go through the controller, which
 * decides on permission and routing. State queries fall back to false, 0 or the host's id when
 * there is no controller or networked object.
 */
#include "engine/net/NetworkedComponent.h"

#include "engine/base/Log.h"
#include "engine/net/NetworkController.h"
#include "engine/scene/SceneObject.h"

ReplicatedBase::ReplicatedBase(NetworkedComponent* component, WrittenBy writer)
    : component_(component), writer_(writer) {
    // The index is the number registered so far, so declaration order fixes it: the first value
    // gets 0, the second 1. Reordering members changes what each index means.
    index_ = static_cast<std::uint32_t>(component->values_.size());
    component->values_.push_back(this);
}

bool ReplicatedBase::MayWrite() const {
    NetworkController* controller = component_->Controller();
    // With no session there is nobody to disagree with, so the write is allowed.
    return !controller || controller->MayWrite(*this, *component_);
}

void ReplicatedBase::Publish(const ::Writer& change) const {
    // Without a session the change simply stays local.
    if (NetworkController* controller = component_->Controller()) controller->PublishValue(*component_, index_, change);
}

RemoteCallBase::RemoteCallBase(NetworkedComponent* component, const char* name, bool toHost, Sender sender)
    : component_(component), name_(name), toHost_(toHost), sender_(sender) {
    // Calls are numbered separately from values, so both may hold index 0.
    index_ = static_cast<std::uint32_t>(component->calls_.size());
    component->calls_.push_back(this);
}

void RemoteCallBase::Dispatch(const ::Writer& payload) {
    NetworkController* controller = component_->Controller();
    // Unlike a value write, a call without a session is dropped: its handler does not run even
    // locally.
    if (!controller) {
        Log::Error("[Network] {} cannot be made: there is no network session", name_);
        return;
    }
    controller->DispatchCall(*component_, *this, payload);
}

NetworkController* NetworkedComponent::Controller() const { return NetworkController::Instance().Get(); }

::NetworkedObject* NetworkedComponent::NetworkedObject() const {
    // The cached pointer is set when the object collects its components; until then the search
    // through the parents gives the answer.
    return object_ ? object_ : Object().GetComponentInParent<::NetworkedObject>();
}

bool NetworkedComponent::IsServer() const {
    NetworkController* c = Controller();
    return c && c->IsServer();
}
bool NetworkedComponent::IsClient() const {
    NetworkController* c = Controller();
    return c && c->IsClient();
}
bool NetworkedComponent::IsHost() const {
    NetworkController* c = Controller();
    return c && c->IsHost();
}
bool NetworkedComponent::IsSpawned() const {
    ::NetworkedObject* o = NetworkedObject();
    return o && o->IsSpawned();
}
bool NetworkedComponent::IsOwner() const {
    ::NetworkedObject* o = NetworkedObject();
    return o && o->IsOwner();
}
bool NetworkedComponent::IsOwnedByHost() const {
    ::NetworkedObject* o = NetworkedObject();
    return o && o->IsOwnedByHost();
}
bool NetworkedComponent::IsLocalPlayerObject() const {
    ::NetworkedObject* o = NetworkedObject();
    return o && o->IsLocalPlayerObject();
}
ClientId NetworkedComponent::OwnerId() const {
    ::NetworkedObject* o = NetworkedObject();
    return o ? o->OwnerId() : NetworkController::HostClientId;
}
NetworkedObjectId NetworkedComponent::ObjectId() const {
    ::NetworkedObject* o = NetworkedObject();
    return o ? o->Id() : 0;
}
ClientId NetworkedComponent::CallSender() const {
    NetworkController* c = Controller();
    return c ? c->callSender_ : NetworkController::HostClientId;
}

void NetworkedComponent::SendUnreliable(const ::Writer& bytes) {
    if (NetworkController* c = Controller()) c->PublishUnreliable(*this, bytes);
}
