#pragma once

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/net/NetworkedComponent.h"

/// A value that every peer reads and that the host, or the object's owner, writes. Each write that changes
/// it is sent on the ordered stream and notified on every peer, the writer's own at once; a spawn carries
/// the value as it stands, set on the receiver without notice.
template <class T>
class Replicated : public ReplicatedBase {
public:
    explicit Replicated(NetworkedComponent* component, T initial = T{}, WrittenBy writer = WrittenBy::Host)
        : ReplicatedBase(component, writer), value_(std::move(initial)) {}

    const T& Value() const { return value_; }
    operator const T&() const { return value_; }
    /// Changes the value when this peer may write it; an equal value changes nothing.
    void SetValue(const T& value) {
        if (value == value_ || !MayWrite()) return;
        T previous = std::exchange(value_, value);
        ::Writer change;
        Wire<T>::Write(change, value_);
        Publish(change);
        OnValueChanged.Raise(previous, value_);
    }
    Replicated& operator=(const T& value) {
        SetValue(value);
        return *this;
    }

    /// Previous and new value.
    Event<T, T> OnValueChanged;

    void WriteAll(::Writer& out) const override { Wire<T>::Write(out, value_); }
    bool ReadAll(Reader& in) override {
        T read{};
        if (!Wire<T>::Read(in, read) || !in.AtEnd()) return false;
        value_ = std::move(read);
        return true;
    }
    bool ReadChange(Reader& in, const std::function<void()>& accepted) override {
        T read{};
        if (!Wire<T>::Read(in, read) || !in.AtEnd()) return false;
        accepted();
        if (read == value_) return true;
        T previous = std::exchange(value_, std::move(read));
        OnValueChanged.Raise(previous, value_);
        return true;
    }

private:
    T value_;
};

enum class ListChangeKind : std::uint8_t { Add, Insert, RemoveAt, Set, Clear };

template <class T>
struct ListChange {
    ListChangeKind kind = ListChangeKind::Add;
    int index = 0;  ///< where the entry went or was
    T value{};      ///< the entry added, inserted or set, or the one removed
};

/// A list that every peer reads and that the host, or the object's owner, writes; each change travels as
/// itself, in order.
template <class T>
class ReplicatedList : public ReplicatedBase {
public:
    static constexpr std::size_t MaxCount = 4096;

    explicit ReplicatedList(NetworkedComponent* component, WrittenBy writer = WrittenBy::Host)
        : ReplicatedBase(component, writer) {}

    int Count() const { return static_cast<int>(items_.size()); }
    const T& operator[](int i) const { return items_.at(static_cast<std::size_t>(i)); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }
    int IndexOf(const T& value) const {
        auto found = std::find(items_.begin(), items_.end(), value);
        return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
    }

    void Add(const T& value) { Change({ListChangeKind::Add, Count(), value}); }
    void Insert(int index, const T& value) { Change({ListChangeKind::Insert, index, value}); }
    void RemoveAt(int index) { Change({ListChangeKind::RemoveAt, index, {}}); }
    bool Remove(const T& value) {
        const int at = IndexOf(value);
        if (at >= 0) RemoveAt(at);
        return at >= 0;
    }
    void Set(int index, const T& value) { Change({ListChangeKind::Set, index, value}); }
    void Clear() { Change({ListChangeKind::Clear, 0, {}}); }

    Event<ListChange<T>> OnListChanged;

    void WriteAll(::Writer& out) const override {
        out.Packed(items_.size());
        for (const T& item : items_) Wire<T>::Write(out, item);
    }
    bool ReadAll(Reader& in) override {
        std::uint64_t count = 0;
        // Every entry takes at least a byte, so a count beyond the bytes that remain is refused before
        // anything is made.
        if (!in.Packed(count) || count > MaxCount || count > in.Remaining()) return false;
        std::vector<T> read(static_cast<std::size_t>(count));
        for (T& item : read)
            if (!Wire<T>::Read(in, item)) return false;
        if (!in.AtEnd()) return false;
        items_ = std::move(read);
        return true;
    }
    bool ReadChange(Reader& in, const std::function<void()>& accepted) override {
        std::uint8_t kind = 0;
        std::uint64_t index = 0;
        ListChange<T> change;
        if (!in.U8(kind) || kind > static_cast<std::uint8_t>(ListChangeKind::Clear) || !in.Packed(index)) return false;
        change.kind = static_cast<ListChangeKind>(kind);
        if (index > MaxCount) return false;
        change.index = static_cast<int>(index);
        if (HasValue(change.kind) && !Wire<T>::Read(in, change.value)) return false;
        if (!in.AtEnd() || !Fits(change)) return false;
        Apply(change);
        accepted();
        OnListChanged.Raise(change);
        return true;
    }

private:
    static bool HasValue(ListChangeKind kind) {
        return kind == ListChangeKind::Add || kind == ListChangeKind::Insert || kind == ListChangeKind::Set;
    }
    bool Fits(const ListChange<T>& c) const {
        const int n = Count();
        switch (c.kind) {
            case ListChangeKind::Add: return c.index == n && items_.size() < MaxCount;
            case ListChangeKind::Insert: return c.index >= 0 && c.index <= n && items_.size() < MaxCount;
            case ListChangeKind::RemoveAt:
            case ListChangeKind::Set: return c.index >= 0 && c.index < n;
            case ListChangeKind::Clear: return true;
        }
        return false;
    }
    void Apply(ListChange<T>& c) {
        const auto at = items_.begin() + c.index;
        switch (c.kind) {
            case ListChangeKind::Add: items_.push_back(c.value); break;
            case ListChangeKind::Insert: items_.insert(at, c.value); break;
            case ListChangeKind::RemoveAt:
                c.value = *at;
                items_.erase(at);
                break;
            case ListChangeKind::Set: *at = c.value; break;
            case ListChangeKind::Clear: items_.clear(); break;
        }
    }
    void Change(ListChange<T> c) {
        if (!Fits(c)) throw std::out_of_range("list index out of range");
        if (!MayWrite()) return;
        Apply(c);
        ::Writer out;
        out.U8(static_cast<std::uint8_t>(c.kind));
        out.Packed(static_cast<std::uint64_t>(c.index));
        if (HasValue(c.kind)) Wire<T>::Write(out, c.value);
        Publish(out);
        OnListChanged.Raise(c);
    }

    std::vector<T> items_;
};
