#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Clock.h"
#include "engine/net/Transport.h"

/// How the in-memory network treats every message sent from now on.
struct LinkConditions {
    double delay = 0;   ///< seconds one way
    double jitter = 0;  ///< up to this many seconds more, drawn per message
    double loss = 0;    ///< chance that one sending is lost; the reliable stream resends, late but in order
};

/// A network inside one process, for several devices in one test. Messages arrive after the set delay as
/// the receiving device's clock sees it, so fake clocks step it; the same seed gives the same losses. A
/// transport that is destroyed without a shutdown simply falls silent, like a device that was switched off.
class MemoryNetwork {
public:
    explicit MemoryNetwork(std::uint64_t seed = 1);
    ~MemoryNetwork();
    MemoryNetwork(const MemoryNetwork&) = delete;
    MemoryNetwork& operator=(const MemoryNetwork&) = delete;

    void SetConditions(LinkConditions conditions);
    /// A transport for one device, which reads the time from `clock`.
    std::unique_ptr<Transport> MakeTransport(const Clock& clock);

    struct State;

private:
    std::shared_ptr<State> state_;
};
