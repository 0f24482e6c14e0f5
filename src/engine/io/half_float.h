#pragma once

#include <cstdint>

// 16-bit floats as byte buffers store them: 1 sign bit, 5 exponent bits, 10 fraction bits. The widest
// finite value is 65504; anything that rounds past it is infinity; the smallest step is 2^-24.

// The nearest half, ties to the even fraction; NaN stays NaN and keeps its sign.
std::uint16_t HalfFromDouble(double value);
// Exact: every half is a double.
double HalfToDouble(std::uint16_t half);
