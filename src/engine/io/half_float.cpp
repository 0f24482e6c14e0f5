#include "engine/io/half_float.h"

#include <cmath>

std::uint16_t HalfFromDouble(double value) {
  const std::uint16_t sign = std::signbit(value) ? 0x8000 : 0;
  if (std::isnan(value)) return sign | 0x7E00;
  const double magnitude = std::fabs(value);
  // Halfway between 65504 and the next step up goes to the even side, which is infinity.
  if (magnitude >= 65520.0) return sign | 0x7C00;
  if (magnitude < 0x1p-14) {
    // Subnormal: a count of 2^-24 steps. A count of 1024 spills into the exponent, which is the right
    // answer (the smallest normal).
    return sign | static_cast<std::uint16_t>(std::nearbyint(magnitude * 0x1p24));
  }
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
  exponent -= 1;                                             // now magnitude = (2 * fraction) * 2^exponent
  const double mantissa = std::nearbyint((fraction * 2 - 1) * 1024);
  int bits = (exponent + 15) << 10;
  bits += static_cast<int>(mantissa);  // a mantissa of 1024 carries into the exponent, as it should
  return sign | static_cast<std::uint16_t>(bits);
}

double HalfToDouble(std::uint16_t half) {
  const double sign = (half & 0x8000) ? -1.0 : 1.0;
  const int exponent = (half >> 10) & 0x1F;
  const int fraction = half & 0x3FF;
  if (exponent == 0x1F) return fraction ? std::copysign(NAN, sign) : sign * INFINITY;
  if (exponent == 0) return sign * std::ldexp(fraction, -24);
  return sign * std::ldexp(1024 + fraction, exponent - 25);
}
