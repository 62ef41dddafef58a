#pragma once

#include <functional>
#include <tuple>

#include "engine/net/NetworkedComponent.h"

namespace Detail {
template <class... Args>
bool ReadAll(Reader& in, std::tuple<Args...>& values) {
    return std::apply([&](Args&... v) { return (Wire<Args>::Read(in, v) && ...); }, values) && in.AtEnd();
}
}  // namespace Detail

/// A reliable call from any peer to the host, declared once with who may make it and its payload types:
///
///     CallToHost<Vector3, std::int32_t> fire{this, "FireServerRpc", &Gun::Fired, Sender::Owner};
///
/// Calling it on the host runs the handler at once; elsewhere it is sent, checked on arrival, and run.
template <class... Args>
class CallToHost : public RemoteCallBase {
public:
    template <class B>
    CallToHost(B* component, const char* name, void (B::*handler)(Args...), Sender sender = Sender::Anyone)
        : RemoteCallBase(component, name, true, sender),
          handler_([component, handler](Args... args) { (component->*handler)(args...); }) {}

    void operator()(Args... args) {
        ::Writer payload;
        (Wire<Args>::Write(payload, args), ...);
        Dispatch(payload);
    }

    bool Run(Reader& payload) override {
        std::tuple<Args...> values;
        if (!Detail::ReadAll(payload, values)) return false;
        std::apply(handler_, values);
        return true;
    }

private:
    std::function<void(Args...)> handler_;
};

/// A reliable call from the host to every peer, the host included (which runs it at once). It reaches its
/// component whether or not that is enabled.
template <class... Args>
class CallToAll : public RemoteCallBase {
public:
    template <class B>
    CallToAll(B* component, const char* name, void (B::*handler)(Args...))
        : RemoteCallBase(component, name, false, Sender::Anyone),
          handler_([component, handler](Args... args) { (component->*handler)(args...); }) {}

    void operator()(Args... args) {
        ::Writer payload;
        (Wire<Args>::Write(payload, args), ...);
        Dispatch(payload);
    }

    bool Run(Reader& payload) override {
        std::tuple<Args...> values;
        if (!Detail::ReadAll(payload, values)) return false;
        std::apply(handler_, values);
        return true;
    }

private:
    std::function<void(Args...)> handler_;
};
