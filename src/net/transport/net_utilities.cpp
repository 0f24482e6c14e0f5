/*
 * Turns text and byte blocks into the relay's wire form and back, on top of NetBuffer's position
 * and failed mark. Text is UTF-8 in the program and UTF-16 on the wire, so the string functions go
 * through single code points in both directions. The readers check the length prefix against the
 * bytes that remain before they allocate or copy, and mark the buffer failed if it cannot be
 * right. The failed mark stays set until it is cleared, so a reader called on an already failed
 * buffer also returns nothing.
 */
#include "net/transport/net_utilities.h"

std::span<const std::uint8_t> rudp_buffer_slice::Bytes() const {
  // An offset of 10 with a count of 50 in a 30-byte buffer gives the 20 bytes that exist.
  if (!buffer || offset >= buffer->Size()) return {};
  const std::size_t available = buffer->Size() - offset;
  return {buffer->Data() + offset, count < available ? count : available};
}

const rudp_buffer_slice& rudp_empty_buffer_slice() {
  // The slice points at this buffer, so both are static and live equally long.
  static NetBuffer one(1, false);
  static const rudp_buffer_slice empty(one, 0, 0);
  return empty;
}

namespace {

// The next code point of UTF-8 text; broken sequences give U+FFFD and move one byte on.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  // The leading one bits give the length: 0xE2 >> 4 is 14, so three bytes, and the mask 0x7F >> 3
  // below keeps its low four bits. A stray continuation byte matches nothing and gives 0.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    // Only the lead byte is skipped here, so the byte that broke the sequence is read again as a
    // possible lead of its own.
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  at += length;
  return code;
}

void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | code >> 6);
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | code >> 12);
    text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | code >> 18);
    text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool buffer_write_string(NetBuffer& buffer, std::string_view text) {
  std::vector<std::uint16_t> units;
  units.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const char32_t code = NextCodePoint(text, at);
    if (code >= 0x10000 && code <= 0x10FFFF) {
      // U+1F600 less 0x10000 is 0xF600: its upper ten bits give 0xD83D and its lower ten 0xDE00.
      units.push_back(static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(code > 0x10FFFF ? 0xFFFD : static_cast<std::uint16_t>(code));
    }
  }
  // Checked before the count is written, so that a refused text leaves a fixed buffer untouched.
  // Each unit takes two bytes and the count takes four.
  if (!buffer.Growable() && buffer.Remaining() < 4 + units.size() * 2) return false;
  const std::size_t start = buffer.Position();
  if (!buffer.WriteS32(static_cast<std::int32_t>(units.size()))) return false;
  for (std::uint16_t unit : units) {
    if (!buffer.WriteU16(unit)) {
      buffer.Seek(start);
      return false;
    }
  }
  return true;
}

std::optional<std::string> buffer_read_string(NetBuffer& buffer) {
  const std::int32_t count = buffer.ReadS32();
  if (buffer.Failed()) return std::nullopt;
  // Dividing what remains, instead of doubling the count, keeps a huge count from overflowing, and
  // it bounds the reserve below.
  if (count < 0 || static_cast<std::size_t>(count) > buffer.Remaining() / 2) {
    buffer.MarkFailed();
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    char32_t unit = buffer.ReadU16();
    // A high half is joined only with a low half inside the counted units. Any other unit is put
    // back by the Seek below and read on its own in the next round, while the lone half becomes
    // U+FFFD.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
      const std::size_t back = buffer.Position();
      const char32_t low = buffer.ReadU16();
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
      buffer.Seek(back);
    }
    AppendUtf8(text, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
  }
  return text;
}

bool buffer_write_bytes(NetBuffer& buffer, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > 0x7FFFFFFF) return false;
  const std::size_t start = buffer.Position();
  if (!buffer.WriteS32(static_cast<std::int32_t>(bytes.size())) || !buffer.Write(bytes)) {
    buffer.Seek(start);
    return false;
  }
  return true;
}

namespace {

// The length of the block at the position, or nothing (and the buffer failed) when it cannot be one.
std::optional<std::size_t> BlockLength(NetBuffer& buffer) {
  const std::int32_t length = buffer.ReadS32();
  if (buffer.Failed()) return std::nullopt;
  if (length < 0 || static_cast<std::size_t>(length) > buffer.Remaining()) {
    buffer.MarkFailed();
    return std::nullopt;
  }
  return static_cast<std::size_t>(length);
}

}  // namespace

bool buffer_read_bytes(NetBuffer& buffer, NetBuffer& target) {
  const std::optional<std::size_t> length = BlockLength(buffer);
  if (!length) return false;
  // The target's old bytes past the block stay in place, so its length is to be taken from
  // Position, not from Size.
  target.Seek(0);
  if (!target.Write(buffer.Data() + buffer.Position(), *length)) {
    buffer.MarkFailed();
    return false;
  }
  buffer.Seek(buffer.Position() + *length);
  return true;
}

std::optional<std::vector<std::uint8_t>> buffer_read_bytes(NetBuffer& buffer) {
  const std::optional<std::size_t> length = BlockLength(buffer);
  if (!length) return std::nullopt;
  std::vector<std::uint8_t> bytes(buffer.Data() + buffer.Position(),
                                  buffer.Data() + buffer.Position() + *length);
  buffer.Seek(buffer.Position() + *length);
  return bytes;
}
