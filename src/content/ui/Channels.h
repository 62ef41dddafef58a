#pragma once

#include <memory>

#include "core/events/EventChannel.h"
#include "engine/base/Device.h"

namespace Content {

/// The event channel assets that scenes wire their controls through; each device has its own set, and they
/// outlive every scene.
struct Channels {
    /// Raised by a menu's quit control; the game-flow wiring of each menu scene answers it.
    std::shared_ptr<EventChannel::EventChannelSO<>> quitRequested = std::make_shared<EventChannel::EventChannelSO<>>();

    static Channels& Current() { return Device::Current().Extension<Channels>(); }
};

}  // namespace Content
