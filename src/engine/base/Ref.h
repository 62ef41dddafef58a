#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/base/Tracked.h"

/// Using a reference whose target is gone (or was never set).
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// A checked reference to a Tracked object: reads as empty once the target's life has ended, and
/// throws when used while empty.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : anchor_(target ? target->Anchor() : nullptr), target_(target) {}
    Ref(T& target) : Ref(&target) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : anchor_(other.anchor_), target_(other.target_) {}

    /// The target, or nullptr when it is gone.
    T* Get() const { return anchor_ && anchor_->target ? target_ : nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(const T* other) const { return Get() == other; }

    void Reset() { *this = Ref(); }

private:
    template <class U>
    friend class Ref;

    T& Checked() const {
        T* target = Get();
        if (!target) throw MissingReferenceError("a reference to a destroyed or unset object was used");
        return *target;
    }

    std::shared_ptr<LifeAnchor> anchor_;
    T* target_ = nullptr;
};

/// The reference as one to a derived type, or empty when the target is not one.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}
