#pragma once

#include <cstdint>

// A colour without opacity. Files, messages and mods see it as one number with blue in the high byte.
struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  static constexpr Color FromNumber(std::uint32_t bgr) {
    return {static_cast<std::uint8_t>(bgr), static_cast<std::uint8_t>(bgr >> 8),
            static_cast<std::uint8_t>(bgr >> 16)};
  }
  // As a paint program writes it: 0xRRGGBB.
  static constexpr Color Hex(std::uint32_t rgb) {
    const Color swapped = FromNumber(rgb);
    return {swapped.b, swapped.g, swapped.r};
  }
  // Each part from 0 to 255; values outside are clamped.
  static Color Rgb(double red, double green, double blue);
  // Each part from 0 to 255; the hue wraps around.
  static Color Hsv(double hue, double saturation, double value);

  constexpr std::uint32_t Number() const { return r | g << 8 | b << 16; }
  double Hue() const;
  double Saturation() const;
  double Value() const;

  friend constexpr bool operator==(Color, Color) = default;
};

// `amount` 0 gives `from` and 1 gives `to`. Merging again and again arrives at `to`.
Color MergeColor(Color from, Color to, double amount);

namespace colors {
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kLightGray{192, 192, 192};
inline constexpr Color kGray{128, 128, 128};
inline constexpr Color kDarkGray{64, 64, 64};
inline constexpr Color kRed{255, 0, 0};
inline constexpr Color kOrange{255, 160, 64};
inline constexpr Color kYellow{255, 255, 0};
inline constexpr Color kLime{0, 255, 0};
inline constexpr Color kGreen{0, 128, 0};
inline constexpr Color kTeal{0, 128, 128};
inline constexpr Color kAqua{0, 255, 255};
inline constexpr Color kBlue{0, 0, 255};
inline constexpr Color kPurple{128, 0, 128};
inline constexpr Color kFuchsia{255, 0, 255};
}  // namespace colors
