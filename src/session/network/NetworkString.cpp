/*
 * Converts text between UTF-8 in memory and counted UTF-16 on the wire, repairing bad input when
 * writing and refusing it when reading.
 */
#include "session/network/NetworkString.h"

#include <utf8.h>

#include <iterator>
#include <vector>

namespace UI::Network {

void NetworkString::Write(Writer& out) const {
    std::string valid;
    // utf8to16 throws on invalid UTF-8, so the repair comes first.
    utf8::replace_invalid(value.begin(), value.end(), std::back_inserter(valid));
    std::u16string units;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
    out.U32(static_cast<std::uint32_t>(units.size()));
    for (char16_t unit : units) out.U16(static_cast<std::uint16_t>(unit));
}

bool NetworkString::Read(Reader& in) {
    std::uint32_t count = 0;
    if (!in.U32(count)) return false;
    // Checked before allocating, and in 64 bits: 2147483648 doubled would wrap to 0 in 32.
    if (static_cast<std::uint64_t>(count) * 2 > in.Remaining()) return in.Fail();
    std::u16string units(count, u'\0');
    for (auto& unit : units) {
        std::uint16_t u = 0;
        in.U16(u);
        unit = static_cast<char16_t>(u);
    }
    std::string text;
    try {
        utf8::utf16to8(units.begin(), units.end(), std::back_inserter(text));
    } catch (const utf8::exception&) {
        return in.Fail();
    }
    // Assigned last, so a failed read keeps the old value.
    value = std::move(text);
    return true;
}

}  // namespace UI::Network
