#include "ui/box_draw.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/game_host.h"
#include "assets/art/effects.h"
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

// The pie is cut from the circle's picture pixel for pixel as the circle shader cuts it, and the pies go
// in the draw call of the sprites around them.
TEST(BoxDraw, TheCraftingPieIsTheCircleShadersCutInOneBatch) {
  ASSERT_TRUE(LoadSpriteBank(FindAssetsFolder().string()));
  if (!StartHeadlessRenderer(64, 64)) GTEST_SKIP() << "no headless GL context on this machine";
  // The view outlives the renderer: one left by an earlier game would hold the room elsewhere.
  SetView(0, 0, 64, 64, 0);
  const auto picture = [](SurfaceId surface) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) pixels.push_back(SurfaceGetPixel(surface, x, y));
    }
    return pixels;
  };
  for (const double angle : {30.0, 100.0, 200.0, 300.0, 360.0}) {
    SCOPED_TRACE(angle);
    const Color tint{240, 120, 40};
    const SurfaceId batched = CreateSurface(32, 32);
    PushTarget(batched);
    ClearTarget(colors::kTeal, 1);
    DrawSpriteExt(sprCircle, 0, 4, 4, 0.05, 0.05, 0, colors::kWhite, 1);
    DrawTimerFast(16, 16, tint, angle);
    PopTarget();
    const SurfaceId shaded = CreateSurface(32, 32);
    PushTarget(shaded);
    ClearTarget(colors::kTeal, 1);
    DrawSpriteExt(sprCircle, 0, 4, 4, 0.05, 0.05, 0, colors::kWhite, 1);
    SetShader(FindShader("sh_circlefill"));
    const float center[] = {16, 16}, start[] = {0}, end[] = {static_cast<float>(angle)}, rotation[] = {180};
    SetUniform("center", center);
    SetUniform("start_angle", start);
    SetUniform("end_angle", end);
    SetUniform("rotation", rotation);
    DrawSpriteExt(sprCircle, 0, 16, 16, 0.1, 0.1, 0, tint, 0.75);
    ResetShader();
    PopTarget();
    EXPECT_EQ(picture(batched), picture(shaded));
    FreeSurface(batched);
    FreeSurface(shaded);
  }
  BeginFrame();
  for (int i = 0; i < 6; ++i) {
    DrawSpriteExt(sprCircle, 0, 8 + 20 * i, 8, 0.05, 0.05, 0, colors::kWhite, 1);
    DrawTimerFast(8 + 20 * i, 30, colors::kLime, 60.0 * i);
  }
  BeginGui();
  EXPECT_EQ(DrawCallCount(), 2);  // the circles and their pies, then the frame
  EndFrame();
  StopRenderer();
}

}  // namespace
