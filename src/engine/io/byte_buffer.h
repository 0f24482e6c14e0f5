#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/io/io_result.h"

// A block of bytes with a read and write position: what saves, network messages and mods pack their
// values into. Values are little-endian whatever the machine. A read or write that does not fit is
// refused with an error and moves nothing; it never touches memory outside the block.
//
// The numbers of the kinds and value types are the ones files and mods see.

enum class BufferKind {
  Fixed = 0,  // its size never changes; a write past the end fails
  Grow = 1,   // a write past the end makes it larger
  Wrap = 2,   // the position goes round to the start at the end, for reads and writes alike
  Fast = 3,   // as Fixed; kept as its own number for mods
};

enum class BufferType {
  U8 = 1,
  S8 = 2,
  U16 = 3,
  S16 = 4,
  U32 = 5,
  S32 = 6,
  F16 = 7,
  F32 = 8,
  F64 = 9,
  Bool = 10,
  String = 11,  // UTF-8 followed by one zero byte
  U64 = 12,
  Text = 13,  // UTF-8 without a terminator
};

// A value as a mod or the save code hands it over. 64-bit integers keep their own alternative, since a
// double cannot hold every one of them.
using BufferValue = std::variant<double, std::uint64_t, std::string>;

class ByteBuffer {
 public:
  // `alignment` (1 or more) rounds the position up to a multiple of itself before each value.
  explicit ByteBuffer(std::size_t size = 0, BufferKind kind = BufferKind::Grow, std::size_t alignment = 1);
  static ByteBuffer FromBytes(std::span<const std::uint8_t> bytes, BufferKind kind = BufferKind::Grow);

  BufferKind Kind() const { return kind_; }
  std::size_t Size() const { return bytes_.size(); }
  std::size_t Tell() const { return position_; }
  // Any place from 0 to the size; a wrap buffer takes every place, counted round.
  bool Seek(std::size_t position);
  std::span<const std::uint8_t> Bytes() const { return bytes_; }
  std::span<std::uint8_t> Bytes() { return bytes_; }
  // The error of the last operation that failed, for mods and logs.
  const std::string& LastError() const { return lastError_; }

  bool WriteU8(std::uint8_t value) { return WriteRaw(&value, 1); }
  bool WriteS8(std::int8_t value) { return WriteU8(static_cast<std::uint8_t>(value)); }
  bool WriteU16(std::uint16_t value) { return WriteLittle(value, 2); }
  bool WriteS16(std::int16_t value) { return WriteU16(static_cast<std::uint16_t>(value)); }
  bool WriteU32(std::uint32_t value) { return WriteLittle(value, 4); }
  bool WriteS32(std::int32_t value) { return WriteU32(static_cast<std::uint32_t>(value)); }
  bool WriteU64(std::uint64_t value) { return WriteLittle(value, 8); }
  bool WriteF16(double value);
  bool WriteF32(float value);
  bool WriteF64(double value);
  bool WriteBool(bool value) { return WriteU8(value ? 1 : 0); }
  // Stops at a zero byte inside `text`, so that what is read back is what was written.
  bool WriteString(std::string_view text);
  bool WriteText(std::string_view text);
  // Numbers are cut toward zero and wrap to the type's width; a bool is anything but 0.
  bool Write(BufferType type, const BufferValue& value);

  std::optional<std::uint8_t> ReadU8();
  std::optional<std::int8_t> ReadS8();
  std::optional<std::uint16_t> ReadU16();
  std::optional<std::int16_t> ReadS16();
  std::optional<std::uint32_t> ReadU32();
  std::optional<std::int32_t> ReadS32();
  std::optional<std::uint64_t> ReadU64();
  std::optional<double> ReadF16();
  std::optional<float> ReadF32();
  std::optional<double> ReadF64();
  std::optional<bool> ReadBool();
  // Up to the zero byte, which is passed over; no zero byte before the end is an error.
  std::optional<std::string> ReadString();
  // Up to the next zero byte or the end, whichever comes first.
  std::optional<std::string> ReadText();
  // U64 comes back as std::uint64_t, the text types as text, the rest as double.
  std::optional<BufferValue> Read(BufferType type);

  // The size becomes `size`: new bytes are zero, the position stays inside.
  void Resize(std::size_t size);
  // Puts `count` bytes' worth of `value` of `type`, one after another, from `offset`, without moving
  // the position; the range must lie inside.
  bool Fill(std::size_t offset, BufferType type, const BufferValue& value, std::size_t count);
  // Copies `count` bytes of `source` from `sourceOffset` to `offset` here; a grow buffer makes room.
  bool CopyFrom(const ByteBuffer& source, std::size_t sourceOffset, std::size_t count, std::size_t offset);
  // A new buffer of the packed range; the range must lie inside.
  IoResult<ByteBuffer> Compress(std::size_t offset, std::size_t count) const;
  // A new grow buffer of the unpacked range, refused past the unpack limit.
  IoResult<ByteBuffer> Decompress(std::size_t offset, std::size_t count) const;
  IoResult<std::string> Base64(std::size_t offset, std::size_t count) const;
  static IoResult<ByteBuffer> FromBase64(std::string_view text);

  // The range goes to a file of the data folder through the safe replace.
  IoStatus Save(std::string_view path, std::size_t offset, std::size_t count) const;
  IoStatus Save(std::string_view path) const { return Save(path, 0, Size()); }
  // A whole file as a grow buffer, positioned at its start.
  static IoResult<ByteBuffer> Load(std::string_view path);

 private:
  bool Fail(std::string text);
  bool RangeInside(std::size_t offset, std::size_t count) const;
  // Where the next value starts once the position is rounded up to the alignment.
  std::size_t AlignedStart() const;
  // Where byte `index` of a value starting at `start` lies.
  std::size_t At(std::size_t start, std::size_t index) const;
  bool WriteRaw(const void* data, std::size_t count);
  bool ReadRaw(void* data, std::size_t count);
  bool WriteLittle(std::uint64_t value, std::size_t count);
  std::optional<std::uint64_t> ReadLittle(std::size_t count);

  std::vector<std::uint8_t> bytes_;
  BufferKind kind_ = BufferKind::Grow;
  std::size_t alignment_ = 1;
  std::size_t position_ = 0;
  std::string lastError_;
};
