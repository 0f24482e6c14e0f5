/*
 * Drives a byte buffer through typed writes, seeks and reads, then checks the half-precision
 * conversion behind its F16 values. The buffer keeps one position that reads and writes share, so
 * the tests seek back before they read what they wrote. Reads return an empty optional on failure
 * and writes return false, and the tests pin the position after such failures as well as the
 * results. The range calls (fill, copy, compress, Base64, save) take explicit offsets instead, and
 * the file part needs FilesOpen to have run first.
 */
#include "engine/io/byte_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/io/files.h"
#include "engine/io/half_float.h"
#include "engine/io/temp_folder.h"

TEST(ByteBuffer, EveryTypeGoesInLittleEndianAndComesBack) {
  ByteBuffer buffer;
  ASSERT_TRUE(buffer.WriteU32(0x01020304));
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.Bytes().begin(), buffer.Bytes().end()),
            (std::vector<std::uint8_t>{4, 3, 2, 1}));
  buffer.WriteU8(250);
  buffer.WriteS8(-5);
  buffer.WriteU16(65535);
  buffer.WriteS16(-30000);
  buffer.WriteS32(-2'000'000'000);
  buffer.WriteU64(0xFEDCBA9876543210u);
  // -1.5 has an exact half-precision form, so it can be compared with plain equality; 0.1 has
  // none, and is used just for the wider types, each compared with a literal of its own width.
  buffer.WriteF16(-1.5);
  buffer.WriteF32(0.1f);
  buffer.WriteF64(0.1);
  buffer.WriteBool(true);
  buffer.WriteString("Tillwick.main");
  buffer.WriteText("end");

  // Skips the four bytes of the U32 that was already checked byte by byte.
  ASSERT_TRUE(buffer.Seek(4));
  EXPECT_EQ(buffer.ReadU8(), 250);
  EXPECT_EQ(buffer.ReadS8(), -5);
  EXPECT_EQ(buffer.ReadU16(), 65535);
  EXPECT_EQ(buffer.ReadS16(), -30000);
  EXPECT_EQ(buffer.ReadS32(), -2'000'000'000);
  EXPECT_EQ(buffer.ReadU64(), 0xFEDCBA9876543210u);
  EXPECT_EQ(buffer.ReadF16(), -1.5);
  EXPECT_EQ(buffer.ReadF32(), 0.1f);
  EXPECT_EQ(buffer.ReadF64(), 0.1);
  EXPECT_EQ(buffer.ReadBool(), true);
  EXPECT_EQ(buffer.ReadString(), "Tillwick.main");
  EXPECT_EQ(buffer.ReadText(), "end");
  // Equal position and size prove that the reads consumed exactly the bytes the writes produced,
  // with nothing skipped or left over.
  EXPECT_EQ(buffer.Tell(), buffer.Size());
}

TEST(ByteBuffer, ValuesByTypeNumberConvertAsModsExpect) {
  ByteBuffer buffer;
  // Whole types drop the fraction toward zero (-7.9 gives -7, not -8) and wrap to their width: -1
  // becomes 65535 as U16 and 256 becomes 0 as U8. For Bool, 0.25 already counts as true. The
  // largest U64 is passed as an integer because a double cannot hold 2^64 - 1 exactly.
  const std::pair<BufferType, BufferValue> writes[] = {
      {BufferType::U16, -1.0},
      {BufferType::S8, 3.9},
      {BufferType::S32, -7.9},
      {BufferType::Bool, 0.25},
      {BufferType::U8, 256.0},
      {BufferType::String, 12.0},
      {BufferType::U64, std::uint64_t{18446744073709551615u}},
      {BufferType::F64, std::nan("")},
  };
  for (const auto& [type, value] : writes) ASSERT_TRUE(buffer.Write(type, value));
  buffer.Seek(0);
  // Values compare equal only when they hold the same alternative, so these lines also pin the
  // result type: numbers come back as double, U64 as a 64-bit integer.
  EXPECT_EQ(buffer.Read(BufferType::U16), BufferValue(65535.0));
  EXPECT_EQ(buffer.Read(BufferType::S8), BufferValue(3.0));
  EXPECT_EQ(buffer.Read(BufferType::S32), BufferValue(-7.0));
  EXPECT_EQ(buffer.Read(BufferType::Bool), BufferValue(1.0));
  EXPECT_EQ(buffer.Read(BufferType::U8), BufferValue(0.0));
  EXPECT_EQ(buffer.Read(BufferType::String), BufferValue(std::string("12")));
  EXPECT_EQ(buffer.Read(BufferType::U64), BufferValue(std::uint64_t{18446744073709551615u}));
  // NaN is unequal to itself, so the value has to be taken out and tested.
  EXPECT_TRUE(std::isnan(std::get<double>(*buffer.Read(BufferType::F64))));
}

TEST(ByteBuffer, ReadingPastTheEndIsAnErrorThatMovesNothing) {
  for (BufferType type : {BufferType::U16, BufferType::S16, BufferType::U32, BufferType::S32, BufferType::F16,
                          BufferType::F32, BufferType::F64, BufferType::U64, BufferType::String}) {
    ByteBuffer buffer = ByteBuffer::FromBytes(std::vector<std::uint8_t>{'a', 'b', 'c'});
    // One byte is left, too few for any of the numeric types listed. String fails as well, since
    // 'c' is not followed by the byte that ends a string.
    ASSERT_TRUE(buffer.Seek(2));
    EXPECT_EQ(buffer.Read(type), std::nullopt) << static_cast<int>(type);
    EXPECT_EQ(buffer.Tell(), 2u);
    EXPECT_FALSE(buffer.LastError().empty());
  }
  ByteBuffer buffer = ByteBuffer::FromBytes(std::vector<std::uint8_t>{1});
  EXPECT_FALSE(buffer.Seek(2));
  // The end itself is a valid position, although nothing can be read there; one step further is
  // refused.
  buffer.Seek(1);
  EXPECT_EQ(buffer.ReadU8(), std::nullopt);
  EXPECT_EQ(buffer.ReadText(), "");  // text simply stops at the end
}

TEST(ByteBuffer, KindsDecideWhatHappensAtTheEnd) {
  ByteBuffer fixed(3, BufferKind::Fixed);
  EXPECT_TRUE(fixed.WriteU16(1));
  // Would need bytes 2 and 3 of a three-byte buffer. The refusal leaves the position at 2 rather
  // than writing half the value.
  EXPECT_FALSE(fixed.WriteU16(2));
  EXPECT_EQ(fixed.Size(), 3u);
  EXPECT_EQ(fixed.Tell(), 2u);
  // A string takes one byte more than its characters: "ab" needs three, while the empty string
  // fits in the single byte left.
  EXPECT_FALSE(fixed.WriteString("ab"));
  EXPECT_TRUE(fixed.WriteString(""));

  ByteBuffer grow(0, BufferKind::Grow);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(grow.WriteU32(static_cast<std::uint32_t>(i)));
  EXPECT_EQ(grow.Size(), 4000u);

  // A wrapping buffer carries a value round the end.
  ByteBuffer wrap(3, BufferKind::Wrap);
  ASSERT_TRUE(wrap.Seek(2));
  // The low byte 0xAA lands on index 2, the high byte 0xBB goes round to index 0, and the position
  // ends at 1.
  ASSERT_TRUE(wrap.WriteU16(0xBBAA));
  EXPECT_EQ(wrap.Tell(), 1u);
  EXPECT_EQ(wrap.Bytes()[2], 0xAA);
  EXPECT_EQ(wrap.Bytes()[0], 0xBB);
  wrap.Seek(5);  // counted round: 2
  EXPECT_EQ(wrap.ReadU16(), 0xBBAA);
  EXPECT_FALSE(wrap.WriteU32(1));  // bigger than the whole buffer
  EXPECT_FALSE(ByteBuffer(0, BufferKind::Wrap).WriteU8(1));
}

TEST(ByteBuffer, AlignmentPadsBeforeEachValue) {
  ByteBuffer buffer(0, BufferKind::Grow, 4);
  buffer.WriteU8(1);
  // Padding moves this value from offset 1 to 4, so it fills 4 to 7 and the last byte lands on 8.
  // Nothing is padded after the last value, hence a size of 9.
  buffer.WriteU32(2);
  buffer.WriteU8(3);
  EXPECT_EQ(buffer.Size(), 9u);
  buffer.Seek(0);
  // The reads must follow the same alignment as the writes, or the U32 would be taken from the
  // padding.
  EXPECT_EQ(buffer.ReadU8(), 1);
  EXPECT_EQ(buffer.ReadU32(), 2u);
  EXPECT_EQ(buffer.ReadU8(), 3);

  ByteBuffer fixed(6, BufferKind::Fixed, 4);
  fixed.WriteU8(1);
  EXPECT_FALSE(fixed.WriteU32(2));  // would start at 4 and end at 8
  // The failed write must not leave the position on the padded offset 4.
  EXPECT_EQ(fixed.Tell(), 1u);
}

TEST(ByteBuffer, RangesCopyFillPackAndTravel) {
  TempFolder temp;
  ASSERT_TRUE(FilesOpen(temp.Path(), ""));
  ByteBuffer buffer(8, BufferKind::Fixed);
  // 513 is 0x0201, stored as 1, 2. Seven bytes hold three whole values and the first half of a
  // fourth; byte 7 keeps its zero.
  ASSERT_TRUE(buffer.Fill(0, BufferType::U16, 513.0, 7));
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.Bytes().begin(), buffer.Bytes().end()),
            (std::vector<std::uint8_t>{1, 2, 1, 2, 1, 2, 1, 0}));
  EXPECT_FALSE(buffer.Fill(4, BufferType::U8, 9.0, 5));
  // Bytes 0 to 3 (1, 2, 1, 2) go to 3 to 6. A plain forward loop would overwrite byte 3 with 1
  // before reading it and leave 1 at index 6 instead of 2.
  ASSERT_TRUE(buffer.CopyFrom(buffer, 0, 4, 3));  // overlapping, within itself
  EXPECT_EQ(buffer.Bytes()[3], 1);
  EXPECT_EQ(buffer.Bytes()[6], 2);
  EXPECT_FALSE(buffer.CopyFrom(buffer, 6, 4, 0));

  auto packed = buffer.Compress(2, 6);
  ASSERT_TRUE(packed);
  auto unpacked = packed->Decompress(0, packed->Size());
  ASSERT_TRUE(unpacked);
  EXPECT_EQ(std::vector<std::uint8_t>(unpacked->Bytes().begin(), unpacked->Bytes().end()),
            std::vector<std::uint8_t>(buffer.Bytes().begin() + 2, buffer.Bytes().end()));
  // Plain buffer bytes are not a compressed stream, so unpacking them has to fail.
  EXPECT_FALSE(buffer.Decompress(0, 8));
  EXPECT_FALSE(buffer.Compress(7, 2));

  EXPECT_EQ(*buffer.Base64(0, 3), "AQIB");
  EXPECT_EQ(ByteBuffer::FromBase64("AQIB")->Size(), 3u);
  EXPECT_FALSE(ByteBuffer::FromBase64("A!"));

  // Saves four bytes from offset 1, which is why the first loaded byte is compared with index 1.
  ASSERT_TRUE(buffer.Save("saveData0/Data.cin", 1, 4));
  auto loaded = ByteBuffer::Load("saveData0/Data.cin");
  ASSERT_TRUE(loaded) << loaded.error;
  EXPECT_EQ(loaded->Size(), 4u);
  EXPECT_EQ(loaded->Tell(), 0u);
  EXPECT_EQ(loaded->ReadU8(), buffer.Bytes()[1]);
  EXPECT_FALSE(buffer.Save("../escape.bin"));

  // Shrinking below the position must pull it back to the new end.
  buffer.Seek(8);
  buffer.Resize(2);
  EXPECT_EQ(buffer.Tell(), 2u);
  EXPECT_EQ(buffer.Size(), 2u);
}

TEST(HalfFloat, RoundsToTheNearestHalfAndBack) {
  const double inf = std::numeric_limits<double>::infinity();
  // A half has a sign bit, five exponent bits and ten fraction bits. Near the top its step is 32,
  // so 65520 lies midway between 65504 and the next step. At the bottom, 0x1.FFFp-15 is 1023.875
  // subnormal steps and rounds to 1024, which is the first normal, 0x0400.
  const struct {
    double value;
    std::uint16_t half;
    double back;
  } cases[] = {
      {0.0, 0x0000, 0.0},
      {-0.0, 0x8000, -0.0},
      {1.0, 0x3C00, 1.0},
      {-2.0, 0xC000, -2.0},
      {0.1, 0x2E66, 0.0999755859375},
      {65504.0, 0x7BFF, 65504.0},
      {65519.99, 0x7BFF, 65504.0},
      {65520.0, 0x7C00, inf},  // the tie goes to the even side: infinity
      {1e10, 0x7C00, inf},
      {inf, 0x7C00, inf},
      {-inf, 0xFC00, -inf},
      {0x1p-14, 0x0400, 0x1p-14},             // the smallest normal
      {0x1p-24, 0x0001, 0x1p-24},             // the smallest subnormal
      {0x1p-25, 0x0000, 0.0},                 // half of it ties to even: zero
      {0x1.8p-24, 0x0002, 0x1p-23},           // 1.5 steps ties to even: 2 steps
      {0x3FFp-24, 0x03FF, 0x3FFp-24},         // the largest subnormal
      {0x1.FFFp-15, 0x0400, 0x1p-14},         // rounds up into the normals
      {1.0 + 0x1p-11, 0x3C00, 1.0},           // tie, even fraction stays
      {1.0 + 0x3p-11, 0x3C02, 1.0 + 0x1p-9},  // tie, odd fraction rounds up
      {-0x1p-26, 0x8000, -0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HalfFromDouble(c.value), c.half) << c.value;
    const double back = HalfToDouble(c.half);
    EXPECT_EQ(back, c.back) << c.value;
    // 0.0 and -0.0 compare equal, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back), std::signbit(c.back)) << c.value;
  }
  EXPECT_EQ(HalfFromDouble(std::nan("")) & 0x7C00, 0x7C00);
  // With all exponent bits set, a zero fraction would mean infinity, so a NaN must keep some
  // fraction bit.
  EXPECT_NE(HalfFromDouble(std::nan("")) & 0x03FF, 0);
  EXPECT_TRUE(std::isnan(HalfToDouble(0x7E00)));
  EXPECT_TRUE(std::isnan(HalfToDouble(0xFC01)));

  // Every half survives a trip through a buffer.
  ByteBuffer buffer;
  for (int bits = 0; bits < 0x10000; ++bits) {
    const double value = HalfToDouble(static_cast<std::uint16_t>(bits));
    // NaN patterns are left out, as the round trip is not required to keep their exact bits.
    if (std::isnan(value)) continue;
    buffer.Seek(0);
    buffer.WriteF16(value);
    buffer.Seek(0);
    ASSERT_EQ(HalfFromDouble(*buffer.ReadF16()), bits);
  }
}
