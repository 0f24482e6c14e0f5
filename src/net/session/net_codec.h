#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The byte layer of the game messages that the two machines of a session exchange. Numbers are
// little-endian; f16 is IEEE half precision; a string is UTF-8 ended by one zero byte.
//
// Each message body is described once, as a struct whose Visit lists its fields in wire order; the
// writer and the reader both walk that list, so the two ends cannot drift apart. The reader trusts
// nothing: a read past the end, a string without its end, a count above its bound or a number that
// is not finite fails the whole message, and its receiver then changes nothing.

using NetMessage = std::vector<std::uint8_t>;

std::uint16_t FloatToHalf(float value);
float HalfToFloat(std::uint16_t half);

// A number that travels as f16.
struct Half {
  double value = 0;
};

// A list that travels as a u16 count and its entries; the reader refuses counts above `Max`.
template <class T, std::size_t Max>
struct Counted {
  std::vector<T> items;
};

// A list that travels without a count: exactly `N` entries.
template <class T, std::size_t N>
struct Fixed {
  T items[N]{};
};

// A reader of one message, bounded by its span.
class MessageReader {
 public:
  explicit MessageReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }
  std::size_t Remaining() const { return failed_ ? 0 : bytes_.size() - position_; }
  std::size_t Position() const { return position_; }
  // True when nothing failed and every byte was read.
  bool Complete() const { return !failed_ && position_ == bytes_.size(); }

  template <class T>
  T Number() {
    static_assert(std::is_arithmetic_v<T>);
    T value{};
    if (failed_ || bytes_.size() - position_ < sizeof(T)) {
      failed_ = true;
      return value;
    }
    std::memcpy(&value, bytes_.data() + position_, sizeof(T));
    position_ += sizeof(T);
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(value)) {
        failed_ = true;
        return T{};
      }
    }
    return value;
  }
  double HalfNumber() {
    const float value = HalfToFloat(Number<std::uint16_t>());
    if (!std::isfinite(value)) {
      failed_ = true;
      return 0;
    }
    return value;
  }
  // Up to the zero byte, which must come within `limit` bytes.
  std::string Text(std::size_t limit = 4096);

  void operator()(bool& value) {
    const std::uint8_t byte = Number<std::uint8_t>();
    if (byte > 1) failed_ = true;
    value = byte == 1;
  }
  template <class T>
  requires std::is_arithmetic_v<T>
  void operator()(T& value) { value = Number<T>(); }
  void operator()(Half& value) { value.value = HalfNumber(); }
  void operator()(std::string& value) { value = Text(); }
  template <class T, std::size_t Max>
  void operator()(Counted<T, Max>& list) {
    const std::uint16_t count = Number<std::uint16_t>();
    if (count > Max) {
      failed_ = true;
      return;
    }
    list.items.clear();
    for (std::uint16_t i = 0; i < count && !failed_; ++i) (*this)(list.items.emplace_back());
  }
  template <class T, std::size_t N>
  void operator()(Fixed<T, N>& list) {
    for (std::size_t i = 0; i < N && !failed_; ++i) (*this)(list.items[i]);
  }
  template <class T>
  requires requires(T& body, MessageReader& reader) { body.Visit(reader); }
  void operator()(T& body) { body.Visit(*this); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

// A writer that appends to one message.
class MessageWriter {
 public:
  explicit MessageWriter(NetMessage& into) : out_(&into) {}

  template <class T>
  requires std::is_arithmetic_v<T>
  void Number(T value) {
    const std::size_t at = out_->size();
    out_->resize(at + sizeof(T));
    std::memcpy(out_->data() + at, &value, sizeof(T));
  }
  void Text(std::string_view text);

  void operator()(const bool& value) { Number<std::uint8_t>(value ? 1 : 0); }
  template <class T>
  requires std::is_arithmetic_v<T>
  void operator()(const T& value) { Number<T>(value); }
  // A number beyond what a half holds travels as the largest one it holds: an infinity would make the
  // receiver refuse the whole message (the training dummy's 100000 hit points, for one).
  void operator()(const Half& value) {
    constexpr double kLargestHalf = 65504;
    const double held =
        std::isnan(value.value) ? value.value : std::clamp(value.value, -kLargestHalf, kLargestHalf);
    Number<std::uint16_t>(FloatToHalf(static_cast<float>(held)));
  }
  void operator()(const std::string& value) { Text(value); }
  template <class T, std::size_t Max>
  void operator()(const Counted<T, Max>& list) {
    const std::size_t count = list.items.size() < Max ? list.items.size() : Max;
    Number<std::uint16_t>(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) (*this)(list.items[i]);
  }
  template <class T, std::size_t N>
  void operator()(const Fixed<T, N>& list) {
    for (std::size_t i = 0; i < N; ++i) (*this)(list.items[i]);
  }
  template <class T>
  requires requires(T& body, MessageWriter& writer) { body.Visit(writer); }
  void operator()(const T& body) {
    // Visit only reads through a writer; one definition serves both directions.
    const_cast<T&>(body).Visit(*this);
  }

 private:
  NetMessage* out_;
};

// Converts an integer field of the game to a wire width, clamping what does not fit, the same on both
// machines: fractions are cut toward zero.
template <class T>
T WireInt(double value) {
  if (!std::isfinite(value)) return T{};
  const double low = static_cast<double>(std::numeric_limits<T>::min());
  const double high = static_cast<double>(std::numeric_limits<T>::max());
  return static_cast<T>(value < low ? low : value > high ? high : std::trunc(value));
}
