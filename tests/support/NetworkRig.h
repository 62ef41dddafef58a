#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkController.h"
#include "engine/net/NetworkDevices.h"
#include "support/TestApp.h"

/// Several devices on one in-memory network, stepped together frame by frame: a host and its clients in
/// one test. Device n has the address 10.0.0.n. Set the link's delay, jitter and loss on `network`; a device
/// can be cut off from the others, or killed: cut off for good and never stepped again.
class NetworkRig {
public:
    explicit NetworkRig(std::uint64_t seed = 7) : network(seed) {}
    ~NetworkRig() {
        while (!apps.empty()) apps.pop_back();  // newest first, so the running device unwinds in order
    }
    NetworkRig(const NetworkRig&) = delete;
    NetworkRig& operator=(const NetworkRig&) = delete;

    /// A device whose transports are on this network; its first frame (the first scene's load) has run.
    /// `prepare` runs first, with the device running, to hand it services before its first frame.
    TestApp& Add(std::vector<SceneDefinition> scenes, const std::function<void(TestApp&)>& prepare = {}) {
        apps.push_back(std::make_unique<TestApp>(std::move(scenes), deviceSeedBase + apps.size() + 1));
        TestApp& t = *apps.back();
        FakeClock* clock = &t.clock();
        // A device that joins later starts at the network's time, or what reaches it would wait for its clock;
        // that is the latest clock, as a killed device's stands still.
        for (auto& other : apps)
            if (other->clock().Now() > clock->Now()) clock->Advance(other->clock().Now() - clock->Now());
        auto& devices = NetworkDevices::Of(t.app());
        const auto address = MemoryNetwork::Subnet + static_cast<std::uint32_t>(apps.size());
        devices.makeTransport = [this, clock, address] { return network.MakeTransport(*clock, address); };
        devices.makeDatagramSocket = [this, address] { return network.MakeDatagramSocket(address); };
        devices.listInterfaces = [address] { return MemoryNetwork::Interfaces(address); };
        if (prepare) prepare(t);
        t.Frame();
        return t;
    }

    /// Every device runs `count` frames, in turn within each frame; `skip` stands still (switched off), and
    /// so does a killed device.
    void Frames(int count, double seconds = 1.0 / 60, TestApp* skip = nullptr) {
        for (int i = 0; i < count; ++i)
            for (auto& t : apps)
                if (t.get() != skip && !killed_.count(t.get())) t->Frame(seconds);
    }
    void RunFor(double seconds, TestApp* skip = nullptr) {
        Frames(static_cast<int>(seconds * 60 + 0.5), 1.0 / 60, skip);
    }

    /// The device's address on the network.
    std::uint32_t Address(const TestApp& t) const {
        for (std::size_t i = 0; i < apps.size(); ++i)
            if (apps[i].get() == &t) return MemoryNetwork::Subnet + static_cast<std::uint32_t>(i + 1);
        return 0;
    }
    /// The device starts a client to `host`, the first device unless another is named, at the address that
    /// discovery would have found; whether it started.
    bool Join(TestApp& client, const TestApp* host = nullptr) {
        const std::string address = Endpoint4{Address(host ? *host : *apps.front())}.AddressText();
        Device::Scope scope(client.app());
        auto& net = *NetworkController::Instance();
        net.SetConnection(address, net.Port());
        return net.StartClient();
    }

    /// Its messages stop both ways until it is let back.
    void CutOff(TestApp& t, bool cut = true) { network.CutOff(Address(t), cut); }
    /// It vanishes without a word: nothing more goes to or from it, and it runs no more frames.
    void Kill(TestApp& t) {
        CutOff(t);
        killed_.insert(&t);
    }

    /// Runs `body` with the device's network controller, that device running.
    template <class F>
    static auto Net(TestApp& t, F&& body) {
        Device::Scope scope(t.app());
        return body(*NetworkController::Instance());
    }

    MemoryNetwork network;
    /// Device n draws its random numbers from seed `deviceSeedBase` + n.
    std::uint64_t deviceSeedBase = 0;
    std::vector<std::unique_ptr<TestApp>> apps;

private:
    std::set<const TestApp*> killed_;
};
