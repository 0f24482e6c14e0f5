/*
 * Converts between byte channels and hue, saturation and value, each on a scale of 0 to 255, and
 * blends colours channel by channel.
 */
#include "engine/base/color.h"

#include <algorithm>

#include "engine/base/math.h"

namespace {

std::uint8_t Channel(double value) { return static_cast<std::uint8_t>(Round(Clamp(value, 0, 255))); }

// Rounds toward the target, so that a slow fade does not stall a few steps short of it.
std::uint8_t MergeChannel(int from, int to, double amount) {
  const double exact = Lerp(from, to, amount);
  // From 10 to 12 by 0.1 gives 10.2, which becomes 11; rounding to nearest would stay at 10.
  return Channel(to > from ? std::ceil(exact) : std::floor(exact));
}

}  // namespace

Color Color::Rgb(double red, double green, double blue) {
  return {Channel(red), Channel(green), Channel(blue)};
}

Color Color::Hsv(double hue, double saturation, double value) {
  const double sector = WrapAngle(hue * 360 / 255) / 60;
  // Hue 85 is sector 2: the offsets 5, 3 and 1 give k = 7 mod 6 = 1, 5 and 3, so at full
  // saturation only green keeps its value.
  const auto part = [&](int offset) {
    const double k = std::fmod(sector + offset, 6);
    return value * (1 - Clamp(saturation / 255, 0, 1) * Clamp(Min(k, 4 - k), 0, 1));
  };
  return Rgb(part(5), part(3), part(1));
}

double Color::Hue() const {
  const int high = std::max({r, g, b});
  const double range = high - std::min({r, g, b});
  // Greys have no hue, and the division below needs a range above 0.
  if (range == 0) return 0;
  const double sector = high == r ? (g - b) / range : high == g ? (b - r) / range + 2 : (r - g) / range + 4;
  return WrapAngle(sector * 60) * 255 / 360;
}

double Color::Saturation() const { return Value() == 0 ? 0 : 255 * (1 - std::min({r, g, b}) / Value()); }

double Color::Value() const { return std::max({r, g, b}); }

Color MergeColor(Color from, Color to, double amount) {
  return {MergeChannel(from.r, to.r, amount), MergeChannel(from.g, to.g, amount),
          MergeChannel(from.b, to.b, amount)};
}
