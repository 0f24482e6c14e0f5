/*
 * Draws the same sprite with and without its shine on a small surface and compares the two
 * pictures pixel by pixel. The pixels that differ are the glint; their count and average position
 * show whether it stays on the sprite and which way it travels. It needs a real GL context, and is
 * skipped where there is none.
 */
#include "ui/effects/shine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/game_host.h"
#include "assets/art/items.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"

namespace {

constexpr int kSize = 32;
constexpr Color kBackground{255, 0, 255};

// The surface is cleared first, so two pictures can differ only by the shine; with shine false the
// sweep has no effect.
std::vector<std::uint32_t> Picture(double sweep, bool shine) {
  const SurfaceId surface = CreateSurface(kSize, kSize);
  PushTarget(surface);
  ClearTarget(kBackground, 1);
  DrawSpriteExt(sprItemSlimeAmulet, 0, 16, 16, 1, 1, 0, colors::kWhite, 1);
  if (shine) DrawSpriteShine(sprItemSlimeAmulet, 0, 16, 16, 1, 1, sweep, 0.7);
  PopTarget();
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) pixels.push_back(SurfaceGetPixel(surface, x, y));
  FreeSurface(surface);
  return pixels;
}

// The glint of a ground item lights only the item's own pixels, in a band that runs from the bottom
// left toward the top right as it sweeps, and shows nothing once it has passed.
TEST(Shine, TheGlintLightsOnlyTheSpritesPixelsAndSweepsUpToTheRight) {
  ASSERT_TRUE(LoadSpriteBank(FindAssetsFolder().string()));
  if (!StartHeadlessRenderer(64, 64)) GTEST_SKIP() << "no headless GL context on this machine";
  const std::vector<std::uint32_t> plain = Picture(0, false);
  // Taken from the top left corner, which the sprite must leave uncovered.
  const std::uint32_t background = plain[0];
  struct Lit {
    int count = 0;
    double x = 0;
    double y = 0;
  };
  const auto lit = [&](double sweep) {
    const std::vector<std::uint32_t> shone = Picture(sweep, true);
    Lit result;
    for (int i = 0; i < kSize * kSize; ++i) {
      if (shone[i] == plain[i]) continue;
      EXPECT_NE(plain[i], background) << "lit off the sprite at " << i % kSize << ", " << i / kSize;
      ++result.count;
      result.x += i % kSize;
      result.y += i / kSize;
    }
    // Turns the sums into an average position; with no lit pixel the zeros stay, which avoids a
    // division by zero.
    if (result.count > 0) result = {result.count, result.x / result.count, result.y / result.count};
    return result;
  };
  const Lit early = lit(5);
  const Lit late = lit(10);
  ASSERT_GT(early.count, 0);
  ASSERT_GT(late.count, 0);
  EXPECT_GT(late.x, early.x);
  // y grows downward, so a smaller average means the band has moved up.
  EXPECT_LT(late.y, early.y);
  EXPECT_EQ(lit(20).count, 0) << "past the top right corner";
  StopRenderer();
}

}  // namespace
