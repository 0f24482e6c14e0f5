#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

// A block of bytes with one position that reads and writes move, as the network layers pass them
// around. Numbers are little-endian. A fixed buffer refuses a write that does not fit; a growable one
// grows. A read past the end gives zeros and marks the buffer failed, so that a parser can read a whole
// message and look once at the end whether it was all there.
class NetBuffer {
 public:
  explicit NetBuffer(std::size_t size = 0, bool growable = true) : bytes_(size), growable_(growable) {}

  std::size_t Size() const { return bytes_.size(); }
  std::size_t Position() const { return position_; }
  // Positions past the end are clamped to it.
  void Seek(std::size_t position) { position_ = position < bytes_.size() ? position : bytes_.size(); }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  std::uint8_t* Data() { return bytes_.data(); }
  const std::uint8_t* Data() const { return bytes_.data(); }
  void Resize(std::size_t size) {
    bytes_.resize(size);
    Seek(position_);
  }

  bool Growable() const { return growable_; }
  bool Failed() const { return failed_; }
  // For a parser that finds a field it cannot take: the rest of the buffer counts as read.
  void MarkFailed() {
    failed_ = true;
    position_ = bytes_.size();
  }
  void ClearFailed() { failed_ = false; }

  // False, and nothing written, when a fixed buffer has no room.
  bool Write(const void* data, std::size_t count) {
    if (!Reserve(count)) return false;
    if (count > 0) std::memcpy(bytes_.data() + position_, data, count);
    position_ += count;
    return true;
  }
  bool Write(std::span<const std::uint8_t> data) { return Write(data.data(), data.size()); }
  // False, the buffer marked failed and `into` zeroed, when fewer than `count` bytes remain.
  bool Read(void* into, std::size_t count) {
    if (count > Remaining()) {
      failed_ = true;
      if (count > 0) std::memset(into, 0, count);
      position_ = bytes_.size();
      return false;
    }
    if (count > 0) std::memcpy(into, bytes_.data() + position_, count);
    position_ += count;
    return true;
  }

  template <class T>
  bool WriteNumber(T value) {
    static_assert(std::is_arithmetic_v<T>);
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    return Write(raw, sizeof(T));  // this code runs on little-endian machines only
  }
  template <class T>
  T ReadNumber() {
    static_assert(std::is_arithmetic_v<T>);
    T value{};
    Read(&value, sizeof(T));
    return value;
  }
  bool WriteU8(std::uint8_t value) { return WriteNumber(value); }
  bool WriteU16(std::uint16_t value) { return WriteNumber(value); }
  bool WriteU32(std::uint32_t value) { return WriteNumber(value); }
  bool WriteS32(std::int32_t value) { return WriteNumber(value); }
  bool WriteF32(float value) { return WriteNumber(value); }
  bool WriteBool(bool value) { return WriteU8(value ? 1 : 0); }
  std::uint8_t ReadU8() { return ReadNumber<std::uint8_t>(); }
  std::uint16_t ReadU16() { return ReadNumber<std::uint16_t>(); }
  std::uint32_t ReadU32() { return ReadNumber<std::uint32_t>(); }
  std::int32_t ReadS32() { return ReadNumber<std::int32_t>(); }
  float ReadF32() { return ReadNumber<float>(); }
  bool ReadBool() { return ReadU8() != 0; }

 private:
  bool Reserve(std::size_t count) {
    if (count <= Remaining()) return true;
    if (!growable_) return false;
    bytes_.resize(position_ + count);
    return true;
  }

  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool growable_ = true;
  bool failed_ = false;
};
