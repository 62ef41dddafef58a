/*
 * Keeps the pointer to the running device, which a Scope sets and puts back, and ends a device's
 * extensions in reverse order of making.
 */
#include "engine/base/Device.h"

#include <stdexcept>

namespace {
Device* running = nullptr;
}

Device::Device(std::shared_ptr<Clock> clock, std::shared_ptr<LogSink> log, std::uint64_t seed)
    : clock_(std::move(clock)), log_(std::move(log)), random_(seed) {}

Device::~Device() {
    EndExtensions();
    if (running == this) running = nullptr;
}

void Device::EndExtensions() {
    while (!extensionOrder_.empty()) extensionOrder_.pop_back();
    extensions_.clear();
}

Device& Device::Current() {
    if (!running) throw std::logic_error("no device is running");
    return *running;
}

Device* Device::CurrentOrNull() { return running; }

// Remembers the device that ran before, so scopes nest if they end in reverse order.
Device::Scope::Scope(Device& device) : previous_(running) { running = &device; }

Device::Scope::~Scope() { running = previous_; }
