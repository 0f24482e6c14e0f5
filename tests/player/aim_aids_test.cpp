#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/game_host.h"
#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "player/player_aids.h"
#include "player/player_fixture.h"

namespace {

using AimAids = PlayerTest;

constexpr int kWidth = 192;
constexpr int kHeight = 32;

// A drawn bow shows its crosshair out along the aim, joined to the player by a chain of dots that starts
// 16 px out and ends under the crosshair, one dot about every 8 px.
TEST_F(AimAids, TheBowsChainRunsFromSixteenPixelsOutToTheCrosshairEveryEightPixels) {
  const std::filesystem::path assets = FindAssetsFolder();
  if (assets.empty() || !LoadSpriteBank(assets.string())) GTEST_SKIP() << "no baked assets";
  if (!StartHeadlessRenderer(kWidth, kHeight)) GTEST_SKIP() << "no headless GL context on this machine";
  // With a pad whose stick rests, the crosshair keeps the direction it had: straight right.
  GameOptions().inputMethod = InputMethod::Gamepad1;
  objPlayer& player = Player(10, 16);
  player.crossDir = 0;
  player.bowCharge = 90;  // the crosshair 32 + 112.5 px out

  const SurfaceId canvas = CreateSurface(kWidth, kHeight);
  PushTarget(canvas);
  ClearTarget(colors::kBlack, 1);
  DrawAimAids(player, true);
  PopTarget();
  // The dots on the aim's row, short of the crosshair's own arms.
  std::vector<int> starts;
  bool inDot = false;
  for (int x = 0; x < 10 + 137; ++x) {
    const std::uint32_t pixel = SurfaceGetPixel(canvas, x, 16);
    const bool lit = (pixel & 0xffffff) != 0;
    if (lit && !inDot) starts.push_back(x);
    inDot = lit;
  }
  FreeSurface(canvas);
  StopRenderer();

  ASSERT_GE(starts.size(), 2u);
  EXPECT_NEAR(starts.front(), 10 + 16, 1) << "the first dot sits 16 px from the player";
  for (std::size_t i = 1; i < starts.size(); ++i) {
    const int gap = starts[i] - starts[i - 1];
    EXPECT_GE(gap, 8) << "dot " << i;
    EXPECT_LE(gap, 9) << "dot " << i;
  }
  // 128.5 px from the first dot to the crosshair make 16 dots, all but the last short of its arms.
  EXPECT_EQ(starts.size(), 15u);
}

}  // namespace
