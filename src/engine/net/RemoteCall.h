#pragma once

#include <functional>
#include <tuple>

#include "engine/net/NetworkedComponent.h"

namespace Detail {

template <class... Args>
bool ReadAll(Reader& in, std::tuple<Args...>& values) {
    return std::apply([&](Args&... v) { return (Wire<Args>::Read(in, v) && ...); }, values) && in.AtEnd();
}

/// What both directions of call share: the payload's layout, derived from its types, and the handler.
template <class... Args>
class TypedCall : public RemoteCallBase {
public:
    template <class B>
    TypedCall(B* component, const char* name, void (B::*handler)(Args...), bool toHost, Sender sender)
        : RemoteCallBase(component, name, toHost, sender),
          handler_([component, handler](Args... args) { (component->*handler)(args...); }) {}

    void operator()(Args... args) {
        ::Writer payload;
        (Wire<Args>::Write(payload, args), ...);
        Dispatch(payload);
    }

    bool Run(Reader& payload) override {
        std::tuple<Args...> values;
        if (!ReadAll(payload, values)) return false;
        std::apply(handler_, values);
        return true;
    }

private:
    std::function<void(Args...)> handler_;
};

}  // namespace Detail

/// A reliable call from any peer to the host, declared once with who may make it and its payload types:
///
///     CallToHost<Vector3, std::int32_t> fire{this, "FireServerRpc", &Gun::Fired, Sender::Owner};
///
/// Calling it on the host runs the handler at once; elsewhere it is sent, checked on arrival, and run.
template <class... Args>
class CallToHost : public Detail::TypedCall<Args...> {
public:
    template <class B>
    CallToHost(B* component, const char* name, void (B::*handler)(Args...), Sender sender = Sender::Anyone)
        : Detail::TypedCall<Args...>(component, name, handler, true, sender) {}
};

/// A reliable call from the host to every peer, the host included (which runs it at once). It reaches its
/// component whether or not that is enabled.
template <class... Args>
class CallToAll : public Detail::TypedCall<Args...> {
public:
    template <class B>
    CallToAll(B* component, const char* name, void (B::*handler)(Args...))
        : Detail::TypedCall<Args...>(component, name, handler, false, Sender::Anyone) {}
};
