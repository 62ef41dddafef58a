/*
 * Compile-time colours shared by the interface and the world, written as hex values with an
 * optional opacity.
 */
#pragma once

#include "engine/base/Color.h"

/// The game's colours.
namespace Content::Palette {

inline constexpr Color Night = Color::Rgb(0x121826);
// Panel and Text are also functions in Styles, so code that uses that namespace must write the
// Palette prefix.
inline constexpr Color Panel = Color::Rgb(0x1c2538, 0.94f);
inline constexpr Color PanelEdge = Color::Rgb(0x33415e);
// Styles::Blocker paints this behind a window; at 0.72 the level still shows through faintly.
inline constexpr Color Dim = Color::Rgb(0x05070c, 0.72f);
inline constexpr Color Accent = Color::Rgb(0xff7a1a);
inline constexpr Color AccentDark = Color::Rgb(0xc95a0c);
inline constexpr Color Teal = Color::Rgb(0x2ad4c0);
inline constexpr Color Text = Color::Rgb(0xf4f6fb);
inline constexpr Color Muted = Color::Rgb(0x98a4bf);
inline constexpr Color Locked = Color::Rgb(0x2a3247);
inline constexpr Color Danger = Color::Rgb(0xe5484d);
inline constexpr Color Violet = Color::Rgb(0x8f6cf0);
inline constexpr Color Mint = Color::Rgb(0x3fd17a);

// The world.
inline constexpr Color Floor = Color::Rgb(0x3a4150);
inline constexpr Color Crate = Color::Rgb(0x8a6a48);
inline constexpr Color Concrete = Color::Rgb(0x6c7484);
inline constexpr Color Metal = Color::Rgb(0x4b5568);
inline constexpr Color Gravel = Color::Rgb(0x8d8470);
inline constexpr Color Grass = Color::Rgb(0x6f7d4e);

}  // namespace Content::Palette
