#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

/// A set of the 32 object layers, one bit a layer.
using LayerMask = std::uint32_t;
inline constexpr LayerMask AllLayers = 0xffffffffu;
inline constexpr int LayerCount = 32;

/// The running device's table of layer names. Layer 0 is "Default"; content names the others.
namespace Layers {
/// The layer of that name, or -1.
int NameToLayer(std::string_view name);
void SetName(int layer, std::string name);
/// The mask of the named layers; unknown names add nothing.
LayerMask Mask(std::initializer_list<std::string_view> names);
inline LayerMask Bit(int layer) { return layer >= 0 && layer < LayerCount ? 1u << layer : 0u; }
}  // namespace Layers
