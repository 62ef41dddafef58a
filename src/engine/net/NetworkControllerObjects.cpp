/*
 * Spawns and despawns objects on the host, runs their components' steps on either side, and sends
 * value changes, calls and unreliable state. An object passes through two flags: spawned_ is set
 * before its spawn steps, and announced_ once the host has sent its spawn message. Between the
 * two, value changes are left for the spawn message and calls are held back, so that clients never
 * hear about an object they do not know. Outgoing bodies start with object id and component index,
 * the order in which the receiving side reads them.
 */
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/net/NetworkController.h"
#include "engine/net/NetworkProtocol.h"

// The network controller's side of networked objects: spawning, despawning, and what their values and
// calls send.

using namespace Protocol;

// Objects.

void NetworkController::SpawnOnHost(NetworkedObject& object, ClientId owner, bool player, bool destroyWithScene) {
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
        // Clients make the object from the template's name, so a name missing from the list is
        // refused before anything is sent. Scene objects skip this, as clients find them by their
        // place in the scene.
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
    // Stays false during the spawn steps, which makes PublishValue send nothing: the values set
    // there go out inside the spawn message written afterwards.
    object.announced_ = false;
    if (!destroyWithScene) Application::Current().KeepAcrossLoads(object.Object());
    spawned_[object.id_] = Ref<NetworkedObject>(object);
    spawnOrder_.push_back(object.id_);
    Ref<NetworkedObject> alive(object);
    RunSpawnSteps(object);
    // A spawn step may have destroyed or despawned the object. No peer has heard of it yet, so
    // nothing needs to be sent.
    if (!alive || !object.spawned_) return;
    ::Writer spawn;
    WriteSpawn(object, spawn);
    ToAll(Spawn, spawn.Data(), Delivery::Reliable);
    object.announced_ = true;
    // Each held message is its type byte followed by the body. They go out behind the spawn, so
    // clients have the object by the time they read them.
    for (auto& held : std::exchange(object.deferred_, {}))
        ToAll(held[0], std::span<const std::uint8_t>(held).subspan(1), Delivery::Reliable);
}

void NetworkController::DespawnOnHost(NetworkedObject& object, bool destroy) {
    if (!IsServer()) {
        Log::Error("[Network] {} cannot be despawned: only the host despawns objects", object.Object().Name());
        return;
    }
    if (!object.spawned_) {
        Log::Warning("[Network] {} is not spawned", object.Object().Name());
        return;
    }
    // An object that ends within its own spawn steps was never announced, and clients would log a
    // despawn of an unknown object.
    if (object.announced_) {
        ::Writer w;
        w.Packed(object.id_);
        Wire<bool>::Write(w, destroy);
        ToAll(Despawn, w.Data(), Delivery::Reliable);
    }
    // The message is written first, and the object stops being spawned before it is destroyed, so
    // that ObjectDestroyed finds nothing left to do.
    Forget(object.id_);
    RunDespawnSteps(object);
    if (destroy) Destroy(object.Object());
}

void NetworkController::ObjectDestroyed(NetworkedObject& object) {
    if (!object.spawned_) return;
    // On the host the clients must be told as well, so the full despawn runs; a client only clears
    // its own records.
    if (IsServer()) {
        DespawnOnHost(object, true);
        return;
    }
    Forget(object.id_);
    RunDespawnSteps(object);
}

void NetworkController::RunSpawnSteps(NetworkedObject& object) {
    // Set before the steps because PublishValue and DispatchCall ignore or refuse objects that are
    // not spawned.
    object.spawned_ = true;
    // Iterates over a copy, so a step may change the object's component list. An exception ends
    // only that component's step.
    for (NetworkedComponent* component : std::vector<NetworkedComponent*>(object.networked_)) {
        try {
            component->OnSpawned();
        } catch (const std::exception& e) {
            Log::Error("[Network] Exception in the spawn step of {}: {}", component->Object().Name(), e.what());
        }
    }
}

void NetworkController::RunDespawnSteps(NetworkedObject& object) {
    for (NetworkedComponent* component : std::vector<NetworkedComponent*>(object.networked_)) {
        try {
            component->OnDespawned();
        } catch (const std::exception& e) {
            Log::Error("[Network] Exception in the despawn step of {}: {}", component->Object().Name(), e.what());
        }
    }
    // Cleared after the steps, so components still count as spawned while they clean up.
    object.spawned_ = false;
    object.announced_ = false;
    object.deferred_.clear();
}

void NetworkController::Forget(NetworkedObjectId id) {
    spawned_.erase(id);
    std::erase(spawnOrder_, id);
    // Remembers the id so that messages still on their way are dropped quietly. The set answers
    // lookups and the deque keeps the age; both hold the same ids, and past the limit the oldest
    // leaves both.
    if (despawned_.insert(id).second) despawnedOrder_.push_back(id);
    while (despawnedOrder_.size() > DespawnedMemory) {
        despawned_.erase(despawnedOrder_.front());
        despawnedOrder_.pop_front();
    }
}

bool NetworkController::MayWrite(const ReplicatedBase& value, const NetworkedComponent& component) const {
    const NetworkedObject* object = component.object_;
    // Outside a session or before the spawn anyone may write, which allows starting values to be
    // set.
    if (!object || !object->spawned_ || role_ == Role::None) return true;
    if (value.Writer() == WrittenBy::Host && !IsServer()) {
        Log::Error("[Network] A value of {} was not written: only the host writes it", component.Object().Name());
        return false;
    }
    // This binds the host too: with localId_ 0 it may not write an owner-written value of an
    // object owned by client 2.
    if (value.Writer() == WrittenBy::Owner && object->owner_ != localId_) {
        Log::Error("[Network] A value of {} was not written: only its owner writes it", component.Object().Name());
        return false;
    }
    return true;
}

void NetworkController::PublishValue(NetworkedComponent& component, std::uint32_t index, const ::Writer& change) {
    NetworkedObject* object = component.object_;
    if (role_ == Role::None || !object || !object->spawned_) return;
    if (role_ == Role::Host && !object->announced_) return;  // the spawn message will carry it
    ::Writer w;
    w.Packed(object->id_);
    w.Packed(component.index_);
    w.Packed(index);
    w.Bytes(change.Data());
    // A client sends to the host only, which checks the writer and relays the change to the
    // others.
    if (role_ == Role::Host)
        ToAll(Value, w.Data(), Delivery::Reliable);
    else
        ToHost(Value, w.Data(), Delivery::Reliable);
}

void NetworkController::DispatchCall(NetworkedComponent& component, RemoteCallBase& call, const ::Writer& payload) {
    NetworkedObject* object = component.object_;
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
        // The same test that CallFrom makes on the host, done here so that a refused call is
        // logged where it was made and costs no message.
        if (call.AllowedSender() == Sender::Owner && object->owner_ != localId_) {
            Log::Error("[Network] {} refused: only the owner of {} may make it", call.CallName(),
                       component.Object().Name());
            return;
        }
        // The host is its own receiver, so the call runs at once without a packet.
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
    // Sent before the local run, so messages that the call itself causes reach the clients after
    // it.
    AboutObject(*object, Call, w);
    Reader r(payload.Data());
    RunCall(component, call, r, localId_);
}

void NetworkController::PublishUnreliable(NetworkedComponent& component, const ::Writer& bytes) {
    NetworkedObject* object = component.object_;
    if (role_ == Role::None || !object || !object->spawned_) return;
    ::Writer w;
    w.Packed(object->id_);
    w.Packed(component.index_);
    w.Bytes(bytes.Data());
    if (role_ == Role::Host) {
        // State for an unannounced object is dropped, not deferred: unlike a call, it is not kept
        // for later.
        if (object->announced_) ToAll(Unreliable, w.Data(), Delivery::Unreliable);
    } else {
        ToHost(Unreliable, w.Data(), Delivery::Unreliable);
    }
}
