#include <gtest/gtest.h>

#include "../objects/objects_fixture.h"
#include "crafting/station.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/room.h"
#include "objects/creatures/parEntity.h"
#include "resources/objStarfall.h"
#include "resources/objStarfallSpawner.h"
#include "ui/effects/glow_orders.h"
#include "world/light_control.h"
#include "world/time_control.h"
#include "world/world_control.h"

// How dark the view is, which sources glow and how much, and the star that darkens the sky.

class tstLightEntity : public parEntity {};
TILLWICK_KIND(tstLightEntity, {.parent = "parEntity"});

namespace {

class Light : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    Enter("rmGame");
    // Made after the island room started, so that it does not build the island.
    control = WorldControlCreate();
    clock = Create<TimeControl>(0, 0);
    GlowOrders().clear();
  }
  void TearDown() override {
    GlowOrders().clear();
    ObjectsTest::TearDown();
  }
  static void Enter(const std::string& name) {
    RoomData room;
    room.name = name;
    room.width = room.height = 1344;
    TheRooms().Add(room);
    EnterRoom(name);
  }
  tstLightEntity& Player(double x, double y) {
    tstLightEntity& player = Place<tstLightEntity>(x, y);
    Players().push_back(Ref<parEntity>(&player));
    return player;
  }
  static std::vector<Glow> Glows() {
    return GatherGlows([] { return 1.0; }, 0);
  }
  Ref<WorldControl> control;
  Ref<TimeControl> clock;
};

TEST_F(Light, DarknessFollowsThePhaseAndTheRoom) {
  struct Case {
    LightState phase;
    double timer;
    double strength;
  };
  for (const Case& c :
       {Case{LightState::Day, 0, 1}, Case{LightState::Day, 10800, 0}, Case{LightState::Dusk, 0, 0},
        Case{LightState::Dusk, 1800, 0.5}, Case{LightState::Night, 10, 1}, Case{LightState::Dawn, 3000, 1}}) {
    clock->lightState = static_cast<int>(c.phase);
    clock->timer = c.timer;
    EXPECT_DOUBLE_EQ(DarknessStrength(0.3), c.strength) << static_cast<int>(c.phase) << " " << c.timer;
  }
  DestroyInstance(*clock);
  EXPECT_EQ(DarknessStrength(0.3), 0.3) << "without a clock the island keeps the darkness it had";

  Enter("rmSkullMaze");
  control->currentDungeon = 1;
  EXPECT_EQ(DarknessStrength(0), 1) << "the skull maze is dark";
  control->currentDungeon = 3;
  EXPECT_EQ(DarknessStrength(0), 1) << "and the fire temple";
  control->currentDungeon = 2;
  EXPECT_EQ(DarknessStrength(1), 0) << "the other dungeons are lit";
}

TEST_F(Light, EntitiesGlowByTheirRadiusAndStationsOnlyWhileTheyWork) {
  tstLightEntity& player = Player(100, 120);
  player.lightRadius = 1;
  player.alpha = 0.5;
  objFurnace& furnace = Place<objFurnace>(300, 300);
  furnace.floatY = 20;

  std::vector<Glow> glows = Glows();
  ASSERT_EQ(glows.size(), 1u) << "an idle furnace is dark";
  EXPECT_EQ(glows[0].x, 100);
  EXPECT_EQ(glows[0].xscale, 1);
  EXPECT_EQ(glows[0].alpha, 0.5) << "an entity glows at its own opacity";

  furnace.crafting[0] = 7;
  glows = Glows();
  ASSERT_EQ(glows.size(), 2u);
  EXPECT_EQ(glows[1].yscale, 0.4);
  EXPECT_EQ(glows[1].alpha, 0.5) << "other sources glow at half their opacity";
  EXPECT_EQ(glows[1].y, 300) << "a furnace's glow does not follow a float";

  world().Deactivate(furnace);
  EXPECT_EQ(Glows().size(), 1u) << "a culled source is not visited";

  const std::vector<Glow> flickered = GatherGlows([] { return 0.95; }, 0);
  EXPECT_DOUBLE_EQ(flickered[0].xscale, 0.95);
}

TEST_F(Light, ALandedStarPulsesWithoutFlickerAndDarkensTheSkyAroundThePlayer) {
  Player(500, 500);
  EXPECT_EQ(StarDarkening(), 0) << "no star, no darkening";
  objStarfallSpawner& falling = Place<objStarfallSpawner>(500, 500);
  falling.spawnProgress = 0.5;
  EXPECT_DOUBLE_EQ(StarDarkening(), 0.5) << "a falling star darkens with its fall";

  objStarfall& star = Place<objStarfall>(564, 500);
  EXPECT_DOUBLE_EQ(StarDarkening(), 0.5) << "a landed star comes first, however far it lies";
  star.x = 500 + 128;
  EXPECT_EQ(StarDarkening(), 0);
  star.x = 500;
  EXPECT_EQ(StarDarkening(), 1);

  // At a quarter turn of its pulse the star shines at its widest and brightest.
  const double quarter = 750 * M_PI / 2;
  const std::vector<Glow> glows = GatherGlows([] { return 0.5; }, quarter);
  const Glow& glow = glows.back();
  EXPECT_DOUBLE_EQ(glow.xscale, 0.75) << "no flicker on a star";
  EXPECT_DOUBLE_EQ(glow.alpha, 0.9);
  const Glow dim = GatherGlows([] { return 1.0; }, 0).back();
  EXPECT_DOUBLE_EQ(dim.xscale, 0.5);
  EXPECT_DOUBLE_EQ(dim.alpha, 0.45) << "at its dimmest it keeps half";
}

TEST_F(Light, TheLightControllerLeavesInRoomsBeforeTheIsland) {
  // Without the world controller, whose room start would build an island.
  DestroyInstance(*control);
  TheRooms().Clear();
  Enter("rmTitle");
  Enter("rmGame");
  Enter("rmSkullMaze");
  EnterRoom("rmGame");
  Ref<LightControl> light = Create<LightControl>(0, 0);
  EnterRoom("rmSkullMaze");
  EXPECT_TRUE(light) << "a dungeon needs it for its darkness";
  EnterRoom("rmTitle");
  EXPECT_FALSE(light);
}

// A glow is one quad of the picture of a glow at scale 1, scaled, tinted and faded: full in the middle,
// (1 - r²)² of that between its rings, nothing past its rim; the picture is made again once it is gone.
TEST_F(Light, AGlowFallsOffFromItsMiddleToItsRim) {
  if (!StartHeadlessRenderer(64, 64)) GTEST_SKIP() << "no headless GL context on this machine";
  SurfaceId picture;
  const auto glow = [&](Color color, double alpha) {
    const SurfaceId canvas = CreateSurface(160, 160);
    PushTarget(canvas);
    ClearTarget(colors::kBlack, 1);
    SetBlendMode(BlendMode::Add);
    SetTextureFilter(true);
    // A reach of 64 pixels about (80, 80).
    EXPECT_TRUE(
        AddGlow(picture, {.x = 80, .y = 80, .xscale = 0.5, .yscale = 0.5, .color = color, .alpha = alpha}));
    SetTextureFilter(false);
    SetBlendMode(BlendMode::Normal);
    PopTarget();
    std::vector<std::uint32_t> pixels;
    for (const auto& [x, y] : {std::pair{80, 80}, {96, 80}, {80, 112}, {145, 80}, {80, 15}}) {
      pixels.push_back(SurfaceGetPixel(canvas, x, y) & 0xffffff);
    }
    FreeSurface(canvas);
    return pixels;
  };
  const auto red = [](std::uint32_t pixel) { return static_cast<int>(pixel & 0xff); };
  const std::vector<std::uint32_t> white = glow(colors::kWhite, 1);
  // A quarter of the reach out the light is 0.88 of the middle's, half-way out 0.56.
  EXPECT_NEAR(red(white[0]), 255, 2);
  EXPECT_NEAR(red(white[1]), 222, 3);
  EXPECT_NEAR(red(white[2]), 140, 3);
  EXPECT_EQ(white[1] >> 8 & 0xff, white[1] & 0xff);
  EXPECT_EQ(white[3], 0u);
  EXPECT_EQ(white[4], 0u);
  FreeSurface(picture);
  const std::vector<std::uint32_t> faded = glow(colors::kRed, 0.5);
  EXPECT_NEAR(red(faded[0]), 128, 2);
  EXPECT_EQ(faded[0] & 0xffff00, 0u);
  EXPECT_NEAR(red(faded[2]), 70, 3);
  StopRenderer();
}

TEST_F(Light, AGlowOrdersSilhouetteIsTurnedAndSquashedAsItsThingIsDrawn) {
  if (!StartHeadlessRenderer(64, 64)) GTEST_SKIP() << "no headless GL context on this machine";
  // A sprite of 8 by 8 pixels, solid in its left half only, with its origin in the middle.
  Image page{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 0)};
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 4; ++column) page.rgba[(row * 8 + column) * 4 + 3] = 255;
  }
  // A page of its own, which no later sprite bank takes for one of its pages.
  const int pageNumber = AddAtlasPage("tstHalfSolidPage");
  SetAtlasPageImage(pageNumber, page);
  SpriteInfo info{.name = "tstHalfSolid", .width = 8, .height = 8, .originX = 4, .originY = 4};
  info.frames.push_back({pageNumber, 0, 0, 8, 8, 0, 0});
  const SpriteId halfSolid = AddSprite(info);
  tstLightEntity& thing = Place<tstLightEntity>(32, 32);
  thing.SetSprite(halfSolid);
  GlowOrderCreate(thing, 0, colors::kWhite);
  struct Case {
    double facing;
    double squash;
    int litColumn;
    int darkColumn;
  };
  // Faced left, the solid half is drawn on the right of the point; squashed to half, it reaches 2 pixels.
  for (const Case c : {Case{1, 1, 29, 34}, Case{-1, 1, 34, 29}, Case{-1, 0.5, 33, 35}}) {
    thing.facing = c.facing;
    thing.xscale = c.squash;
    const SurfaceId canvas = CreateSurface(64, 64);
    PushTarget(canvas);
    ClearTarget(colors::kBlack, 1);
    DrawEffectGlows();
    PopTarget();
    EXPECT_EQ(SurfaceGetPixel(canvas, c.litColumn, 32) & 0xffffff, 0xffffffu) << c.facing << " " << c.squash;
    EXPECT_EQ(SurfaceGetPixel(canvas, c.darkColumn, 32) & 0xffffff, 0u) << c.facing << " " << c.squash;
    FreeSurface(canvas);
  }
  StopRenderer();
}

}  // namespace
