/*
 * Converts between 32-bit floats and half precision by bit arithmetic, and reads and writes
 * zero-terminated strings for the message reader and writer. Text that fails to read marks the
 * reader failed, and later reads then yield empty or zero values.
 */
#include "net/session/net_codec.h"

#include <bit>
#include <limits>

std::uint16_t FloatToHalf(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const std::uint16_t sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
  const std::uint32_t exponent = (bits >> 23) & 0xffu;
  std::uint32_t mantissa = bits & 0x7fffffu;
  // Any NaN payload collapses to one quiet bit, so a NaN stays a NaN instead of turning into
  // infinity.
  if (exponent == 0xff) return static_cast<std::uint16_t>(sign | 0x7c00u | (mantissa ? 0x200u : 0));
  const int unbiased = static_cast<int>(exponent) - 127;
  if (unbiased > 15) return static_cast<std::uint16_t>(sign | 0x7c00u);
  if (unbiased >= -14) {
    // Normal: round the 23-bit mantissa to 10 bits, to nearest even; a carry may raise the exponent.
    std::uint32_t half = (static_cast<std::uint32_t>(unbiased + 15) << 10) | (mantissa >> 13);
    const std::uint32_t rest = mantissa & 0x1fffu;
    // 65520 gives 0x7bff with a rest of exactly 0x1000; the odd half rounds up to 0x7c00,
    // infinity.
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1u))) ++half;
    return static_cast<std::uint16_t>(sign | half);
  }
  // Zero also leaves here. Exponent -25 goes on, because values just above 2^-25 round up to the
  // smallest subnormal, 2^-24.
  if (unbiased < -25) return sign;
  // Subnormal.
  mantissa |= 0x800000u;
  // Scales the 24-bit mantissa to units of 2^-24: exponent -15 shifts by 14, so 2^-15 becomes
  // 0x200.
  const int shift = -unbiased - 1;
  std::uint32_t half = mantissa >> shift;
  const std::uint32_t rest = mantissa & ((1u << shift) - 1u);
  const std::uint32_t halfway = 1u << (shift - 1);
  if (rest > halfway || (rest == halfway && (half & 1u))) ++half;
  return static_cast<std::uint16_t>(sign | half);
}

float HalfToFloat(std::uint16_t half) {
  const std::uint32_t sign = static_cast<std::uint32_t>(half & 0x8000u) << 16;
  const std::uint32_t exponent = (half >> 10) & 0x1fu;
  std::uint32_t mantissa = half & 0x3ffu;
  std::uint32_t bits = 0;
  if (exponent == 0) {
    if (mantissa == 0) {
      bits = sign;
    } else {
      // Shifts until the implicit bit appears, lowering the exponent each time: 0x200 takes one
      // shift, leaves e at 0 and gives 2^-15.
      int e = -1;
      do {
        ++e;
        mantissa <<= 1;
      } while ((mantissa & 0x400u) == 0);
      bits = sign | (static_cast<std::uint32_t>(127 - 15 - e) << 23) | ((mantissa & 0x3ffu) << 13);
    }
  } else if (exponent == 0x1f) {
    bits = sign | 0x7f800000u | (mantissa << 13);
  } else {
    bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
  }
  return std::bit_cast<float>(bits);
}

std::string MessageReader::Text(std::size_t limit) {
  if (failed_) return {};
  const std::size_t available = bytes_.size() - position_;
  // One byte beyond the limit is searched, so a string of exactly `limit` bytes still finds its
  // zero.
  const std::size_t span = available < limit + 1 ? available : limit + 1;
  const auto* begin = bytes_.data() + position_;
  const void* end = std::memchr(begin, 0, span);
  if (!end) {
    failed_ = true;
    return {};
  }
  const std::size_t length = static_cast<const std::uint8_t*>(end) - begin;
  std::string text(reinterpret_cast<const char*>(begin), length);
  position_ += length + 1;
  return text;
}

void MessageWriter::Text(std::string_view text) {
  // A zero inside would end the string early on the other side: it goes no further than that.
  const std::size_t cut = text.find('\0');
  if (cut != std::string_view::npos) text = text.substr(0, cut);
  out_->insert(out_->end(), text.begin(), text.end());
  out_->push_back(0);
}
