#pragma once

#include <string>

#include "engine/net/Wire.h"

namespace UI::Network {

/// A replicated text (a player's name, a skin id). Never none: a text built from nothing is empty. On
/// the wire it is a 32-bit count of UTF-16 code units and the units, little-endian.
struct NetworkString {
    std::string value;  ///< the text, in UTF-8

    NetworkString() = default;
    NetworkString(const char* text) : value(text ? text : "") {}
    NetworkString(std::string text) : value(std::move(text)) {}

    std::string ToString() const { return value; }
    operator std::string() const { return value; }
    bool operator==(const NetworkString&) const = default;

    void Write(Writer& out) const;
    /// Replaces the value with the text read; false (the value unchanged) for a count beyond the bytes
    /// that remain or for units that are not UTF-16.
    bool Read(Reader& in);
};

}  // namespace UI::Network

template <>
struct Wire<UI::Network::NetworkString> {
    static void Write(Writer& w, const UI::Network::NetworkString& v) { v.Write(w); }
    static bool Read(Reader& r, UI::Network::NetworkString& v) { return v.Read(r); }
};
