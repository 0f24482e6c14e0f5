/*
 * Checks Base64Encode and Base64Decode against known pairs, by a round trip, and with untidy or
 * malformed input. A failed decode gives a false result that carries an error text.
 */
#include "engine/io/base64.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
    auto decoded = Base64Decode(encoded);
    ASSERT_TRUE(decoded) << encoded << ": " << decoded.error;
    EXPECT_EQ(*decoded, Bytes(plain));
  }
  // Covers each byte value once; 256 is 85 groups of three and one byte over, so the padding is
  // exercised too.
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(*Base64Decode(Base64Encode(all)), all);
}

TEST(Base64, PastedTextIsForgivenItsLineBreaksAndMissingPadding) {
  EXPECT_EQ(*Base64Decode("Zm9v\r\nYmE=\n"), Bytes("fooba"));
  EXPECT_EQ(*Base64Decode("Zm9vYmE"), Bytes("fooba"));
  EXPECT_EQ(*Base64Decode("Zg"), Bytes("f"));
}

TEST(Base64, BadInputIsAnError) {
  // A single leftover character holds 6 bits, too few for a byte, so Z and Zm9vY fail. Padding may
  // only fill up a last group of four.
  for (const char* text : {"Zm9v!", "Z", "Zm9vY", "Zm=9v", "Zm9v=", "Zg===", "====", "Zm9v\x80"}) {
    auto decoded = Base64Decode(text);
    EXPECT_FALSE(decoded) << text;
    EXPECT_FALSE(decoded.error.empty()) << text;
  }
}
