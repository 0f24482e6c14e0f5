/*
 * Packs bytes into zlib streams and unpacks them under an output limit. A failed unpack must come
 * back as an error with text, whether the stream is damaged, incomplete, followed by extra data or
 * too large once unpacked.
 */
#include "engine/io/compress.h"

#include <gtest/gtest.h>

TEST(Zlib, PackedDataUnpacksToTheSameBytes) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 50000; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7 % 251));
  const auto packed = ZlibCompress(bytes);
  ASSERT_FALSE(packed.empty());
  EXPECT_EQ(packed[0], 0x78);  // a zlib header, not raw deflate
  auto unpacked = ZlibDecompress(packed);
  ASSERT_TRUE(unpacked) << unpacked.error;
  EXPECT_EQ(*unpacked, bytes);
  EXPECT_EQ(ZlibDecompress(ZlibCompress({}))->size(), 0u);
}

TEST(Zlib, ABombStopsAtTheLimit) {
  // 16 MiB of zeros shrink below 100000 bytes, so input size says little about output size. The
  // limit of 1 MiB is 1048576 bytes, the number the error has to name.
  const std::vector<std::uint8_t> zeros(16u << 20);
  const auto packed = ZlibCompress(zeros, 9);
  ASSERT_LT(packed.size(), 100000u);
  auto refused = ZlibDecompress(packed, 1u << 20);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error.find("1048576"), std::string::npos) << refused.error;
  // The limit itself is allowed.
  EXPECT_TRUE(ZlibDecompress(packed, zeros.size()));
  EXPECT_FALSE(ZlibDecompress(packed, zeros.size() - 1));
}

TEST(Zlib, DamagedCutOrPaddedDataIsAnError) {
  const std::vector<std::uint8_t> text(1000, 'a');
  const auto packed = ZlibCompress(text);
  auto damaged = packed;
  damaged[damaged.size() / 2] ^= 0xFF;
  damaged.back() ^= 0xFF;  // the checksum, so the damage cannot slip through
  // A zlib stream ends in a four-byte checksum, so this cut leaves one byte of it.
  auto cut = std::vector<std::uint8_t>(packed.begin(), packed.end() - 3);
  auto padded = packed;
  padded.push_back(0);
  for (const auto& bytes :
       {damaged, cut, padded, std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{1, 2, 3}}) {
    auto result = ZlibDecompress(bytes);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
  }
}
