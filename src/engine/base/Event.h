#pragma once

#include <array>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Tracked.h"

/// A multicast notification. Every handler belongs to an owner and never runs after the owner's life
/// has ended. A raise calls the handlers present at its start, in the order they were added, less those
/// removed meanwhile; an exception from a handler ends the raise and reaches the caller.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a member function of the owner; the same pair added twice runs twice, as in a callback list.
    template <class Owner>
    void Add(Owner* owner, void (Owner::*method)(Args...)) {
        Insert(owner, KeyOf(method), [owner, method](Args... args) { (owner->*method)(args...); });
    }

    /// Adds a free handler; `key` lets a later Remove name it.
    void Add(const Tracked* owner, Handler handler, const void* key = nullptr) {
        Key k{};
        std::memcpy(k.data(), &key, sizeof key);
        Insert(owner, k, std::move(handler));
    }

    /// Removes the most recently added match, as removing one delegate from a callback list does.
    template <class Owner>
    void Remove(Owner* owner, void (Owner::*method)(Args...)) {
        RemoveLast(owner, KeyOf(method));
    }
    void Remove(const Tracked* owner, const void* key) {
        Key k{};
        std::memcpy(k.data(), &key, sizeof key);
        RemoveLast(owner, k);
    }

    /// Removes every handler of the owner.
    void RemoveAll(const Tracked* owner) {
        for (auto& entry : entries_)
            if (entry.owner == owner) entry.removed = true;
        Compact();
    }

    void Clear() {
        for (auto& entry : entries_) entry.removed = true;
        Compact();
    }

    void Raise(Args... args) {
        RaiseEach([](const std::exception&) { throw; }, args...);
    }

    /// As Raise, but an exception ends only the handler that threw: `failed` hears of it and the rest still run.
    template <class OnFailure>
    void RaiseEach(OnFailure&& failed, Args... args) {
        const std::size_t count = entries_.size();
        ++raising_;
        struct Done {
            Event* event;
            ~Done() {
                if (--event->raising_ == 0) event->Compact();
            }
        } done{this};
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].removed || !entries_[i].life->target) continue;
            Handler handler = entries_[i].handler;
            try {
                handler(args...);
            } catch (const std::exception& e) {
                failed(e);
            }
        }
    }

    /// Handlers whose owners still live.
    int Count() const {
        int n = 0;
        for (const auto& entry : entries_)
            if (!entry.removed && entry.life->target) ++n;
        return n;
    }

private:
    using Key = std::array<unsigned char, 16>;

    struct Entry {
        const Tracked* owner;
        std::shared_ptr<LifeAnchor> life;
        Key key;
        Handler handler;
        bool removed = false;
    };

    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &method, sizeof method);
        return key;
    }

    void Insert(const Tracked* owner, const Key& key, Handler handler) {
        entries_.push_back(Entry{owner, owner->Anchor(), key, std::move(handler)});
    }

    void RemoveLast(const Tracked* owner, const Key& key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (!it->removed && it->owner == owner && it->key == key) {
                it->removed = true;
                break;
            }
        }
        Compact();
    }

    void Compact() {
        if (raising_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed || !e.life->target; });
    }

    std::vector<Entry> entries_;
    int raising_ = 0;
};
