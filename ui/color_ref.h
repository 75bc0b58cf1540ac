#pragma once
// Colours as the grids and plots store them: 0x00BBGGRR (red in the low byte).

#include <cstdint>

using ColorRef = std::uint32_t;

constexpr ColorRef RgbColor(int red, int green, int blue) {
  return static_cast<ColorRef>(red & 0xFF) | static_cast<ColorRef>(green & 0xFF) << 8 |
         static_cast<ColorRef>(blue & 0xFF) << 16;
}
constexpr int RedOf(ColorRef color) { return static_cast<int>(color & 0xFF); }
constexpr int GreenOf(ColorRef color) { return static_cast<int>(color >> 8 & 0xFF); }
constexpr int BlueOf(ColorRef color) { return static_cast<int>(color >> 16 & 0xFF); }

// A cell colour that follows the grid's default.
constexpr ColorRef kColorDefault = 0xFF000000u;
