/*
 * Runs Pack on a varied mix of sizes, on equal squares with a kept corner, and on a rectangle too
 * wide for its page. Places come back in the order of the sizes, so the checks pair the two by
 * index.
 */
#include "pack.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Pack, PlacesEveryRectangleApartAndOnAPage) {
  std::vector<PackSize> sizes;
  for (int i = 0; i < 60; ++i) sizes.push_back({3 + (i * 7) % 29, 2 + (i * 11) % 31});
  sizes.push_back({0, 0});
  const int pageSize = 96, padding = 1;
  const PackResult result = Pack(sizes, pageSize, padding);
  ASSERT_EQ(result.places.size(), sizes.size());
  EXPECT_GT(result.pageCount, 1);  // more than one page's worth
  // The last size is the empty one, so both loops stop short of it: it must get a place, but
  // nothing is asked of that place.
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
    const PackPlace& a = result.places[i];
    EXPECT_LT(a.page, result.pageCount);
    EXPECT_GE(a.x, padding);
    EXPECT_GE(a.y, padding);
    EXPECT_LE(a.x + sizes[i].width + padding, pageSize);
    EXPECT_LE(a.y + sizes[i].height + padding, pageSize);
    for (std::size_t j = i + 1; j + 1 < sizes.size(); ++j) {
      const PackPlace& b = result.places[j];
      if (a.page != b.page) continue;
      // Padded boxes may touch but never overlap.
      const bool apart =
          a.x + sizes[i].width + 2 * padding <= b.x || b.x + sizes[j].width + 2 * padding <= a.x ||
          a.y + sizes[i].height + 2 * padding <= b.y || b.y + sizes[j].height + 2 * padding <= a.y;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  EXPECT_EQ(Pack(sizes, pageSize, padding).places[7].x, result.places[7].x);
}

TEST(Pack, KeepsTheCornerOfEveryPageFree) {
  const std::vector<PackSize> sizes(40, PackSize{10, 10});
  const PackResult result = Pack(sizes, 48, 1, 3);
  EXPECT_GT(result.pageCount, 1);
  // The kept corner of 3 and the padding of 1 make the bound of 4.
  for (const PackPlace& place : result.places) EXPECT_TRUE(place.x >= 4 || place.y >= 4);
}

TEST(Pack, RefusesARectangleLargerThanAPage) {
  const std::vector<PackSize> sizes = {{4, 4}, {64, 10}};
  // 64 wide with 1 of padding on either side takes 66, so a page of 66 just holds it.
  EXPECT_THROW(Pack(sizes, 64, 1), std::runtime_error);
  EXPECT_EQ(Pack(sizes, 66, 1).pageCount, 1);
}

}  // namespace
