/*
 * Checks the helpers that the relay transport builds on: wrapping 32-bit arithmetic, range
 * removal, length-prefixed strings and byte blocks, and buffer slices. Most tests write into a
 * NetBuffer, seek back to 0 and read again, since reads and writes share one position. Reads that
 * cannot be satisfied must report failure, not return partial data.
 */
#include "net/transport/net_utilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies from the start up to the current position, so call it after writing and before any Seek.
std::vector<std::uint8_t> Written(const NetBuffer& buffer) {
  return {buffer.Data(), buffer.Data() + buffer.Position()};
}

}  // namespace

TEST(NetUtilities, WrapAroundDifferencesAndReinterpretation) {
  // The difference is taken modulo 2^32 and read as signed: 4294967291 is 5 short of the wrap, so
  // 5 lies 10 after it.
  EXPECT_EQ(rudp_time_diff(5, 4294967291u), 10);
  EXPECT_EQ(rudp_time_diff(4294967291u, 5), -10);
  EXPECT_EQ(rudp_time_diff(0, 4294967295u), 1);
  EXPECT_EQ(rudp_time_diff(77, 77), 0);
  EXPECT_EQ(math_int32_to_uint32(-1), 4294967295u);
  EXPECT_EQ(math_uint32_to_int32(2147483648ll), INT32_MIN);
  EXPECT_EQ(math_uint32_to_int32(0xFFFFFFFBll), -5);
}

TEST(NetUtilities, RemoveRangeKeepsTheRestInOrder) {
  std::vector<int> list = {0, 1, 2, 3, 4, 5};
  // The arguments are a start index and a count: 2, 3 and 4 go.
  list_remove_range(list, 2, 3);
  EXPECT_EQ(list, (std::vector<int>{0, 1, 5}));
  // A count past the end is cut to what is left.
  list_remove_range(list, 1, 100);
  EXPECT_EQ(list, (std::vector<int>{0}));
}

TEST(NetUtilities, RelayStringsOnTheWire) {
  struct Case {
    std::string text;
    std::vector<std::uint8_t> bytes;
  };
  // The little-endian prefix counts UTF-16 units, not UTF-8 bytes: the two bytes C3 A9 become one
  // unit, 00E9.
  const Case cases[] = {
      {"", {0, 0, 0, 0}},
      {"map 1", {5, 0, 0, 0, 0x6D, 0, 0x61, 0, 0x70, 0, 0x20, 0, 0x31, 0}},
      {"\xC3\xA9", {1, 0, 0, 0, 0xE9, 0}},
      // Above U+FFFF a character takes the two units of a surrogate pair.
      {"\xF0\x9F\x99\x82", {2, 0, 0, 0, 0x3D, 0xD8, 0x42, 0xDE}},
  };
  for (const Case& c : cases) {
    NetBuffer buffer;
    ASSERT_TRUE(buffer_write_string(buffer, c.text));
    EXPECT_EQ(Written(buffer), c.bytes) << c.text;
    buffer.Seek(0);
    EXPECT_EQ(buffer_read_string(buffer), c.text);
    // The read must stop right behind the string, where a following field would begin.
    EXPECT_EQ(buffer.Position(), c.bytes.size());
  }
  NetBuffer buffer;
  const std::string longText(6000, 'x');
  buffer_write_string(buffer, longText);
  buffer.Seek(0);
  EXPECT_EQ(buffer_read_string(buffer), longText);
}

TEST(NetUtilities, LengthsFromTheWireAreCheckedBeforeUse) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Both readers must refuse each case. With a count of 3 and two bytes left, the string lacks
  // four bytes and the block one.
  const Case cases[] = {
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0}},
      {"count past the end", {3, 0, 0, 0, 0x41, 0}},
      {"huge count", {0xFF, 0xFF, 0xFF, 0x7F}},
      {"cut count", {1, 0}},
  };
  for (const Case& c : cases) {
    NetBuffer buffer(c.bytes.size());
    buffer.Write(c.bytes);
    buffer.Seek(0);
    EXPECT_FALSE(buffer_read_string(buffer)) << c.what;
    EXPECT_TRUE(buffer.Failed());
    buffer.ClearFailed();
    buffer.Seek(0);
    EXPECT_FALSE(buffer_read_bytes(buffer)) << c.what;
    buffer.ClearFailed();
    buffer.Seek(0);
    NetBuffer target(16, false);
    EXPECT_FALSE(buffer_read_bytes(buffer, target)) << c.what;
  }
  // A block that fits the source but not a fixed target is refused whole.
  NetBuffer source;
  const std::vector<std::uint8_t> eight(8, 7);
  buffer_write_bytes(source, eight);
  source.Seek(0);
  NetBuffer small(4, false);
  EXPECT_FALSE(buffer_read_bytes(source, small));
  EXPECT_EQ(small.Data()[0], 0);
}

TEST(NetUtilities, ByteBlocksCopyToTheTargetsStart) {
  NetBuffer source;
  buffer_write_bytes(source, {});
  const std::vector<std::uint8_t> three = {1, 2, 3};
  buffer_write_bytes(source, three);
  source.Seek(0);
  NetBuffer target(8, false);
  target.Seek(5);
  ASSERT_TRUE(buffer_read_bytes(source, target));
  // Even an empty block moves the target from 5 to 0, while the source advances past its four-byte
  // length.
  EXPECT_EQ(target.Position(), 0u);
  EXPECT_EQ(source.Position(), 4u);
  ASSERT_TRUE(buffer_read_bytes(source, target));
  EXPECT_EQ(target.Position(), 3u);
  EXPECT_EQ(target.Data()[2], 3);
  EXPECT_EQ(source.Position(), source.Size());
}

TEST(NetUtilities, SlicesCoverTheWrittenPartOrTheirRange) {
  NetBuffer buffer(100);
  buffer.WriteU32(9);
  // Without a range the slice ends at the write position, not at the capacity of 100.
  EXPECT_EQ(rudp_buffer_slice(buffer).count, 4u);
  // Only 100 - 90 = 10 bytes remain, so the requested 50 are clipped.
  EXPECT_EQ(rudp_buffer_slice(buffer, 90, 50).Bytes().size(), 10u);
  EXPECT_EQ(rudp_empty_buffer_slice().count, 0u);
}
