#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Application.h"

/// Publish and subscribe through authored channel assets, wired in scene data rather than code.
namespace EventChannel {

/// The payload of a channel that carries none.
struct Empty {};

template <class T>
class EventListener;

/// A channel asset: the set of listeners registered with it, outliving the scenes they live in.
template <class T = Empty>
class EventChannelSO {
public:
    /// Adds the listener, once; it takes the place the most recently removed listener left.
    void Register(EventListener<T>* observer) {
        if (Find(observer) != _observers.end()) return;
        const Slot slot{observer, ++registrations_};
        if (!freed_.empty()) {
            _observers[freed_.back()] = slot;
            freed_.pop_back();
        } else {
            _observers.push_back(slot);
        }
    }

    void DeRegister(EventListener<T>* observer) {
        auto found = Find(observer);
        if (found == _observers.end()) return;
        *found = Slot{};
        freed_.push_back(static_cast<std::size_t>(found - _observers.begin()));
    }

    /// Passes the message to every listener registered when the raise began, less those removed
    /// meanwhile (one that is removed and registered again during the raise first hears the next); a
    /// failure in a response ends the walk and reaches the caller.
    void Invoke(T message) {
        const std::vector<Slot> present = _observers;
        for (std::size_t i = 0; i < present.size(); ++i) {
            if (present[i].listener && i < _observers.size() && _observers[i] == present[i])
                present[i].listener->OnEventRaised(message);
        }
    }

    /// Listeners registered now.
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(_observers.begin(), _observers.end(), [](const Slot& s) { return s.listener; }));
    }

private:
    /// A listener and the registration that put it there, so a walk can tell a listener that came back
    /// from one that never left.
    struct Slot {
        EventListener<T>* listener = nullptr;
        std::uint64_t registration = 0;
        bool operator==(const Slot&) const = default;
    };
    auto Find(EventListener<T>* observer) {
        return std::find_if(_observers.begin(), _observers.end(),
                            [observer](const Slot& s) { return s.listener == observer; });
    }

    std::vector<Slot> _observers;     ///< in walking order, with holes where listeners left
    std::vector<std::size_t> freed_;  ///< holes, the most recently made last
    std::uint64_t registrations_ = 0;
};

/// Runs its response list whenever its channel is raised, enabled or not.
template <class T = Empty>
class EventListener : public Component {
public:
    using Response = std::function<void(T)>;

    std::shared_ptr<EventChannelSO<T>> eventChannelSO;
    /// What a raise runs, configured in scene data; may be absent.
    std::optional<std::vector<Response>> responseEvent;

    void OnEventRaised(T message) {
        if (!responseEvent) return;
        for (const Response& response : *responseEvent) response(message);
    }

protected:
    void OnCreate() override {
        if (eventChannelSO) eventChannelSO->Register(this);
    }
    void OnDestroy() override {
        if (eventChannelSO) eventChannelSO->DeRegister(this);
    }
};

using EventChannelSOBool = EventChannelSO<bool>;
using EventChannelSOFloat = EventChannelSO<float>;
using EventChannelSOInt = EventChannelSO<int>;
using EventListenerBool = EventListener<bool>;
using EventListenerFloat = EventListener<float>;
using EventListenerInt = EventListener<int>;

}  // namespace EventChannel
