#include "ui/box_draw.h"

#include <gtest/gtest.h>

#include "app/game_host.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"

namespace {

// The crafting pie is the circle sprite cut by its shader: from 12 o'clock clockwise, radius 8.
TEST(BoxDraw, TheCraftingPieFillsClockwiseFromTwelve) {
  ASSERT_TRUE(LoadSpriteBank(FindAssetsFolder().string()));
  if (!StartHeadlessRenderer(64, 64)) GTEST_SKIP() << "no headless GL context on this machine";
  const auto lit = [](SurfaceId surface, int x, int y) {
    return (SurfaceGetPixel(surface, x, y) & 0xff) > 100;
  };
  struct Case {
    double angle;
    bool upperRight, lowerRight, lowerLeft, upperLeft;
  };
  const Case cases[] = {{0, false, false, false, false},
                        {90, true, false, false, false},
                        {180, true, true, false, false},
                        {270, true, true, true, false},
                        {400, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const SurfaceId surface = CreateSurface(32, 32);
    PushTarget(surface);
    ClearTarget(colors::kBlack, 1);
    SetAlpha(0.3);
    DrawTimerFast(16, 16, colors::kWhite, c.angle);
    // Every angle, also 0, leaves the draw state reset.
    EXPECT_EQ(GetAlpha(), 1);
    EXPECT_EQ(GetColor(), colors::kWhite);
    PopTarget();
    EXPECT_EQ(lit(surface, 19, 12), c.upperRight);
    EXPECT_EQ(lit(surface, 19, 19), c.lowerRight);
    EXPECT_EQ(lit(surface, 12, 19), c.lowerLeft);
    EXPECT_EQ(lit(surface, 12, 12), c.upperLeft);
    // The radius is 8 pixels.
    EXPECT_EQ(lit(surface, 22, 13), c.upperRight);
    EXPECT_FALSE(lit(surface, 26, 17));
    FreeSurface(surface);
  }
  StopRenderer();
}

}  // namespace
