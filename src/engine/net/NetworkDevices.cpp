/*
 * Starts a device set with UDP factories and the machine's interfaces.
 */
#include "engine/net/NetworkDevices.h"

#include "engine/net/EnetTransport.h"

NetworkDevices::NetworkDevices()
    : makeTransport(MakeUdpTransport), makeDatagramSocket(MakeUdpSocket), listInterfaces(ListMachineInterfaces) {}
