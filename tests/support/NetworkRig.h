#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkController.h"
#include "engine/net/NetworkDevices.h"
#include "support/TestApp.h"

/// Several devices on one in-memory network, stepped together frame by frame: a host and its clients in
/// one test. Device n has the address 10.0.0.n for discovery. Set the link's delay, jitter and loss on
/// `network`.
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
        // A device that joins later starts at the network's time, or what reaches it would wait for its clock.
        if (apps.size() > 1) clock->Advance(apps.front()->clock().Now() - clock->Now());
        auto& devices = NetworkDevices::Of(t.app());
        devices.makeTransport = [this, clock] { return network.MakeTransport(*clock); };
        const auto address = MemoryNetwork::Subnet + static_cast<std::uint32_t>(apps.size());
        devices.makeDatagramSocket = [this, address] { return network.MakeDatagramSocket(address); };
        devices.listInterfaces = [address] { return MemoryNetwork::Interfaces(address); };
        if (prepare) prepare(t);
        t.Frame();
        return t;
    }

    /// Every device runs `count` frames, in turn within each frame; `skip` stands still (switched off).
    void Frames(int count, double seconds = 1.0 / 60, TestApp* skip = nullptr) {
        for (int i = 0; i < count; ++i)
            for (auto& t : apps)
                if (t.get() != skip) t->Frame(seconds);
    }
    void RunFor(double seconds, TestApp* skip = nullptr) {
        Frames(static_cast<int>(seconds * 60 + 0.5), 1.0 / 60, skip);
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
};
