#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetworkController.h"
#include "engine/net/RemoteCall.h"
#include "engine/net/Replicated.h"
#include "support/NetworkRig.h"

/// A networked component with one of everything, journalling what reaches it.
class Probe : public NetworkedComponent {
public:
    Replicated<std::int32_t> health{this, 100};
    Replicated<float> speed{this, 1.0f, WrittenBy::Owner};
    Replicated<std::string> name{this, "", WrittenBy::Owner};
    ReplicatedList<std::int32_t> items{this};
    ReplicatedList<NetworkedObjectRef> refs{this};
    CallToHost<std::int32_t> damage{this, "DamageServerRpc", &Probe::Damage, Sender::Owner};
    CallToHost<> poke{this, "PokeServerRpc", &Probe::Poke};
    CallToAll<Packed<std::uint64_t>, Vector3> shout{this, "ShoutClientRpc", &Probe::Shout};

    std::vector<std::string> journal;
    int healthNotices = 0;
    int spawns = 0;
    std::int32_t healthAtSpawn = 0;

protected:
    void OnSpawned() override {
        ++spawns;
        healthAtSpawn = health;
        journal.push_back("spawn");
        health.OnValueChanged.Add(this, [this](std::int32_t, std::int32_t now) {
            ++healthNotices;
            journal.push_back("health " + std::to_string(now));
        });
    }
    void OnDespawned() override {
        journal.push_back("despawn");
        health.OnValueChanged.RemoveAll(this);
    }

private:
    void Damage(std::int32_t amount) {
        journal.push_back("damage " + std::to_string(amount) + " from " + std::to_string(CallSender()));
        health = health - amount;
    }
    void Poke() { journal.push_back("poke from " + std::to_string(CallSender())); }
    void Shout(Packed<std::uint64_t> sender, Vector3 at) {
        journal.push_back("shout " + std::to_string(sender.value) + " " + std::to_string(static_cast<int>(at.x)));
    }
};

/// Scenes for the network tests: a menu with the kept network controller, and a level with two networked
/// objects of its own.
inline Template ProbeTemplate() {
    static Template probe("Probe", [](SceneObject& root) {
        root.AddComponent<NetworkedObject>();
        root.AddComponent<Probe>();
    });
    return probe;
}

inline std::vector<SceneDefinition> NetScenes() {
    return {{"Menu",
             [](Scene& scene) {
                 auto& manager = scene.AddObject("NetworkManager");
                 manager.AddComponent<NetworkController>().networkTemplates = {ProbeTemplate()};
             }},
            {"Level", [](Scene& scene) {
                 for (const char* name : {"Door", "Lever"}) {
                     auto& o = scene.AddObject(name);
                     o.AddComponent<NetworkedObject>();
                     o.AddComponent<Probe>();
                 }
             }}};
}

/// The shared rig, with the test scenes and the probes' lookups.
class NetRig : public NetworkRig {
public:
    using NetworkRig::NetworkRig;

    /// A device on the test scenes, its network manager kept across loads.
    TestApp& Add(std::vector<SceneDefinition> scenes = NetScenes()) {
        TestApp& t = NetworkRig::Add(std::move(scenes));
        t.In([&] { t->KeepAcrossLoads(*t->FindObject("NetworkManager")); });
        return t;
    }

    /// The probes of one device, by object name.
    static Probe* Find(TestApp& t, const std::string& name) {
        Device::Scope scope(t.app());
        SceneObject* o = t->FindObject(name);
        return o ? o->GetComponent<Probe>() : nullptr;
    }
    /// The probe on a client's player object as this device sees it.
    static Probe* Player(TestApp& t, ClientId client) {
        return Net(t, [&](NetworkController& n) {
            NetworkedObject* o = n.PlayerObjectOf(client);
            return o ? o->GetComponent<Probe>() : nullptr;
        });
    }
    static std::vector<Probe*> Probes(TestApp& t) {
        Device::Scope scope(t.app());
        return t->FindObjectsOfType<Probe>(true);
    }
};
