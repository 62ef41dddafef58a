#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Math.h"

/// Bytes being written for a peer, little-endian.
class Writer {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) { Fixed(v); }
    void U32(std::uint32_t v) { Fixed(v); }
    void U64(std::uint64_t v) { Fixed(v); }
    void I32(std::int32_t v) { Fixed(static_cast<std::uint32_t>(v)); }
    void F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Fixed(bits);
    }
    /// Seven bits a byte, lowest first; the high bit says that more follow.
    void Packed(std::uint64_t v) {
        while (v >= 0x80) {
            bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes_.push_back(static_cast<std::uint8_t>(v));
    }
    /// Signed values packed after folding the sign into the lowest bit.
    void PackedSigned(std::int64_t v) {
        Packed((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void Bytes(std::span<const std::uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    /// A packed byte count, then the bytes.
    void Blob(std::span<const std::uint8_t> data) {
        Packed(data.size());
        Bytes(data);
    }
    void Text(std::string_view text) { Blob({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}); }

    const std::vector<std::uint8_t>& Data() const { return bytes_; }
    std::vector<std::uint8_t>& Data() { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    template <class T>
    void Fixed(T v) {
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes_;
};

/// A bounds-checked reader of bytes from a peer. Every read reports whether it fitted; once one has failed
/// the reader stays failed, so a caller may read a whole record and test once.
class Reader {
public:
    Reader() = default;
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    bool U8(std::uint8_t& v) { return Fixed(v); }
    bool U16(std::uint16_t& v) { return Fixed(v); }
    bool U32(std::uint32_t& v) { return Fixed(v); }
    bool U64(std::uint64_t& v) { return Fixed(v); }
    bool I32(std::int32_t& v) {
        std::uint32_t u = 0;
        if (!Fixed(u)) return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    /// Fails on a value that is not finite.
    bool F32(float& v) {
        std::uint32_t bits = 0;
        if (!Fixed(bits)) return false;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) return Fail();
        return true;
    }
    bool Packed(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b = 0;
            if (!U8(b)) return false;
            if (shift == 63 && (b & 0x7e)) return Fail();  // more than 64 bits
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return true;
        }
        return Fail();
    }
    bool PackedSigned(std::int64_t& v) {
        std::uint64_t u = 0;
        if (!Packed(u)) return false;
        v = static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
        return true;
    }
    /// A packed count, then that many bytes, checked against what remains before anything is taken.
    bool Blob(std::span<const std::uint8_t>& out) {
        std::uint64_t size = 0;
        if (!Packed(size)) return false;
        if (size > Remaining()) return Fail();
        out = data_.subspan(at_, static_cast<std::size_t>(size));
        at_ += static_cast<std::size_t>(size);
        return true;
    }
    bool Text(std::string& out, std::size_t maxSize = 4096) {
        std::span<const std::uint8_t> bytes;
        if (!Blob(bytes)) return false;
        if (bytes.size() > maxSize) return Fail();
        out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }
    bool Take(std::size_t count, std::span<const std::uint8_t>& out) {
        if (count > Remaining()) return Fail();
        out = data_.subspan(at_, count);
        at_ += count;
        return true;
    }

    std::size_t Remaining() const { return failed_ ? 0 : data_.size() - at_; }
    bool AtEnd() const { return !failed_ && at_ == data_.size(); }
    bool Ok() const { return !failed_; }
    bool Fail() {
        failed_ = true;
        return false;
    }

private:
    template <class T>
    bool Fixed(T& v) {
        if (failed_ || data_.size() - at_ < sizeof(T)) return Fail();
        T out = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) out |= static_cast<T>(static_cast<T>(data_[at_ + i]) << (8 * i));
        at_ += sizeof(T);
        v = out;
        return true;
    }

    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

/// A value that travels in the layer's variable-length packed form rather than at its full width.
template <class T>
struct Packed {
    T value{};
    Packed() = default;
    Packed(T v) : value(v) {}
    operator T() const { return value; }
    bool operator==(const Packed&) const = default;
};

/// How a type travels: `Write` puts it down, `Read` takes it back and fails on anything malformed. Game
/// types that travel (texts, references) specialise it next to their own declaration.
template <class T, class Enable = void>
struct Wire;

template <>
struct Wire<bool> {
    static void Write(Writer& w, bool v) { w.U8(v ? 1 : 0); }
    static bool Read(Reader& r, bool& v) {
        std::uint8_t b = 0;
        if (!r.U8(b)) return false;
        if (b > 1) return r.Fail();
        v = b == 1;
        return true;
    }
};

template <class T>
struct Wire<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(Writer& w, T v) {
        if constexpr (sizeof(T) == 1)
            w.U8(static_cast<std::uint8_t>(v));
        else if constexpr (sizeof(T) == 2)
            w.U16(static_cast<std::uint16_t>(v));
        else if constexpr (sizeof(T) == 4)
            w.U32(static_cast<std::uint32_t>(v));
        else
            w.U64(static_cast<std::uint64_t>(v));
    }
    static bool Read(Reader& r, T& v) {
        using U = std::make_unsigned_t<T>;
        U u = 0;
        bool ok;
        if constexpr (sizeof(T) == 1) {
            std::uint8_t b = 0;
            ok = r.U8(b);
            u = b;
        } else if constexpr (sizeof(T) == 2) {
            std::uint16_t b = 0;
            ok = r.U16(b);
            u = b;
        } else if constexpr (sizeof(T) == 4) {
            std::uint32_t b = 0;
            ok = r.U32(b);
            u = b;
        } else {
            std::uint64_t b = 0;
            ok = r.U64(b);
            u = b;
        }
        if (ok) v = static_cast<T>(u);
        return ok;
    }
};

/// An enumeration travels as its underlying integer; a value outside the enumeration is the receiver's to judge.
template <class T>
struct Wire<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void Write(Writer& w, T v) { Wire<U>::Write(w, static_cast<U>(v)); }
    static bool Read(Reader& r, T& v) {
        U u{};
        if (!Wire<U>::Read(r, u)) return false;
        v = static_cast<T>(u);
        return true;
    }
};

template <class T>
struct Wire<Packed<T>> {
    static void Write(Writer& w, Packed<T> v) {
        if constexpr (std::is_signed_v<T>)
            w.PackedSigned(v.value);
        else
            w.Packed(v.value);
    }
    static bool Read(Reader& r, Packed<T>& v) {
        if constexpr (std::is_signed_v<T>) {
            std::int64_t s = 0;
            if (!r.PackedSigned(s)) return false;
            if (s < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                s > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return r.Fail();
            v.value = static_cast<T>(s);
        } else {
            std::uint64_t u = 0;
            if (!r.Packed(u)) return false;
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return r.Fail();
            v.value = static_cast<T>(u);
        }
        return true;
    }
};

template <>
struct Wire<float> {
    static void Write(Writer& w, float v) { w.F32(v); }
    static bool Read(Reader& r, float& v) { return r.F32(v); }
};

template <>
struct Wire<Vector3> {
    static void Write(Writer& w, const Vector3& v) {
        w.F32(v.x);
        w.F32(v.y);
        w.F32(v.z);
    }
    static bool Read(Reader& r, Vector3& v) { return r.F32(v.x) && r.F32(v.y) && r.F32(v.z); }
};

template <>
struct Wire<Quaternion> {
    static void Write(Writer& w, const Quaternion& q) {
        w.F32(q.x);
        w.F32(q.y);
        w.F32(q.z);
        w.F32(q.w);
    }
    static bool Read(Reader& r, Quaternion& q) { return r.F32(q.x) && r.F32(q.y) && r.F32(q.z) && r.F32(q.w); }
};

/// Plain text in UTF-8 with a packed length, for the layer's own messages.
template <>
struct Wire<std::string> {
    static void Write(Writer& w, const std::string& v) { w.Text(v); }
    static bool Read(Reader& r, std::string& v) { return r.Text(v); }
};
