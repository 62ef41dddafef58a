#pragma once

#include "engine/base/Device.h"
#include "engine/base/Ref.h"

/// The running device's slot behind a service class's static `Instance`.
template <class T>
Ref<T>& InstanceSlot() {
    struct Slot {
        Ref<T> ref;
    };
    return Device::Current().Extension<Slot>().ref;
}
