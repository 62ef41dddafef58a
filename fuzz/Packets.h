#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/net/Transport.h"

/// How a fuzz input of the session targets reads as packets: each is a flag byte (bit 0 set: sent on the
/// unreliable stream), a two-byte length (low byte first), then that many bytes; a last packet shorter than
/// its length is taken as it stands.
namespace FuzzPackets {

struct Packet {
    Delivery delivery = Delivery::Reliable;
    std::span<const std::uint8_t> bytes;
};

inline std::vector<Packet> Split(std::span<const std::uint8_t> input) {
    std::vector<Packet> packets;
    std::size_t at = 0;
    while (at + 3 <= input.size()) {
        const auto delivery = (input[at] & 1) ? Delivery::Unreliable : Delivery::Reliable;
        const std::size_t length = input[at + 1] | (std::size_t{input[at + 2]} << 8);
        at += 3;
        const std::size_t taken = std::min(length, input.size() - at);
        packets.push_back({delivery, input.subspan(at, taken)});
        at += taken;
    }
    return packets;
}

inline void Append(std::vector<std::uint8_t>& input, Delivery delivery, std::span<const std::uint8_t> bytes) {
    const std::size_t length = std::min<std::size_t>(bytes.size(), 0xffff);
    input.push_back(delivery == Delivery::Unreliable ? 1 : 0);
    input.push_back(static_cast<std::uint8_t>(length & 0xff));
    input.push_back(static_cast<std::uint8_t>(length >> 8));
    input.insert(input.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace FuzzPackets
