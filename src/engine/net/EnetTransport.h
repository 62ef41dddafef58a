#pragma once

#include <memory>

#include "engine/net/Transport.h"

/// The game's transport: UDP through ENet, one reliable ordered channel and one unreliable one.
std::unique_ptr<Transport> MakeUdpTransport();
