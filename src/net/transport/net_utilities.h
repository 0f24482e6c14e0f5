#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/transport/net_buffer.h"

// The small pieces that every layer of the network code shares: wrap-around arithmetic on 32-bit
// clocks and sequence numbers, the byte range passed between layers, and the relay protocol's two
// encodings (a text as 16-bit characters, a block of bytes behind its length).

// Reinterprets the low 32 bits: 0xFFFFFFFB gives -5, and -5 gives 4294967291.
constexpr std::int32_t math_uint32_to_int32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}
constexpr std::uint32_t math_int32_to_uint32(std::int64_t value) { return static_cast<std::uint32_t>(value); }
// `later` minus `earlier`, right across the wrap: positive when `later` is after `earlier`.
constexpr std::int32_t rudp_time_diff(std::uint32_t later, std::uint32_t earlier) {
  return math_uint32_to_int32(static_cast<std::uint32_t>(later - earlier));
}

// Deletes `count` entries from `start` on, as far as the list reaches.
template <class T>
void list_remove_range(std::vector<T>& list, std::size_t start, std::size_t count) {
  if (start >= list.size()) return;
  const std::size_t end = count > list.size() - start ? list.size() : start + count;
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(start),
             list.begin() + static_cast<std::ptrdiff_t>(end));
}

// A range of bytes in a buffer that the slice does not own. A slice handed to a receive callback is
// valid only during that call.
struct rudp_buffer_slice {
  NetBuffer* buffer = nullptr;
  std::size_t offset = 0;
  std::size_t count = 0;

  rudp_buffer_slice() = default;
  // The buffer from 0 to its position, where the last write ended.
  explicit rudp_buffer_slice(NetBuffer& whole) : buffer(&whole), count(whole.Position()) {}
  rudp_buffer_slice(NetBuffer& in, std::size_t start, std::size_t length)
      : buffer(&in), offset(start), count(length) {}

  // The bytes, cut to what the buffer holds.
  std::span<const std::uint8_t> Bytes() const;
};

// The shared slice of nothing, the body of handshakes, pings and disconnects.
const rudp_buffer_slice& rudp_empty_buffer_slice();

// A relay string: an s32 count of 16-bit units, then the units. Characters above U+FFFF go as the two
// units of a surrogate pair. Returns false when a fixed buffer has no room.
bool buffer_write_string(NetBuffer& buffer, std::string_view text);
// Reads a relay string; nothing, and the buffer marked failed, when the count is negative or runs past
// the end. Units that are no character read as U+FFFD.
std::optional<std::string> buffer_read_string(NetBuffer& buffer);
// A byte block: the count as s32, then the bytes.
bool buffer_write_bytes(NetBuffer& buffer, std::span<const std::uint8_t> bytes);
// Reads a byte block into the start of `target`, whose position is left at its length. False, with
// nothing copied and the source marked failed, when the length is negative, runs past the end, or does
// not fit a fixed target.
bool buffer_read_bytes(NetBuffer& buffer, NetBuffer& target);
// Reads a byte block as a list of bytes.
std::optional<std::vector<std::uint8_t>> buffer_read_bytes(NetBuffer& buffer);
