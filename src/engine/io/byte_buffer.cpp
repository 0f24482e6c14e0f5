/*
 * Keeps a byte array with a position at which values are written and read, numbers in
 * little-endian order. Sequential calls first round the position up to the alignment, then check
 * the room, and move the position only on success; a wrapping buffer carries on at its beginning,
 * and a growing one gets longer on writes. Fill, CopyFrom and the calls that compress, encode or
 * save take explicit offsets instead and leave the position alone. Failures of member calls that
 * change the buffer leave their text in `lastError_`, while those that return an IoResult or
 * IoStatus carry it there.
 */
#include "engine/io/byte_buffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/base/format.h"
#include "engine/base/math.h"
#include "engine/io/base64.h"
#include "engine/io/compress.h"
#include "engine/io/files.h"
#include "engine/io/half_float.h"

namespace {

// Text counts as 0. A whole number above 2^53 may be rounded, which is why WholeOf looks for the
// integer first.
double NumberOf(const BufferValue& value) {
  if (const double* number = std::get_if<double>(&value)) return *number;
  if (const std::uint64_t* whole = std::get_if<std::uint64_t>(&value)) return static_cast<double>(*whole);
  return 0;
}

// Cut toward zero, then wrapped to 64 bits, so that -1 written as u16 reads back 65535.
std::uint64_t WholeOf(const BufferValue& value) {
  if (const std::uint64_t* whole = std::get_if<std::uint64_t>(&value)) return *whole;
  const double number = NumberOf(value);
  // Values from 2^63 up to 2^64 fit an unsigned 64-bit integer but not a signed one, so they are
  // cast directly instead of passing through ToInt64.
  if (number >= 0x1p63 && number < 0x1p64) return static_cast<std::uint64_t>(number);
  return static_cast<std::uint64_t>(ToInt64(number));
}

}  // namespace

// The bytes start as zeros. An alignment of 0 is raised to 1, since AlignedStart divides by it.
ByteBuffer::ByteBuffer(std::size_t size, BufferKind kind, std::size_t alignment)
    : bytes_(size), kind_(kind), alignment_(std::max<std::size_t>(alignment, 1)) {}

ByteBuffer ByteBuffer::FromBytes(std::span<const std::uint8_t> bytes, BufferKind kind) {
  ByteBuffer buffer(0, kind);
  buffer.bytes_.assign(bytes.begin(), bytes.end());
  return buffer;
}

// Returns false so that a caller can record the reason and give up in one statement. Functions
// that return an optional call it and then return nullopt themselves.
bool ByteBuffer::Fail(std::string text) {
  lastError_ = std::move(text);
  return false;
}

// A wrapping buffer takes any position modulo its size, so 10 in a buffer of 8 becomes 2; an empty
// one has to be refused, as there is nothing to divide by. In the other kinds the position just
// past the last byte is valid, which is where appending starts.
bool ByteBuffer::Seek(std::size_t position) {
  if (kind_ == BufferKind::Wrap) {
    if (bytes_.empty()) return Fail("the buffer is empty");
    position_ = position % bytes_.size();
    return true;
  }
  if (position > bytes_.size()) {
    return Fail(Format("cannot seek to {} in a buffer of {} bytes", position, bytes_.size()));
  }
  position_ = position;
  return true;
}

// Compares `count` with what is left after `offset` rather than adding the two, since a huge sum
// could wrap round and look small. The first test must come first, as it keeps the subtraction
// from going below zero.
bool ByteBuffer::RangeInside(std::size_t offset, std::size_t count) const {
  return offset <= bytes_.size() && count <= bytes_.size() - offset;
}

// With an alignment of 4, position 5 gives (5 + 3) / 4 * 4 = 8, and 8 stays 8. Outside wrapping
// buffers the result can lie past the end, so callers must check it before they touch the bytes.
std::size_t ByteBuffer::AlignedStart() const {
  const std::size_t start = (position_ + alignment_ - 1) / alignment_ * alignment_;
  if (kind_ == BufferKind::Wrap && !bytes_.empty()) return start % bytes_.size();
  return start;
}

// The caller must already know that the range fits and, for a wrapping buffer, that it is not
// empty, because the size is the divisor here.
std::size_t ByteBuffer::At(std::size_t start, std::size_t index) const {
  return kind_ == BufferKind::Wrap ? (start + index) % bytes_.size() : start + index;
}

// All checks come before the first byte is stored, so a refused write changes neither the bytes
// nor the position.
bool ByteBuffer::WriteRaw(const void* data, std::size_t count) {
  const std::size_t start = AlignedStart();
  if (kind_ == BufferKind::Wrap) {
    // A longer write would run over its own beginning.
    if (bytes_.empty() || count > bytes_.size()) {
      return Fail(Format("{} bytes do not fit in a wrapping buffer of {}", count, bytes_.size()));
    }
  } else if (start > bytes_.size() || count > bytes_.size() - start) {
    if (kind_ != BufferKind::Grow) {
      return Fail(
          Format("writing {} bytes at {} passes the end of a buffer of {}", count, start, bytes_.size()));
    }
    // Also covers a start past the old end: with 5 bytes, alignment 4 and the position at 5, a
    // 2-byte write starts at 8 and makes the size 10, and the skipped bytes 5 to 7 become zeros.
    bytes_.resize(start + count);
  }
  const auto* from = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < count; ++i) bytes_[At(start, i)] = from[i];
  position_ = kind_ == BufferKind::Wrap ? (start + count) % bytes_.size() : start + count;
  return true;
}

// Mirrors WriteRaw, except that no kind of buffer grows for a read. On failure `data` is left as
// it was, so callers must not use it.
bool ByteBuffer::ReadRaw(void* data, std::size_t count) {
  const std::size_t start = AlignedStart();
  // `start` is compared first, since the subtraction would wrap round if it lay past the end.
  const bool fits = kind_ == BufferKind::Wrap ? !bytes_.empty() && count <= bytes_.size()
                                              : start <= bytes_.size() && count <= bytes_.size() - start;
  if (!fits) {
    return Fail(
        Format("reading {} bytes at {} passes the end of a buffer of {}", count, start, bytes_.size()));
  }
  auto* to = static_cast<std::uint8_t*>(data);
  for (std::size_t i = 0; i < count; ++i) to[i] = bytes_[At(start, i)];
  position_ = kind_ == BufferKind::Wrap ? (start + count) % bytes_.size() : start + count;
  return true;
}

// `count` may be at most 8, the size of the scratch array. Shifting gives the same order on every
// machine: 0x1234 in 2 bytes is stored as 0x34, 0x12. The bytes go out in one WriteRaw call, so
// alignment applies to the value and not to each byte.
bool ByteBuffer::WriteLittle(std::uint64_t value, std::size_t count) {
  std::uint8_t bytes[8];
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  return WriteRaw(bytes, count);
}

std::optional<std::uint64_t> ByteBuffer::ReadLittle(std::size_t count) {
  std::uint8_t bytes[8];
  if (!ReadRaw(bytes, count)) return std::nullopt;
  std::uint64_t value = 0;
  // Each byte is widened to 64 bits before the shift, which can reach 56 and would be too far for
  // an int.
  for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes[i]} << (8 * i);
  return value;
}

bool ByteBuffer::WriteF16(double value) { return WriteU16(HalfFromDouble(value)); }
bool ByteBuffer::WriteF32(float value) { return WriteU32(std::bit_cast<std::uint32_t>(value)); }
bool ByteBuffer::WriteF64(double value) { return WriteU64(std::bit_cast<std::uint64_t>(value)); }

// Stores no length and no terminator, so ReadText finds the end of this text only at a later zero
// byte or at the end of the buffer.
bool ByteBuffer::WriteText(std::string_view text) { return WriteRaw(text.data(), text.size()); }

bool ByteBuffer::WriteString(std::string_view text) {
  // Cuts at the first zero byte, where ReadString would stop anyway; without one, find returns
  // npos and the whole text stays.
  text = text.substr(0, text.find('\0'));
  // A string_view need not end in a zero byte, so a copy supplies the one that is written along
  // with the text.
  std::string terminated(text);
  return WriteRaw(terminated.c_str(), terminated.size() + 1);
}

// Converts whatever `value` holds to the type asked for. Text given for a numeric type is written
// as 0, and a number given for a text type is written as its digits.
bool ByteBuffer::Write(BufferType type, const BufferValue& value) {
  const std::uint64_t whole = std::holds_alternative<std::string>(value) ? 0 : WholeOf(value);
  switch (type) {
    case BufferType::U8:
    // Signed and unsigned types share a case because the low bits are the same: -1 as S8 and 255
    // as U8 both store 0xFF.
    case BufferType::S8: return WriteU8(static_cast<std::uint8_t>(whole));
    case BufferType::U16:
    case BufferType::S16: return WriteU16(static_cast<std::uint16_t>(whole));
    case BufferType::U32:
    case BufferType::S32: return WriteU32(static_cast<std::uint32_t>(whole));
    case BufferType::U64: return WriteU64(whole);
    case BufferType::F16: return WriteF16(NumberOf(value));
    case BufferType::F32: return WriteF32(static_cast<float>(NumberOf(value)));
    case BufferType::F64: return WriteF64(NumberOf(value));
    case BufferType::Bool: return WriteBool(NumberOf(value) != 0);
    case BufferType::String:
    case BufferType::Text: {
      const std::string* text = std::get_if<std::string>(&value);
      const std::string shown = text ? *text : NumberText(NumberOf(value));
      return type == BufferType::String ? WriteString(shown) : WriteText(shown);
    }
  }
  return Fail("unknown value type");
}

std::optional<std::uint8_t> ByteBuffer::ReadU8() {
  auto value = ReadLittle(1);
  return value ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*value)) : std::nullopt;
}
// The narrowing cast brings the sign back: a stored 0xFF arrives as 255 and becomes -1. ReadS16
// and ReadS32 work the same way.
std::optional<std::int8_t> ByteBuffer::ReadS8() {
  auto value = ReadLittle(1);
  return value ? std::optional<std::int8_t>(static_cast<std::int8_t>(*value)) : std::nullopt;
}
std::optional<std::uint16_t> ByteBuffer::ReadU16() {
  auto value = ReadLittle(2);
  return value ? std::optional<std::uint16_t>(static_cast<std::uint16_t>(*value)) : std::nullopt;
}
std::optional<std::int16_t> ByteBuffer::ReadS16() {
  auto value = ReadLittle(2);
  return value ? std::optional<std::int16_t>(static_cast<std::int16_t>(*value)) : std::nullopt;
}
std::optional<std::uint32_t> ByteBuffer::ReadU32() {
  auto value = ReadLittle(4);
  return value ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*value)) : std::nullopt;
}
std::optional<std::int32_t> ByteBuffer::ReadS32() {
  auto value = ReadLittle(4);
  return value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*value)) : std::nullopt;
}
std::optional<std::uint64_t> ByteBuffer::ReadU64() { return ReadLittle(8); }
std::optional<double> ByteBuffer::ReadF16() {
  auto value = ReadU16();
  return value ? std::optional<double>(HalfToDouble(*value)) : std::nullopt;
}
std::optional<float> ByteBuffer::ReadF32() {
  auto value = ReadU32();
  return value ? std::optional<float>(std::bit_cast<float>(*value)) : std::nullopt;
}
std::optional<double> ByteBuffer::ReadF64() {
  auto value = ReadU64();
  return value ? std::optional<double>(std::bit_cast<double>(*value)) : std::nullopt;
}
std::optional<bool> ByteBuffer::ReadBool() {
  auto value = ReadU8();
  return value ? std::optional<bool>(*value != 0) : std::nullopt;
}

// Looks for the terminator before moving, so text without one leaves the position where it was.
std::optional<std::string> ByteBuffer::ReadString() {
  const std::size_t start = AlignedStart();
  // A wrapping buffer is searched for one lap at most. In the others an aligned start past the end
  // leaves no room instead of a negative amount, and the search then fails below.
  const std::size_t room =
      kind_ == BufferKind::Wrap ? bytes_.size() : bytes_.size() - std::min(start, bytes_.size());
  std::string text;
  for (std::size_t i = 0; i < room; ++i) {
    const std::uint8_t byte = bytes_[At(start, i)];
    if (byte == 0) {
      // The extra 1 steps over the terminator, so the next read starts after it.
      position_ = kind_ == BufferKind::Wrap ? (start + i + 1) % bytes_.size() : start + i + 1;
      return text;
    }
    text += static_cast<char>(byte);
  }
  Fail(Format("the text at {} has no end before the end of the buffer", start));
  return std::nullopt;
}

// Unlike ReadString, accepts the end of the buffer as the end of the text, so reading at the very
// end gives an empty string and not an error.
std::optional<std::string> ByteBuffer::ReadText() {
  const std::size_t start = AlignedStart();
  if (kind_ != BufferKind::Wrap && start > bytes_.size()) {
    Fail(Format("reading at {} passes the end of a buffer of {}", start, bytes_.size()));
    return std::nullopt;
  }
  const std::size_t room = kind_ == BufferKind::Wrap ? bytes_.size() : bytes_.size() - start;
  std::string text;
  std::size_t used = 0;
  while (used < room) {
    // `used` counts the zero byte too, so the position ends up beyond it although it is not part
    // of the text.
    const std::uint8_t byte = bytes_[At(start, used++)];
    if (byte == 0) break;
    text += static_cast<char>(byte);
  }
  // An empty wrapping buffer gets here with nothing read, and must not be used as a divisor.
  position_ = kind_ == BufferKind::Wrap && !bytes_.empty() ? (start + used) % bytes_.size() : start + used;
  return text;
}

std::optional<BufferValue> ByteBuffer::Read(BufferType type) {
  // Numbers of up to 32 bits, the floating-point types and Bool (as 1 or 0) all fit a double
  // exactly. U64 is handled apart, since a double would round large values.
  auto number = [](auto value) -> std::optional<BufferValue> {
    if (!value) return std::nullopt;
    return BufferValue(static_cast<double>(*value));
  };
  switch (type) {
    case BufferType::U8: return number(ReadU8());
    case BufferType::S8: return number(ReadS8());
    case BufferType::U16: return number(ReadU16());
    case BufferType::S16: return number(ReadS16());
    case BufferType::U32: return number(ReadU32());
    case BufferType::S32: return number(ReadS32());
    case BufferType::F16: return number(ReadF16());
    case BufferType::F32: return number(ReadF32());
    case BufferType::F64: return number(ReadF64());
    case BufferType::Bool: return number(ReadBool());
    case BufferType::U64: {
      auto value = ReadU64();
      return value ? std::optional<BufferValue>(*value) : std::nullopt;
    }
    case BufferType::String:
    case BufferType::Text: {
      auto text = type == BufferType::String ? ReadString() : ReadText();
      return text ? std::optional<BufferValue>(std::move(*text)) : std::nullopt;
    }
  }
  Fail("unknown value type");
  return std::nullopt;
}

void ByteBuffer::Resize(std::size_t size) {
  bytes_.resize(size);
  if (kind_ == BufferKind::Wrap) {
    // Keeps the position inside the new size, as Seek does: position 10 in a buffer cut to 8 moves
    // to 2, while the other kinds stop at the new end.
    position_ = size ? position_ % size : 0;
  } else {
    position_ = std::min(position_, size);
  }
}

// `count` is in bytes, not values: filling 5 bytes with the U16 value 0x0102 gives 02 01 02 01 02.
// The range must exist already, even in a growing buffer.
bool ByteBuffer::Fill(std::size_t offset, BufferType type, const BufferValue& value, std::size_t count) {
  if (!RangeInside(offset, count)) {
    return Fail(
        Format("filling {} bytes at {} passes the end of a buffer of {}", count, offset, bytes_.size()));
  }
  // One value written to a scratch buffer gives the pattern that is repeated; a last partial copy
  // is cut off.
  ByteBuffer pattern(0, BufferKind::Grow);
  // Empty Text yields no bytes, and the loop below would then divide by zero. An empty String
  // still yields its terminator, so it fills with zeros.
  if (!pattern.Write(type, value) || pattern.Size() == 0) return Fail("nothing to fill with");
  for (std::size_t i = 0; i < count; ++i) bytes_[offset + i] = pattern.bytes_[i % pattern.Size()];
  return true;
}

// Ranges are plain offsets here, so even a wrapping buffer does not carry on at its beginning.
bool ByteBuffer::CopyFrom(const ByteBuffer& source, std::size_t sourceOffset, std::size_t count,
                          std::size_t offset) {
  if (!source.RangeInside(sourceOffset, count)) {
    return Fail(Format("copying {} bytes from {} passes the end of a buffer of {}", count, sourceOffset,
                       source.Size()));
  }
  if (!RangeInside(offset, count)) {
    // A growing buffer may be extended from its end or from inside, but a copy that starts beyond
    // the end is refused, so it never leaves a gap.
    if (kind_ != BufferKind::Grow || offset > bytes_.size()) {
      return Fail(
          Format("copying {} bytes to {} passes the end of a buffer of {}", count, offset, bytes_.size()));
    }
    // When the buffer copies from itself, this may move the source bytes as well, so the data
    // pointers must be taken only after it.
    bytes_.resize(offset + count);
  }
  // memmove, since a buffer may copy within itself.
  if (count > 0) std::memmove(bytes_.data() + offset, source.bytes_.data() + sourceOffset, count);
  return true;
}

// The packed bytes go into a new buffer and this one stays unchanged.
IoResult<ByteBuffer> ByteBuffer::Compress(std::size_t offset, std::size_t count) const {
  if (!RangeInside(offset, count))
    return IoResult<ByteBuffer>::Fail("the range passes the end of the buffer");
  return FromBytes(ZlibCompress(std::span(bytes_).subspan(offset, count)));
}

IoResult<ByteBuffer> ByteBuffer::Decompress(std::size_t offset, std::size_t count) const {
  if (!RangeInside(offset, count))
    return IoResult<ByteBuffer>::Fail("the range passes the end of the buffer");
  auto unpacked = ZlibDecompress(std::span(bytes_).subspan(offset, count));
  // Passes on the reason from ZlibDecompress, such as for data that is not a valid stream.
  if (!unpacked) return IoResult<ByteBuffer>::Fail(unpacked.error);
  return FromBytes(*unpacked);
}

IoResult<std::string> ByteBuffer::Base64(std::size_t offset, std::size_t count) const {
  if (!RangeInside(offset, count))
    return IoResult<std::string>::Fail("the range passes the end of the buffer");
  return Base64Encode(std::span(bytes_).subspan(offset, count));
}

// Accepts what Base64Decode accepts, so line breaks in the text and missing padding do no harm.
IoResult<ByteBuffer> ByteBuffer::FromBase64(std::string_view text) {
  auto bytes = Base64Decode(text);
  if (!bytes) return IoResult<ByteBuffer>::Fail(bytes.error);
  return FromBytes(*bytes);
}

// Writes just the given range, wherever the position stands; a bad range is refused before the
// file is touched.
IoStatus ByteBuffer::Save(std::string_view path, std::size_t offset, std::size_t count) const {
  if (!RangeInside(offset, count)) return IoStatus::Fail("the range passes the end of the buffer");
  return FileWriteBytes(path, std::span(bytes_).subspan(offset, count));
}

IoResult<ByteBuffer> ByteBuffer::Load(std::string_view path) {
  auto bytes = FileReadBytes(path);
  if (!bytes) return IoResult<ByteBuffer>::Fail(bytes.error);
  return FromBytes(*bytes);
}
