#include <gtest/gtest.h>

#include "../crafting/crafting_fixture.h"
#include "app/game_host.h"
#include "assets/art/terrain.h"
#include "content/gear.h"
#include "crafting/machine_tick.h"
#include "crafting/object_process.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "input/logical_input.h"
#include "inventory/bottles.h"
#include "inventory/drop_item.h"
#include "inventory/shovel.h"
#include "player/feats.h"
#include "player/selection.h"
#include "resources/herb_process.h"
#include "resources/objNewSeed.h"
#include "resources/objWheat.h"
#include "ui/screen_buttons.h"
#include "world/dirt.h"
#include "world/game_world.h"
#include "world/terrain.h"

namespace {

constexpr double kCell = 16;

// Land all round the player at (40, 40), touch play so that the cursor plants by its build button,
// and a field of soil to work on.
class FarmingTest : public CraftingTest {
 protected:
  void SetUp() override {
    CraftingTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
    StartNullRenderer(1280, 720);
    SetGuiSize(1280, 720);
    saved_ = GameOptions();
    GameOptions().inputMethod = InputMethod::Touch;
    ResetGameWorld();
    Terrain& terrain = TheGameWorld().terrain;
    for (double x = 0; x < 320; x += kCell)
      for (double y = 0; y < 320; y += kCell) terrain.AddTile(x, y, kFullTile, terrain.lands.GetBiome(x, y));
    DirtClear();
    SetRandomSeed(7);
    for (Item item : {Item::SeedWheat, Item::Sand, Item::Coal}) AddItem(item, 1);
  }
  void TearDown() override {
    DirtClear();
    GameOptions() = saved_;
    ResetGameWorld();
    CraftingTest::TearDown();
  }
  static void Passes(int count) {
    for (int i = 0; i < count; ++i) DirtProcess();
  }
  static int Count(KindId kind) { return TheWorld().Count(kind); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) TheWorld().RunFrame();
  }
  // Presses the cursor's build button, as a finger on it would, and lets the cursor act.
  static void PressBuild() {
    TheWorld().ForEach<objBuildButton>([](objBuildButton& button) { button.pressed = true; });
    TheWorld().RunFrame();
  }
  Options saved_;
};

TEST_F(FarmingTest, BareSoilCrumblesAfterTwoMinutesAndAPlantHoldsItsClock) {
  CreateDirt(100, 100, false);
  // The 361st pass after the soil was made takes it, with the crumbling patch in its place.
  Passes(360);
  EXPECT_NE(DirtAt(100, 100), kNoDirt);
  Passes(1);
  EXPECT_EQ(DirtAt(100, 100), kNoDirt);
  EXPECT_EQ(Count(KindOf<objDirtKill>()), 1);

  // A plant on the soil stops the clock; harvested, the soil has two minutes again.
  const int soil = CreateDirt(200, 200, false);
  Ref<objWheat> wheat = Create<objWheat>(200, 200, 0);
  EXPECT_TRUE(DirtDespawnList().empty());
  Passes(1000);
  EXPECT_EQ(DirtAt(200, 200), soil);
  DestroyInstance(*wheat, false);
  ASSERT_EQ(DirtDespawnList().size(), 1u);
  EXPECT_EQ(DirtDespawnList()[0].frames, kDirtDespawnFrames);
  Passes(361);
  EXPECT_EQ(DirtAt(200, 200), kNoDirt);
}

TEST_F(FarmingTest, AStaleCrumbleNeverTakesTheSoilThatReplacedIt) {
  // Watering: the plain soil goes, irrigated soil with its own clock takes the cell.
  CreateDirt(100, 100, false);
  Passes(200);
  DestroyDirt(100, 100);
  const int wet = CreateDirt(100, 100, true);
  Passes(200);
  EXPECT_EQ(DirtAt(100, 100), wet) << "the first soil's entry ran out and must not take the new soil";
  EXPECT_EQ(Count(KindOf<objDirtKill>()), 0);
  EXPECT_EQ(DirtDespawnList().size(), 1u);
  Passes(161);
  EXPECT_EQ(DirtAt(100, 100), kNoDirt);

  // Two plants that left the same soil leave two entries; the first takes the soil, the second nothing.
  CreateDirt(40, 200, false);
  for (int i = 0; i < 2; ++i) DestroyInstance(*Create<objWheat>(40, 200, 0), false);
  Passes(361);
  EXPECT_EQ(DirtAt(40, 200), kNoDirt);
  EXPECT_TRUE(DirtDespawnList().empty());
  // Destroying a bare cell does nothing.
  DestroyDirt(40, 200);
  EXPECT_EQ(DirtAt(40, 200), kNoDirt);
}

// Bottled water makes dry soil irrigated soil with a fresh two minutes; under a plant its clock stays
// stopped, so the soil never crumbles from under a growing crop.
TEST_F(FarmingTest, WateringDrySoilRestartsItsTwoMinutesButNotUnderAPlant) {
  AddItem(Item::BottledWater, 1);
  objPlayer& player = *LocalPlayer();
  const auto water = [&](double x, double y) {
    GainItem(ToId(Item::BottledWater), 1);
    Instance* marker = CheckDirt(x, y);
    ASSERT_NE(marker, nullptr);
    player.selectionData = {marker->Id(), objPlayer::kSelSoil};
    EXPECT_TRUE(UseBottledWater(ToId(Item::BottledWater)));
  };
  CreateDirt(100, 100, false);
  Passes(300);
  water(100, 100);
  EXPECT_TRUE(DirtIrrigatedCell(6, 6));
  Passes(300);
  EXPECT_NE(DirtAt(100, 100), kNoDirt) << "600 passes since digging, 300 since watering";
  Passes(61);
  EXPECT_EQ(DirtAt(100, 100), kNoDirt);

  CreateDirt(200, 200, false);
  Ref<objWheat> wheat = Create<objWheat>(200, 200, 0);
  water(200, 200);
  EXPECT_TRUE(DirtIrrigatedCell(12, 12));
  Passes(400);
  EXPECT_NE(DirtAt(200, 200), kNoDirt) << "a plant stands on it";
  DestroyInstance(*wheat, false);
  Passes(361);
  EXPECT_EQ(DirtAt(200, 200), kNoDirt) << "harvested, the soil has its two minutes again";
}

TEST_F(FarmingTest, TheSoilMarkerStandsForOneCellAtATime) {
  const int soil = CreateDirt(100, 100, false);
  Ref<Instance> first(*CheckDirt(100, 100));
  ASSERT_TRUE(first);
  EXPECT_EQ(static_cast<objDirtNode&>(*first).sprite_id, soil);
  EXPECT_EQ(first->x, 104);
  Ref<Instance> second(*CheckDirt(110, 110));
  EXPECT_FALSE(first);
  EXPECT_EQ(CheckDirt(300, 300), nullptr);
  EXPECT_TRUE(second) << "a bare cell leaves the last marker alone";
}

TEST_F(FarmingTest, ASprinklerIrrigatesTheNineCellsRoundItEveryFourthTick) {
  for (double x = 64; x <= 160; x += kCell) CreateDirt(x, 112, false);
  Ref<objSprinkler> sprinkler = Create<objSprinkler>(120, 120, 0);
  const auto irrigated = [](double x) { return DirtIrrigatedCell(int(x / kCell), 7); };
  ObjectProcess();
  ObjectProcess();
  EXPECT_FALSE(irrigated(120));
  ObjectProcess();
  for (double x = 64; x <= 160; x += kCell) EXPECT_EQ(irrigated(x), x >= 96 && x < 144) << x;
  EXPECT_EQ(sprinkler->irrigationDelay, objSprinkler::kPeriod);
  // Irrigating keeps the soil's handle and its clock.
  EXPECT_EQ(DirtDespawnList().size(), 7u);

  // Wheat on the irrigated soil ripens in 60 seconds instead of 150.
  Ref<objWheat> wheat = Create<objWheat>(120, 120, 0);
  wheat->imageIndex = 0;
  int passes = 0;
  while (wheat->imageIndex < 2 && passes < 1000) {
    HerbProcess(DirtIrrigatedCell);
    ++passes;
  }
  EXPECT_EQ(passes, 60 * 3);
}

TEST_F(FarmingTest, TheCursorPlantsOnSoilOnlyAndOffersTheNextSeed) {
  GainItem(ToId(Item::SeedWheat), 2);
  CreateDirt(96, 96, false);
  UseSeed(ToId(Item::SeedWheat));
  ASSERT_EQ(Count(KindOf<objNewSeed>()), 1);
  TheWorld().ForEach<objNewSeed>([](objNewSeed& cursor) { cursor.x = 80, cursor.y = 80; });
  // A bare cell is red: nothing is planted and nothing spent.
  Frames(1);
  PressBuild();
  EXPECT_EQ(ItemCount(ToId(Item::SeedWheat)), 2);
  EXPECT_EQ(Count(KindOf<objWheat>()), 0);

  // The cell is judged where a step of the cursor leaves it: from the soil onto bare ground in the
  // frame of the press, nothing is planted.
  TheWorld().ForEach<objNewSeed>([](objNewSeed& cursor) { cursor.x = 96, cursor.y = 96; });
  Frames(1);
  Status(LogicalInput::Right) = {InputState::Held, InputState::Idle};
  PressBuild();
  Status(LogicalInput::Right) = {InputState::Idle, InputState::Idle};
  EXPECT_EQ(ItemCount(ToId(Item::SeedWheat)), 2);
  EXPECT_EQ(Count(KindOf<objWheat>()), 0);

  TheWorld().ForEach<objNewSeed>(
      [](objNewSeed& cursor) { cursor.x = 96, cursor.y = 96, cursor.moveInputCd = 0; });
  Frames(1);
  PressBuild();
  EXPECT_EQ(ItemCount(ToId(Item::SeedWheat)), 1);
  ASSERT_EQ(Count(KindOf<objWheat>()), 1);
  TheWorld().ForEach<objWheat>([](objWheat& wheat) {
    EXPECT_EQ(wheat.x, 104);
    EXPECT_EQ(wheat.imageIndex, 0);
  });
  EXPECT_TRUE(DirtDespawnList().empty()) << "the soil under the new plant does not crumble";
  // One cursor fades, the next stands on the same cell; that cell is taken now, so it is red.
  EXPECT_EQ(Count(KindOf<objNewSeed>()), 2);
  Frames(10);
  EXPECT_EQ(Count(KindOf<objNewSeed>()), 1);
  PressBuild();
  EXPECT_EQ(ItemCount(ToId(Item::SeedWheat)), 1);

  // The last seed planted, no cursor follows.
  CreateDirt(128, 96, false);
  TheWorld().ForEach<objNewSeed>([](objNewSeed& cursor) { cursor.x = 128, cursor.y = 96; });
  Frames(1);
  PressBuild();
  EXPECT_EQ(ItemCount(ToId(Item::SeedWheat)), 0);
  Frames(10);
  EXPECT_EQ(Count(KindOf<objNewSeed>()), 0);
}

// Every seed planted counts toward the farmer's feat; one on irrigated soil also toward the green
// thumb's, which goes on counting once it is done.
TEST_F(FarmingTest, PlantingCountsTheFarmingFeats) {
  ResetFeats();
  GainItem(ToId(Item::SeedWheat), 3);
  CreateDirt(96, 96, true);
  CreateDirt(128, 96, false);
  UseSeed(ToId(Item::SeedWheat));
  const auto plantAt = [&](double x, double y) {
    TheWorld().ForEach<objNewSeed>([&](objNewSeed& cursor) {
      if (!cursor.kill) cursor.x = x, cursor.y = y;
    });
    Frames(1);
    PressBuild();
  };
  plantAt(96, 96);
  EXPECT_DOUBLE_EQ(Feats().progress[38], 1);
  EXPECT_DOUBLE_EQ(Feats().progress[37], 1);
  plantAt(128, 96);
  EXPECT_DOUBLE_EQ(Feats().progress[38], 2);
  EXPECT_DOUBLE_EQ(Feats().progress[37], 1) << "dry soil";
  Feats().unlocked[37] = Feats().unlocked[38] = true;
  CreateDirt(160, 96, true);
  plantAt(160, 96);
  EXPECT_DOUBLE_EQ(Feats().progress[38], 2) << "done, so no longer counted";
  EXPECT_DOUBLE_EQ(Feats().progress[37], 2);
  ResetFeats();
}

TEST_F(FarmingTest, TheShovelTillsTheFreeLandOfItsSquare) {
  TheRooms().Add({.name = "rmGame", .width = 320, .height = 320});
  ASSERT_TRUE(EnterRoom("rmGame"));
  objPlayer& player = *Create<objPlayer>(104, 104);
  struct Case {
    Item shovel;
    int cells;
    bool irrigated;
  };
  for (const Case& c : {Case{Item::BasicShovel, 1, false}, Case{Item::WaterShovel, 4, true},
                        Case{Item::RoyalShovel, 15, true}}) {
    DirtClear();
    player.gearCurrent.resize(std::max<std::size_t>(player.gearCurrent.size(), ToId(Gear::Shovel) + 1), -4);
    player.gearCurrent[ToId(Gear::Shovel)] = ToId(c.shovel);
    player.x = 104;
    player.y = 104;
    player.selectionData = {-4, objPlayer::kSelFreeCell};
    // Something standing in the square keeps its cell bare.
    Ref<objSprinkler> standing = Create<objSprinkler>(120, 152, 0);
    EXPECT_FALSE(UseShovel(ToId(c.shovel)));
    EXPECT_EQ(DirtHandles().size(), std::size_t(c.cells)) << ToId(c.shovel);
    EXPECT_EQ(DirtIrrigatedCell(6, 6), c.irrigated);
    EXPECT_EQ(DirtAt(120, 152), kNoDirt);
    // Soil already there is not dug again: nothing is spent and nothing sounds.
    EXPECT_FALSE(UseShovel(ToId(c.shovel)));
    EXPECT_EQ(DirtHandles().size(), std::size_t(c.cells));
    DestroyInstance(*standing, false);
  }
  // Nothing selected: no digging at all.
  DirtClear();
  player.selectionData = {-4, objPlayer::kSelNothing};
  UseShovel(ToId(Item::BasicShovel));
  EXPECT_TRUE(DirtHandles().empty());
}

// Every find a dug cell turns up moves the digger's feat on by 2.
TEST_F(FarmingTest, EachFindOfADugCellCountsTowardTheDiggersFeat) {
  TheRooms().Add({.name = "rmGame", .width = 320, .height = 320});
  ASSERT_TRUE(EnterRoom("rmGame"));
  objPlayer& player = *Create<objPlayer>(104, 104);
  player.gearCurrent.resize(std::max<std::size_t>(player.gearCurrent.size(), ToId(Gear::Shovel) + 1), -4);
  player.gearCurrent[ToId(Gear::Shovel)] = ToId(Item::BasicShovel);
  ResetFeats();
  int finds = 0;
  SetDropWatcher([&](Instance&, Item, int count, const DropOptions&) { finds += count; });
  for (int row = 1; row < 19; ++row) {
    for (int column = 1; column < 19; ++column) {
      player.x = column * 16 + 8;
      player.y = row * 16 + 8;
      player.selectionData = {-4, objPlayer::kSelFreeCell};
      UseShovel(ToId(Item::BasicShovel));
    }
  }
  SetDropWatcher({});
  EXPECT_GT(finds, 0) << "one cell in ten turns up sand";
  EXPECT_DOUBLE_EQ(Feats().progress[44], 2.0 * finds);
  ResetFeats();
}

}  // namespace
