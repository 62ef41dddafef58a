#pragma once

#include <functional>
#include <memory>

#include "engine/base/Device.h"
#include "engine/net/DatagramSocket.h"
#include "engine/net/Transport.h"

/// The network hardware a device is handed: where its session transports and its datagram sockets come
/// from. A device that is handed nothing uses UDP on the machine's own network.
struct NetworkDevices {
    NetworkDevices();

    std::function<std::unique_ptr<Transport>()> makeTransport;
    std::function<std::unique_ptr<DatagramSocket>()> makeDatagramSocket;
    std::function<std::vector<NetworkInterface>()> listInterfaces;

    static NetworkDevices& Of(Device& device) { return device.Extension<NetworkDevices>(); }
    static NetworkDevices& Current() { return Of(Device::Current()); }
};
