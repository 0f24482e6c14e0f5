#include "crafting/station.h"

#include <gtest/gtest.h>

#include <cmath>

#include "assets/art/structures.h"
#include "content/gear.h"
#include "crafting/crafting_job.h"
#include "crafting_fixture.h"
#include "engine/runtime/world.h"
#include "inventory/inventory.h"
#include "inventory/storage.h"
#include "objects/placed/parResource.h"

namespace {

class tstCoalStore : public parObject, public StorageOwner {
 public:
  bool IsVault() const override { return true; }
};
TILLWICK_KIND(tstCoalStore, {.parent = "parObject"});

// Stations on a registry whose items have small recipes: coal from wood, bricks from stone, ingots from
// ore and coal, coins from gold.
class StationTest : public CraftingTest {
 protected:
  void SetUp() override {
    CraftingTest::SetUp();
    AddItem(Item::Wood, 1);
    AddItem(Item::Stone, 1);
    AddItem(Item::IronOre, 1);
    AddItem(Item::GoldIngot, 1);
    AddItem(Item::Coal, 3, {{ToId(Item::Wood), 2}});
    AddItem(Item::Brick, 10, {{ToId(Item::Stone), 2}});
    AddItem(Item::IronIngot, 20, {{ToId(Item::IronOre), 1}, {ToId(Item::Coal), 1}});
    AddItem(Item::Coin, 1, {{ToId(Item::GoldIngot), 1}});
  }

  template <class T>
  T& Build() {
    return *Create<T>(160, 160).Get();
  }

  // Ticks until the station has dropped something new, and returns how many ticks that took.
  int TicksToNextDrop(int limit = 200) {
    const std::size_t before = drops_.size();
    for (int tick = 1; tick <= limit; ++tick) {
      CraftingTick();
      if (drops_.size() > before) return tick;
    }
    return -1;
  }
};

TEST_F(StationTest, FurnaceSmeltsEachItemOverItsCraftingTime) {
  struct Case {
    Item item;
    std::vector<std::pair<Item, int>> stock;
    int ticks;  // crafting time in frames / 20 at efficiency 1
  };
  const Case cases[] = {
      {Item::Coal, {{Item::Wood, 4}}, 15},
      {Item::Brick, {{Item::Stone, 4}}, 30},
      {Item::IronIngot, {{Item::IronOre, 2}, {Item::Coal, 2}}, 60},
  };
  for (const Case& c : cases) {
    objFurnace& furnace = Build<objFurnace>();
    for (const auto& [item, count] : c.stock) GainItem(ToId(item), count);
    ASSERT_TRUE(StartCraftingJob(furnace, ToId(c.item), 2, false));
    for (const auto& [item, count] : c.stock)
      EXPECT_EQ(ItemCount(ToId(item)), 0) << "the recipe is paid up front";
    drops_.clear();

    EXPECT_EQ(TicksToNextDrop(), c.ticks) << ToId(c.item);
    EXPECT_EQ(furnace.crafting[1], 1);
    EXPECT_EQ(TicksToNextDrop(), c.ticks) << ToId(c.item);
    EXPECT_EQ(drops_, (std::vector<Drop>{{c.item, 1, true}, {c.item, 1, true}}));
    EXPECT_FALSE(furnace.HasJob());
    DestroyInstance(furnace, false);
    world().CollectGarbage();
  }
}

TEST_F(StationTest, ANuclearFurnaceRunsOnlyOnFuelAndDoublesItsOutput) {
  objFurnace& furnace = Build<objFurnace>();
  furnace.isNuclear = true;
  furnace.fuelCells = 1;
  GainItem(ToId(Item::Wood), 4);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Coal), 2, false));
  drops_.clear();

  EXPECT_EQ(TicksToNextDrop(), 15);
  EXPECT_EQ(drops_.back(), (Drop{Item::Coal, 2, true}));
  EXPECT_EQ(furnace.fuelCells, 0);
  // The first tick loads the cell; the 14 after it spend it.
  EXPECT_DOUBLE_EQ(furnace.fuelTimer, parStructure::kFuelCellFrames - 14 * 20);

  furnace.fuelTimer = 20;
  CraftingTick();  // spends the last of the cell and finds no other
  EXPECT_EQ(furnace.fuelTimer, -1);
  const double progress = furnace.craftingTimer;
  for (int tick = 0; tick < 50; ++tick) CraftingTick();
  EXPECT_EQ(furnace.craftingTimer, progress) << "no fuel, no progress";
  furnace.fuelCells = 1;
  CraftingTick();
  EXPECT_DOUBLE_EQ(furnace.fuelTimer, parStructure::kFuelCellFrames);
  EXPECT_GT(furnace.craftingTimer, progress);
}

TEST_F(StationTest, ForgeMintsCoinsByTheHandful) {
  objForge& forge = Build<objForge>();
  GainItem(ToId(Item::GoldIngot), 2);
  ASSERT_TRUE(StartCraftingJob(forge, ToId(Item::Coin), 2, false));
  drops_.clear();
  EXPECT_EQ(TicksToNextDrop(), 15);
  Learn({Skill::Economy});
  EXPECT_EQ(TicksToNextDrop(), 15);
  EXPECT_EQ(drops_, (std::vector<Drop>{{Item::Coin, 8, true}, {Item::Coin, 12, true}}));
}

TEST_F(StationTest, EachUnitDropsWhatItsItemAndTheStationMake) {
  AddItem(Item::SeedTree, 3, {{ToId(Item::Wood), 1}});
  ItemEdit(registry_, ToId(Item::SeedTree))->subType = ItemSubType::Seed;
  AddItem(Item::BasicPickaxe, 3, {{ToId(Item::Wood), 1}});
  ItemEdit(registry_, ToId(Item::BasicPickaxe))->gearCategory = ToId(Gear::Pickaxe);
  AddItem(Item::CoalAlt, 3, {{ToId(Item::Wood), 1}});
  struct Case {
    Item item;
    bool nuclear;
    Drop drop;
  };
  const Case cases[] = {
      {Item::Coin, true, {Item::Coin, 16, true}},
      {Item::SeedTree, false, {Item::SeedTree, 4, true}},
      {Item::SeedTree, true, {Item::SeedTree, 8, true}},
      {Item::BasicPickaxe, true, {Item::BasicPickaxe, 1, true}},
      {Item::CoalAlt, false, {Item::Coal, 1, true}},
  };
  for (const Case& c : cases) {
    objForge& station = Build<objForge>();
    station.isNuclear = c.nuclear;
    station.fuelCells = 1;
    GainItem(ToId(Item::Wood), 1);
    GainItem(ToId(Item::GoldIngot), 1);
    ASSERT_TRUE(StartCraftingJob(station, ToId(c.item), 1, false));
    drops_.clear();
    ASSERT_GT(TicksToNextDrop(9000), 0);
    EXPECT_EQ(drops_.back(), c.drop) << ToId(c.item) << " nuclear " << c.nuclear;
    DestroyInstance(station, false);
    world().CollectGarbage();
    RemoveItem(ToId(Item::GoldIngot), ItemCount(ToId(Item::GoldIngot)));
  }
}

TEST_F(StationTest, ADemolishedNuclearStationGivesBackItsFuelAndMachinery) {
  objFurnace& furnace = Build<objFurnace>();
  furnace.isNuclear = true;
  furnace.fuelCells = 5;
  drops_.clear();
  DestroyInstance(furnace);
  EXPECT_EQ(drops_, (std::vector<Drop>{{Item::Stone, 10, false},
                                       {Item::NuclearFuelCell, 5, false},
                                       {Item::NuclearMachinery, 1, false}}));
}

TEST_F(StationTest, AJobThePlayerCannotPayIsNotStarted) {
  objFurnace& furnace = Build<objFurnace>();
  GainItem(ToId(Item::Stone), 3);
  EXPECT_FALSE(StartCraftingJob(furnace, ToId(Item::Brick), 2, false));
  EXPECT_FALSE(furnace.HasJob());
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 3);
}

TEST_F(StationTest, CancellingAndDemolishingRefundWhatIsQueued) {
  objFurnace& furnace = Build<objFurnace>();
  GainItem(ToId(Item::Stone), 6);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Brick), 3, false));
  // What was paid comes back, whatever the recipe says by now; the refund is no kill's drop, so it
  // passes the two-player gate.
  ItemEdit(registry_, ToId(Item::Brick))->blueprint = {{ToId(Item::Stone), 5}};
  drops_.clear();
  CancelCraftingJob(furnace);
  EXPECT_EQ(drops_, (std::vector<Drop>{{Item::Stone, 6, true}}));
  ItemEdit(registry_, ToId(Item::Brick))->blueprint = {{ToId(Item::Stone), 2}};
  EXPECT_FALSE(furnace.HasJob());
  EXPECT_EQ(furnace.craftingTimer, 0);

  // Demolished with one of two bricks done: its price comes back, then the queued brick's stone.
  GainItem(ToId(Item::Stone), 4);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Brick), 2, false));
  EXPECT_EQ(TicksToNextDrop(), 30);
  StructureEdit(registry_, ToId(Structure::Furnace))->scaling = 1.15;
  drops_.clear();
  DestroyInstance(furnace);
  EXPECT_EQ(drops_, (std::vector<Drop>{{Item::Stone, 10, false}, {Item::Stone, 2, false}}));
  EXPECT_DOUBLE_EQ(StructureGet(registry_, ToId(Structure::Furnace))->scaling, 1);
}

TEST_F(StationTest, AnEndlessJobWaitsForMaterialsAndResumes) {
  objFurnace& furnace = Build<objFurnace>();
  GainItem(ToId(Item::Wood), 4);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Coal), 1, true));
  EXPECT_EQ(ItemCount(ToId(Item::Wood)), 2) << "one unit is paid at a time";
  drops_.clear();
  EXPECT_EQ(TicksToNextDrop(), 15);
  EXPECT_EQ(TicksToNextDrop(), 15);
  EXPECT_EQ(TicksToNextDrop(40), -1);
  EXPECT_EQ(furnace.crafting[0], ToId(Item::Coal));
  EXPECT_EQ(furnace.crafting[1], 0);

  GainItem(ToId(Item::Wood), 2);
  EXPECT_EQ(TicksToNextDrop(), 15);
  EXPECT_EQ(ItemCount(ToId(Item::Wood)), 0);
}

TEST_F(StationTest, BoostsAndFreezingChangeThePace) {
  objFurnace& furnace = Build<objFurnace>();
  GainItem(ToId(Item::Stone), 8);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Brick), 4, false));
  furnace.efficiency = 1.25;
  EXPECT_EQ(TicksToNextDrop(), 24);
  furnace.efficiency = 1;
  // The scroll adds 8 to the rate and loses 40 frames a tick.
  furnace.builderScroll = 3600;
  EXPECT_EQ(TicksToNextDrop(), 4);
  EXPECT_DOUBLE_EQ(furnace.builderScroll, 3600 - 4 * 40);
  furnace.builderScroll = 0;
  furnace.freeze = 1000;
  EXPECT_EQ(TicksToNextDrop(40), -1);
  EXPECT_EQ(furnace.craftingTimer, 0);
}

TEST_F(StationTest, TheSpritePlaysOnlyWhileAJobIsSet) {
  objFurnace& furnace = Build<objFurnace>();
  EXPECT_EQ(furnace.structure, ToId(Structure::Furnace));
  EXPECT_EQ(furnace.selectionSize, 2);
  // Without a player its hit points come out at 0.
  furnace.hp = furnace.hpMax = 10;
  furnace.OnStep();
  EXPECT_EQ(furnace.imageIndex, 0);
  EXPECT_EQ(furnace.imageSpeed, 0);
  GainItem(ToId(Item::Wood), 2);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Coal), 1, false));
  furnace.OnStep();
  EXPECT_EQ(furnace.imageIndex, 1);
  EXPECT_EQ(furnace.imageSpeed, 1);
  furnace.OnAnimationEnd();
  EXPECT_EQ(furnace.imageIndex, 1) << "the rest frame is not part of the loop";
}

TEST_F(StationTest, ANuclearForgeGlowsOnlyWhileACellFeedsItsJob) {
  objForge& forge = Build<objForge>();
  forge.hp = forge.hpMax = 10;
  forge.isNuclear = true;
  GainItem(ToId(Item::GoldIngot), 1);
  ASSERT_TRUE(StartCraftingJob(forge, ToId(Item::Coin), 1, false));
  forge.OnStep();
  EXPECT_EQ(forge.Sprite(), sprNuclearForgeNeutral);
  EXPECT_EQ(forge.imageSpeed, 1) << "a job without fuel still plays";
  forge.fuelCells = 1;
  CraftingTick();
  forge.OnStep();
  EXPECT_EQ(forge.Sprite(), sprNuclearForge);
  forge.isNuclear = false;
  forge.OnStep();
  EXPECT_EQ(forge.Sprite(), sprForge);
}

TEST_F(StationTest, AStationOffScreenKeepsWorkingAndStaysOffScreen) {
  objFurnace& furnace = Build<objFurnace>();
  GainItem(ToId(Item::Wood), 2);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Coal), 1, false));
  world().Deactivate(furnace);
  drops_.clear();
  EXPECT_EQ(TicksToNextDrop(), 15);
  EXPECT_FALSE(furnace.Active());
}

TEST_F(StationTest, OffScreenOutputGoesIntoTheVaultThatStoresIt) {
  objFurnace& furnace = Build<objFurnace>();
  tstCoalStore& locked = *Create<tstCoalStore>(400, 400).Get();
  locked.maxSlots = 1;
  locked.slot[0] = {.item = kNoItem, .count = 0, .lock = ToId(Item::Coal)};
  tstCoalStore& store = *Create<tstCoalStore>(400, 440).Get();
  store.maxSlots = 2;
  store.slot[1] = {.item = ToId(Item::Coal), .count = 3};
  GainItem(ToId(Item::Wood), 4);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Coal), 2, false));
  ASSERT_EQ(TicksToNextDrop(), 15);
  EXPECT_EQ(world().Count(KindOf<parResource>()), 1) << "on screen it lies at the furnace's feet";
  EXPECT_EQ(store.slot[1].count, 3);
  // Picked up meanwhile: an off-screen drop would join a ground item still lying there.
  world().ForEach<parResource>([](parResource& ground) { DestroyInstance(ground, false); });
  world().CollectGarbage();
  world().Deactivate(furnace);
  ASSERT_EQ(TicksToNextDrop(), 15);
  world().CollectGarbage();
  EXPECT_EQ(store.slot[1].count, 4) << "a slot only locked to coal does not take it";
  EXPECT_EQ(locked.slot[0].count, 0);
  EXPECT_EQ(world().Count(KindOf<parResource>()), 0);
}

TEST_F(StationTest, TheBuildingCostCountsWhatThePlayerCanAfford) {
  GainItem(ToId(Item::Stone), 25);
  EXPECT_EQ(GetStructureMaxCraftAmount(ToId(Structure::Furnace)).times, 2);
  builder_ = true;
  EXPECT_EQ(GetStructureMaxCraftAmount(ToId(Structure::Furnace)).times, 5);
  EXPECT_TRUE(std::isinf(GetItemMaxCraftAmount(ToId(Item::Wood)).times)) << "nothing to pay";
  // A row that asks for none of something (a mod's, or a reduced one) counts for nothing.
  AddItem(Item::Glass, 5, {{ToId(Item::Stone), 5}, {ToId(Item::Wood), 0}});
  EXPECT_EQ(GetItemMaxCraftAmount(ToId(Item::Glass)).times, 5);
}

TEST_F(StationTest, SmeltingCountsForFurnacesOnceRecomputed) {
  objFurnace& furnace = Build<objFurnace>();
  EXPECT_DOUBLE_EQ(furnace.efficiency, 1);
  Learn({Skill::Smelting, Skill::Engineering});
  EXPECT_DOUBLE_EQ(furnace.efficiency, 1);
  RecomputeStructureEfficiency();
  EXPECT_DOUBLE_EQ(furnace.efficiency, 1.5);
}

}  // namespace
