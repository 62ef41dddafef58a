#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

/// Keeps released items for reuse instead of making new ones. T is typically a pointer or a Ref. The pool
/// destroys only what it keeps, and only in Clear or when a release finds it full; items still handed out
/// are the taker's.
template <class T>
class ObjectPool {
public:
    using Create = std::function<T()>;
    using Action = std::function<void(const T&)>;

    /// `onGet`, `onRelease` and `onDestroy` may be empty. `defaultCapacity` is the room reserved for kept
    /// items; at most `maxSize` are kept.
    ObjectPool(Create create, Action onGet, Action onRelease, Action onDestroy, int defaultCapacity = 10,
               int maxSize = 10000)
        : create_(std::move(create)),
          onGet_(std::move(onGet)),
          onRelease_(std::move(onRelease)),
          onDestroy_(std::move(onDestroy)),
          maxSize_(maxSize) {
        if (!create_) throw std::invalid_argument("an object pool needs a create callback");
        if (maxSize_ <= 0) throw std::invalid_argument("an object pool's maximum size must be above 0");
        inactive_.reserve(static_cast<std::size_t>(std::clamp(defaultCapacity, 0, maxSize_)));
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// The item released last, or a new one when none is kept; then the get callback.
    T Get() {
        T item = inactive_.empty() ? MakeItem() : TakeLast();
        if (onGet_) onGet_(item);
        return item;
    }

    /// Runs the release callback, then keeps the item, or destroys it when the pool is full. Releasing an
    /// item that the pool already keeps throws std::logic_error.
    void Release(const T& item) {
        if (std::find(inactive_.begin(), inactive_.end(), item) != inactive_.end())
            throw std::logic_error("an item was released to its pool while the pool already kept it");
        if (onRelease_) onRelease_(item);
        if (static_cast<int>(inactive_.size()) < maxSize_) {
            inactive_.push_back(item);
            return;
        }
        --countAll_;
        if (onDestroy_) onDestroy_(item);
    }

    /// Destroys every kept item.
    void Clear() {
        std::vector<T> kept;
        kept.swap(inactive_);  // a destroy callback may use the pool
        countAll_ -= static_cast<int>(kept.size());
        if (onDestroy_)
            for (const T& item : kept) onDestroy_(item);
    }

    /// Items made and not destroyed, handed out or kept.
    int CountAll() const { return countAll_; }
    int CountInactive() const { return static_cast<int>(inactive_.size()); }
    int CountActive() const { return countAll_ - CountInactive(); }

private:
    T MakeItem() {
        T item = create_();
        ++countAll_;
        return item;
    }

    T TakeLast() {
        T item = std::move(inactive_.back());
        inactive_.pop_back();
        return item;
    }

    Create create_;
    Action onGet_;
    Action onRelease_;
    Action onDestroy_;
    int maxSize_;
    int countAll_ = 0;
    std::vector<T> inactive_;
};
