/*
 * Checks crafting stations: how a job is paid, timed, fuelled, delivered and refunded, and how a
 * station looks while it works. StartCraftingJob takes the materials and fills the station's
 * crafting pair, CraftingTick moves the work along, and what comes out is recorded in the
 * fixture's drops_. Time is therefore measured by counting ticks until drops_ grows. Animation and
 * other per-frame behaviour is driven by calling OnStep or OnAnimationEnd directly, so it moves
 * independently of the ticks.
 */
#include "crafting/station.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "assets/art/structures.h"
#include "content/gear.h"
#include "crafting/crafting_job.h"
#include "crafting/machines/objPowerPlant.h"
#include "crafting_fixture.h"
#include "engine/runtime/world.h"
#include "inventory/inventory.h"
#include "inventory/storage.h"
#include "objects/placed/parResource.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/effects/objSmoke.h"

namespace {

// A minimal vault: a world object with storage slots that answers yes to IsVault. Cases fill its
// slots by hand.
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
    // The second argument sets the crafting time. Brick's 10 and the ingot's 20 come out as 600
    // and 1200 frames, or 30 and 60 ticks. Coal's 3 would be 180 frames and 9 ticks but takes 15,
    // as does coin's 1, so short recipes share a longer minimum.
    AddItem(Item::Coal, 3, {{ToId(Item::Wood), 2}});
    AddItem(Item::Brick, 10, {{ToId(Item::Stone), 2}});
    AddItem(Item::IronIngot, 20, {{ToId(Item::IronOre), 1}, {ToId(Item::Coal), 1}});
    AddItem(Item::Coin, 1, {{ToId(Item::GoldIngot), 1}});
  }

  // Stations built this way all stand on the same spot, so loops destroy the old one and collect
  // garbage before building the next. The reference does not keep the station alive.
  template <class T>
  T& Build() {
    return *Create<T>(160, 160).Get();
  }

  // Ticks until the station has dropped something new, and returns how many ticks that took.
  int TicksToNextDrop(int limit = 200) {
    // Only growth counts, so earlier drops need not be cleared first. The tick that delivers is
    // included in the result, and -1 means that the limit passed without a drop.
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
    // Placed things sort by their height on the island.
    furnace.depth = -furnace.y;
    for (const auto& [item, count] : c.stock) GainItem(ToId(item), count);
    // Two units are ordered and the stock covers exactly two, which is why nothing may be left in
    // the bag.
    ASSERT_TRUE(StartCraftingJob(furnace, ToId(c.item), 2, false));
    for (const auto& [item, count] : c.stock)
      EXPECT_EQ(ItemCount(ToId(item)), 0) << "the recipe is paid up front";
    drops_.clear();

    // Counts only rings drawn in front of the furnace, since a smaller depth is drawn later. This
    // is why the furnace's depth is set by hand above.
    const auto rings = [&] {
      int count = 0;
      world().ForEach<objSmallWhiteCircle>([&](objSmallWhiteCircle& ring) {
        if (ring.maxScale == 12 && ring.depth < furnace.depth) ++count;
      });
      return count;
    };
    // Rings from earlier rows may still be in the world, so the check compares against this number
    // and not against zero.
    const int ringsBefore = rings();
    EXPECT_EQ(TicksToNextDrop(), c.ticks) << ToId(c.item);
    // The second entry of crafting is the number of units still to come: one of two after the
    // first drop.
    EXPECT_EQ(furnace.crafting[1], 1);
    EXPECT_EQ(rings(), ringsBefore + 1) << "a ring pops in front of the furnace as the unit comes out";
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
  // One unit of the job yields two coal. The materials paid are those of an ordinary furnace, 2
  // wood a unit.
  EXPECT_EQ(drops_.back(), (Drop{Item::Coal, 2, true}));
  EXPECT_EQ(furnace.fuelCells, 0);
  // The first tick loads the cell; the 14 after it spend it.
  EXPECT_DOUBLE_EQ(furnace.fuelTimer, parStructure::kFuelCellFrames - 14 * 20);

  // Exactly one tick's worth of fuel, as a tick burns 20 frames.
  furnace.fuelTimer = 20;
  CraftingTick();  // spends the last of the cell and finds no other
  // With no cell to load the timer becomes -1, the mark of an empty core, and does not rest at 0.
  EXPECT_EQ(furnace.fuelTimer, -1);
  const double progress = furnace.craftingTimer;
  for (int tick = 0; tick < 50; ++tick) CraftingTick();
  EXPECT_EQ(furnace.craftingTimer, progress) << "no fuel, no progress";
  furnace.fuelCells = 1;
  CraftingTick();
  // Loading a cell costs no time: the timer reads full after this tick, and the same tick has
  // already moved the craft forward.
  EXPECT_DOUBLE_EQ(furnace.fuelTimer, parStructure::kFuelCellFrames);
  EXPECT_GT(furnace.craftingTimer, progress);
}

TEST_F(StationTest, ANuclearStationOutOfCellsDrawsOnThePowerPlantsInReachOneAfterTheOther) {
  objFurnace& furnace = Build<objFurnace>();
  // Reach is measured to the station's box, so the furnace is given a square one of known size.
  furnace.SetSprite(SquareSprite("tstFurnace32", 32));
  furnace.isNuclear = true;
  // Both plants reach the furnace's box, though the second stands farther than its radius from the
  // furnace's centre; a third out of reach holds cells it never gives.
  objPowerPlant& first = *Create<objPowerPlant>(160 + 100, 160).Get();
  const double below = furnace.BoundingBox().bottom - furnace.y;
  // The second plant stands 143 below the box. With more than 2 units of box below the centre, it
  // is over 145 from the centre, which sets the two ways of measuring apart.
  ASSERT_GT(below, 2);
  objPowerPlant& second = *Create<objPowerPlant>(160, furnace.BoundingBox().bottom + 143).Get();
  objPowerPlant& far = *Create<objPowerPlant>(160 + 600, 160).Get();
  // These three confirm the layout before any fuel moves, so a changed radius or box fails here
  // and not in the fuel counts.
  ASSERT_GT(std::hypot(second.x - furnace.x, second.y - furnace.y), second.aoe);
  ASSERT_TRUE(second.Reaches(furnace));
  ASSERT_FALSE(far.Reaches(furnace));
  first.fuelCells = second.fuelCells = 1;
  far.fuelCells = 5;
  GainItem(ToId(Item::Wood), 4);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Coal), 2, false));
  CraftingTick();
  EXPECT_EQ(first.fuelCells, 0);
  EXPECT_EQ(second.fuelCells, 1) << "plants are drawn on in turn, not alternately";
  // Brings the loaded cell down to its last tick, so the next tick must look for another. The
  // first plant is empty by then and the second one's turn comes.
  furnace.fuelTimer = 20;
  CraftingTick();
  EXPECT_EQ(second.fuelCells, 0);
  EXPECT_DOUBLE_EQ(furnace.fuelTimer, parStructure::kFuelCellFrames);
  furnace.fuelTimer = 20;
  CraftingTick();
  // Both plants in reach are empty, so the core runs dry although the far plant still holds five
  // cells.
  EXPECT_EQ(furnace.fuelTimer, -1);
  EXPECT_EQ(far.fuelCells, 5);
}

TEST_F(StationTest, PowerPlantsInReachLiftProductionByThreeEachUpToFour) {
  objFurnace& furnace = Build<objFurnace>();
  // The plants stand at x 64, 112, 160, 208 and 256 in a row below the furnace. Five would add 15,
  // so the expected 12 shows the limit of four.
  for (int i = 0; i < 5; ++i) Create<objPowerPlant>(160 + 48 * (i - 2), 160 + 64);
  // Called once the plants stand, so that the furnace takes them into account.
  furnace.OnPlaced();
  EXPECT_DOUBLE_EQ(furnace.efficiency, 1 + 12);
  // A plant does not count itself, and two plants in reach of each other lift each other.
  objPowerPlant& plant = *Create<objPowerPlant>(1000, 1000).Get();
  objPowerPlant& neighbour = *Create<objPowerPlant>(1060, 1000).Get();
  plant.OnPlaced();
  neighbour.OnPlaced();
  // 1 plus 3 for the neighbour. A plant that also counted itself would come to 7.
  EXPECT_DOUBLE_EQ(plant.efficiency, 4);
  EXPECT_DOUBLE_EQ(neighbour.efficiency, 4);
}

TEST_F(StationTest, TheFuelPanelEnablesOnlyWhatEitherSideCanGive) {
  objPowerPlant& plant = *Create<objPowerPlant>(160, 160).Get();
  plant.isNuclear = true;
  GainItem(ToId(Item::NuclearFuelCell), 7);
  plant.fuelCells = 150;
  for (int column = 0; column < 3; ++column) {
    // The player's 7 cells cover only the smallest step, while the plant's 150 cover all three in
    // the other direction.
    EXPECT_EQ(FuelButtonUsable(plant, true, column), column == 0) << column;
    EXPECT_TRUE(FuelButtonUsable(plant, false, column)) << column;
  }
  // A move is all or nothing: asking for 10 with 7 in the bag moves none, not 7.
  MoveFuel(plant, 10);
  EXPECT_EQ(plant.fuelCells, 150) << "ten are more than the player has";
  MoveFuel(plant, 1);
  // A negative amount goes from the plant to the player: 150 + 1 - 100 leaves 51, and 7 - 1 + 100
  // makes 106. The two together stay at 157.
  MoveFuel(plant, -100);
  EXPECT_EQ(plant.fuelCells, 51);
  EXPECT_EQ(ItemCount(ToId(Item::NuclearFuelCell)), 106);
}

TEST_F(StationTest, ForgeMintsCoinsByTheHandful) {
  objForge& forge = Build<objForge>();
  GainItem(ToId(Item::GoldIngot), 2);
  ASSERT_TRUE(StartCraftingJob(forge, ToId(Item::Coin), 2, false));
  drops_.clear();
  EXPECT_EQ(TicksToNextDrop(), 15);
  // Learnt between the two units of one job. The second handful is 12 instead of 8, so the yield
  // is worked out when a unit is finished and not when the job starts.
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
  // A nuclear station doubles coins from 8 to 16 and seeds from 4 to 8, but an item with a gear
  // category still comes out singly. CoalAlt is a second recipe for coal and delivers plain coal.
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
    // The limit is wide because these rows check what comes out, not how long it takes.
    ASSERT_GT(TicksToNextDrop(9000), 0);
    EXPECT_EQ(drops_.back(), c.drop) << ToId(c.item) << " nuclear " << c.nuclear;
    DestroyInstance(station, false);
    world().CollectGarbage();
    // Only the coin row spends its ingot, so what the others leave is taken away before the next
    // row.
    RemoveItem(ToId(Item::GoldIngot), ItemCount(ToId(Item::GoldIngot)));
  }
}

TEST_F(StationTest, ADemolishedNuclearStationGivesBackItsFuelAndMachinery) {
  objFurnace& furnace = Build<objFurnace>();
  furnace.isNuclear = true;
  furnace.fuelCells = 5;
  drops_.clear();
  DestroyInstance(furnace);
  // This furnace was created directly and has no record of a payment, so the stone is its base
  // price of 10. The unused cells and the machinery follow as drops of their own.
  EXPECT_EQ(drops_, (std::vector<Drop>{{Item::Stone, 10, false},
                                       {Item::NuclearFuelCell, 5, false},
                                       {Item::NuclearMachinery, 1, false}}));
}

TEST_F(StationTest, AJobThePlayerCannotPayIsNotStarted) {
  objFurnace& furnace = Build<objFurnace>();
  GainItem(ToId(Item::Stone), 3);
  // Two bricks need 4 stone and there are 3. The job is refused whole; it is not cut down to the
  // one brick that could be paid.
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
  // Three bricks at the 2 stone paid give 6; the edited recipe would have given 15.
  EXPECT_EQ(drops_, (std::vector<Drop>{{Item::Stone, 6, true}}));
  ItemEdit(registry_, ToId(Item::Brick))->blueprint = {{ToId(Item::Stone), 2}};
  EXPECT_FALSE(furnace.HasJob());
  EXPECT_EQ(furnace.craftingTimer, 0);

  // Demolished with one of two bricks done: its price comes back, then the queued brick's stone.
  GainItem(ToId(Item::Stone), 4);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Brick), 2, false));
  EXPECT_EQ(TicksToNextDrop(), 30);
  // Set by hand to what one built furnace leaves behind, so that demolishing has a step to take
  // back.
  StructureEdit(registry_, ToId(Structure::Furnace))->scaling = 1.15;
  drops_.clear();
  DestroyInstance(furnace);
  // The furnace's own refund is 10 and not the 12 that a scaling of 1.15 would ask. The finished
  // brick is not refunded, only the one still queued.
  EXPECT_EQ(drops_, (std::vector<Drop>{{Item::Stone, 10, false}, {Item::Stone, 2, false}}));
  EXPECT_DOUBLE_EQ(StructureGet(registry_, ToId(Structure::Furnace))->scaling, 1);
}

TEST_F(StationTest, AnEndlessJobWaitsForMaterialsAndResumes) {
  objFurnace& furnace = Build<objFurnace>();
  GainItem(ToId(Item::Wood), 4);
  // The last argument makes the job endless, and units are then paid for one by one as the work
  // goes on.
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Coal), 1, true));
  EXPECT_EQ(ItemCount(ToId(Item::Wood)), 2) << "one unit is paid at a time";
  drops_.clear();
  EXPECT_EQ(TicksToNextDrop(), 15);
  EXPECT_EQ(TicksToNextDrop(), 15);
  EXPECT_EQ(TicksToNextDrop(40), -1);
  // Waiting for materials is a state of its own: the item stays set while the unit count is 0, so
  // the job is not lost and can go on by itself.
  EXPECT_EQ(furnace.crafting[0], ToId(Item::Coal));
  EXPECT_EQ(furnace.crafting[1], 0);

  GainItem(ToId(Item::Wood), 2);
  // The full 15 ticks again: the time spent waiting gives the next unit no head start.
  EXPECT_EQ(TicksToNextDrop(), 15);
  EXPECT_EQ(ItemCount(ToId(Item::Wood)), 0);
}

TEST_F(StationTest, BoostsAndFreezingChangeThePace) {
  objFurnace& furnace = Build<objFurnace>();
  GainItem(ToId(Item::Stone), 8);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Brick), 4, false));
  furnace.efficiency = 1.25;
  // A quarter more pace divides the 30 ticks by 1.25.
  EXPECT_EQ(TicksToNextDrop(), 24);
  furnace.efficiency = 1;
  // The scroll adds 8 to the rate and loses 40 frames a tick.
  furnace.builderScroll = 3600;
  // The rate becomes 1 + 8 = 9, so a tick adds 180 frames. Three ticks give 540 of the 600 needed,
  // and the fourth finishes the brick.
  EXPECT_EQ(TicksToNextDrop(), 4);
  EXPECT_DOUBLE_EQ(furnace.builderScroll, 3600 - 4 * 40);
  furnace.builderScroll = 0;
  furnace.freeze = 1000;
  // Frozen for all 40 ticks, more than a brick's usual 30, so a station that still worked would
  // have dropped one.
  EXPECT_EQ(TicksToNextDrop(40), -1);
  EXPECT_EQ(furnace.craftingTimer, 0);
}

// A doubled job's text springs up and turns upright for 100 frames, paling from cyan, then fades out in
// 20 frames and is ready for the next double.
TEST_F(StationTest, TheDoubleItemsTextGrowsForAHundredFramesThenFades) {
  objFurnace& furnace = Build<objFurnace>();
  furnace.doubleItems = true;
  furnace.doubleItemsColour = parStructure::kDoubleItemsColour;
  for (int frame = 0; frame < 100; ++frame) furnace.OnStep();
  EXPECT_TRUE(furnace.doubleItems);
  EXPECT_NEAR(furnace.doubleItemsScale, 0.5, 1e-3);
  EXPECT_NEAR(furnace.doubleItemsAngle, 0, 0.1);
  EXPECT_DOUBLE_EQ(furnace.doubleItemsAlpha, 1);
  EXPECT_GT(furnace.doubleItemsColour.r, 150);
  EXPECT_EQ(furnace.doubleItemsColour.g, 255);
  // One frame short of the end of the fade: 1 - 19/20 leaves 0.05.
  for (int frame = 0; frame < 19; ++frame) furnace.OnStep();
  EXPECT_TRUE(furnace.doubleItems);
  EXPECT_NEAR(furnace.doubleItemsAlpha, 0.05, 1e-9);
  // The twentieth fade frame ends the effect and also puts the tick and alpha back, so that the
  // next double starts from a fresh state.
  furnace.OnStep();
  EXPECT_FALSE(furnace.doubleItems);
  EXPECT_EQ(furnace.doubleItemsTick, 0);
  EXPECT_EQ(furnace.doubleItemsAlpha, 1);
}

TEST_F(StationTest, TheSpritePlaysOnlyWhileAJobIsSet) {
  objFurnace& furnace = Build<objFurnace>();
  // Structure and size are set by creation alone, without the placement step.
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
  // Work starts on frame 1, since frame 0 is the picture of the station at rest.
  EXPECT_EQ(furnace.imageIndex, 1);
  EXPECT_EQ(furnace.imageSpeed, 1);
  furnace.OnAnimationEnd();
  EXPECT_EQ(furnace.imageIndex, 1) << "the rest frame is not part of the loop";
}

TEST_F(StationTest, AWorkingFurnacePuffsSmokeAtTheEndOfEachLoop) {
  objFurnace& furnace = Build<objFurnace>();
  // Called directly, so each call stands for exactly one finished loop and the puffs can be
  // counted.
  furnace.OnAnimationEnd();
  EXPECT_EQ(TheWorld().Count(KindOf<objSmoke>()), 0) << "no job, no fire";
  GainItem(ToId(Item::Wood), 4);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Coal), 2, false));
  furnace.OnAnimationEnd();
  ASSERT_EQ(TheWorld().Count(KindOf<objSmoke>()), 1);
  const Instance& puff = *TheWorld().Nth(KindOf<objSmoke>(), 0);
  EXPECT_EQ(puff.y, furnace.y - 24);
  EXPECT_EQ(puff.blend, colors::kWhite);

  furnace.isNuclear = true;
  furnace.fuelTimer = 0;
  furnace.OnAnimationEnd();
  // The world is not run, so earlier puffs stay and the totals add up: still 1 here, then 2 once
  // fuel is burning.
  EXPECT_EQ(TheWorld().Count(KindOf<objSmoke>()), 1) << "a nuclear core without fuel gives none";
  furnace.fuelTimer = 100;
  furnace.OnAnimationEnd();
  ASSERT_EQ(TheWorld().Count(KindOf<objSmoke>()), 2);
  EXPECT_EQ(TheWorld().Nth(KindOf<objSmoke>(), 1)->blend, (Color{74, 208, 90}));
}

TEST_F(StationTest, ANuclearForgeGlowsOnlyWhileACellFeedsItsJob) {
  objForge& forge = Build<objForge>();
  forge.hp = forge.hpMax = 10;
  forge.isNuclear = true;
  GainItem(ToId(Item::GoldIngot), 1);
  ASSERT_TRUE(StartCraftingJob(forge, ToId(Item::Coin), 1, false));
  forge.OnStep();
  // A job without fuel changes the picture but not the animation, so the sprite is what tells a
  // starved forge from a working one.
  EXPECT_EQ(forge.Sprite(), sprNuclearForgeNeutral);
  EXPECT_EQ(forge.imageSpeed, 1) << "a job without fuel still plays";
  forge.fuelCells = 1;
  // The sprite follows the loaded cell, and a cell is loaded only by a tick. With OnStep alone the
  // forge would keep its neutral look.
  CraftingTick();
  forge.OnStep();
  EXPECT_EQ(forge.Sprite(), sprNuclearForge);
  forge.isNuclear = false;
  // The sprite is chosen again at each step, so clearing the flag is enough to bring the plain
  // forge back.
  forge.OnStep();
  EXPECT_EQ(forge.Sprite(), sprForge);
}

TEST_F(StationTest, EachStationIsItsStructureAndShowsWhenItWorks) {
  struct Case {
    std::function<CraftingStation&()> build;
    Structure structure;
    SpriteId idle;
    double idleSpeed;
    SpriteId working;
    double workingSpeed;
  };
  // The station type cannot be deduced from an argument, hence the explicit operator() calls in
  // the table. The inner lambda needs only the fixture, so it still works after the outer one has
  // returned.
  auto make = [&]<class T>() { return [&]() -> CraftingStation& { return Build<T>(); }; };
  // Speeds differ by station: some animate whether or not they work, while the cauldron and the
  // mill keep a speed of 0 in both states. The cookpot alone changes its sprite for a job.
  const Case cases[] = {
      {make.operator()<objSewingStation>(), Structure::SewingStation, sprSewingStation, 0, sprSewingStation,
       1},
      {make.operator()<objCarpentryStation>(), Structure::CarpentryStation, sprCarpentryStation, 0,
       sprCarpentryStation, 1},
      {make.operator()<objMasonryTable>(), Structure::MasonryTable, sprMasonryTable, 0, sprMasonryTable, 1},
      {make.operator()<objCookpot>(), Structure::Cookpot, sprCookpot, 0, sprCookpotCraft, 1},
      {make.operator()<objInscriptionTable>(), Structure::InscriptionTable, sprInscriptionTable, 1,
       sprInscriptionTable, 1},
      {make.operator()<objCauldron>(), Structure::Cauldron, sprCauldron, 0, sprCauldron, 0},
      {make.operator()<objSpiritCrystal>(), Structure::SpiritCrystal, sprSpiritCrystal, 1, sprSpiritCrystal,
       1},
      {make.operator()<objSigilMaker>(), Structure::SigilMaker, sprSigilMaker, 1, sprSigilMaker, 1},
      {make.operator()<objFactory>(), Structure::Factory, sprFactory, 0, sprFactory, 1},
      {make.operator()<objMill>(), Structure::Mill, sprMill, 0, sprMill, 0},
      {make.operator()<objFlowerPress>(), Structure::FlowerPress, sprFlowerPress, 0, sprFlowerPress, 1},
      {make.operator()<objOffshoreDrill>(), Structure::OffshoreDrill, sprOffshoreDrill, 0, sprOffshoreDrill,
       1},
  };
  for (const Case& c : cases) {
    CraftingStation& station = c.build();
    SCOPED_TRACE(ToId(c.structure));
    // Equal, non-zero hit points are set by hand, as creating a station without a player leaves
    // them at 0.
    station.hp = station.hpMax = 10;
    EXPECT_EQ(station.structure, ToId(c.structure));
    EXPECT_EQ(station.selectionSize, StructureGet(registry_, ToId(c.structure))->size);
    station.OnStep();
    // Read before a job is given, so that the idle look is known to come from the station and not
    // from leftovers of work.
    EXPECT_EQ(station.Sprite(), c.idle);
    EXPECT_EQ(station.imageSpeed, c.idleSpeed);
    GainItem(ToId(Item::Wood), 2);
    ASSERT_TRUE(StartCraftingJob(station, ToId(Item::Coal), 1, false));
    station.OnStep();
    EXPECT_EQ(station.Sprite(), c.working);
    EXPECT_EQ(station.imageSpeed, c.workingSpeed);
    // A separate working sprite works on every frame; one that rests on frame 0 loops from frame 1.
    if (c.working != c.idle) {
      EXPECT_EQ(station.imageIndex, 0);
    }
    DestroyInstance(station, false);
    world().CollectGarbage();
  }
}

TEST_F(StationTest, TheMillsSailsAndThePressPlateFollowTheJob) {
  objMill& mill = Build<objMill>();
  objFlowerPress& press = Build<objFlowerPress>();
  // The casts give both pointers the common base type, which the braced list needs to have a
  // single element type.
  for (CraftingStation* station :
       {static_cast<CraftingStation*>(&mill), static_cast<CraftingStation*>(&press)}) {
    station->hp = station->hpMax = 10;
    GainItem(ToId(Item::Wood), 2);
    ASSERT_TRUE(StartCraftingJob(*station, ToId(Item::Coal), 1, false));
  }
  mill.droidEfficiency = 1;
  double deepest = 0;
  for (int frame = 0; frame < 100; ++frame) {
    mill.OnStep();
    press.OnStep();
    // The plate moves up and down during the job, so its lowest point is tracked and the position
    // at the last frame is not relied on.
    deepest = std::max(deepest, press.pressY);
  }
  // At 0.05 a frame the speed of 4 is reached after 80 frames, so 100 also show that it stops
  // there.
  EXPECT_DOUBLE_EQ(mill.millBlades, 4)
      << "efficiency 1 and a droid: towards 4 degrees a frame, 0.05 at a time";
  EXPECT_NEAR(deepest, 5, 0.01);
  CancelCraftingJob(mill);
  CancelCraftingJob(press);
  mill.OnStep();
  EXPECT_DOUBLE_EQ(mill.millBlades, 3.95) << "idle sails slow down gently";
  // The plate is back at rest within three steps, whereas the sails lose only 0.05 in one.
  for (int frame = 0; frame < 3; ++frame) press.OnStep();
  EXPECT_EQ(press.pressY, 0);
}

TEST_F(StationTest, TheDrillPumpsSandEveryHalfMinuteWhileAJobIsSet) {
  AddItem(Item::Sand, 1);
  objOffshoreDrill& drill = Build<objOffshoreDrill>();
  drill.hp = drill.hpMax = 10;
  EXPECT_GE(drill.sandTimer, 30 * 60);
  EXPECT_LE(drill.sandTimer, 45 * 60);
  // 46 seconds of frames is longer than the longest first wait of 45, so a drill that ignored the
  // missing job would have dropped sand.
  for (int frame = 0; frame < 46 * 60; ++frame) drill.OnStep();
  EXPECT_TRUE(drops_.empty()) << "no job, no sand";
  GainItem(ToId(Item::Wood), 2);
  ASSERT_TRUE(StartCraftingJob(drill, ToId(Item::Coal), 1, false));
  // Stops at the first drop, so that the timer read below is the one just set again.
  for (int frame = 0; frame < 46 * 60 && drops_.empty(); ++frame) drill.OnStep();
  ASSERT_EQ(drops_.size(), 1u);
  EXPECT_EQ(drops_[0].item, Item::Sand);
  EXPECT_TRUE(drops_[0].count == 2 || drops_[0].count == 4) << drops_[0].count;
  // After a drop the wait may be shorter than at the start: 1800 / 1.15 is about 1565 frames,
  // while the upper end stays at 2700.
  EXPECT_GE(drill.sandTimer, 60 * 30 / 1.15);
  EXPECT_LE(drill.sandTimer, 60 * 45);
}

TEST_F(StationTest, AStationOffScreenKeepsWorkingAndStaysOffScreen) {
  objFurnace& furnace = Build<objFurnace>();
  GainItem(ToId(Item::Wood), 2);
  ASSERT_TRUE(StartCraftingJob(furnace, ToId(Item::Coal), 1, false));
  // A deactivated instance gets no frames of its own, so the job can only move through
  // CraftingTick.
  world().Deactivate(furnace);
  drops_.clear();
  EXPECT_EQ(TicksToNextDrop(), 15);
  // The tick may not leave the station awake, or stations far from the view would all become
  // active again.
  EXPECT_FALSE(furnace.Active());
}

TEST_F(StationTest, OffScreenOutputGoesIntoTheVaultThatStoresIt) {
  objFurnace& furnace = Build<objFurnace>();
  tstCoalStore& locked = *Create<tstCoalStore>(400, 400).Get();
  locked.maxSlots = 1;
  // An empty slot reserved for coal. It is a tempting target that has to be passed over for a slot
  // that already holds some.
  locked.slot[0] = {.item = kNoItem, .count = 0, .lock = ToId(Item::Coal)};
  tstCoalStore& store = *Create<tstCoalStore>(400, 440).Get();
  store.maxSlots = 2;
  // The coal sits in the second slot, so looking at the first slot alone would not find it.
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
  // The drop is recorded as usual even though the coal ends up in the vault, so ticks can be
  // counted the same way off screen.
  ASSERT_EQ(TicksToNextDrop(), 15);
  world().CollectGarbage();
  EXPECT_EQ(store.slot[1].count, 4) << "a slot only locked to coal does not take it";
  EXPECT_EQ(locked.slot[0].count, 0);
  // Nothing lies on the ground either, so the unit was delivered once and not twice.
  EXPECT_EQ(world().Count(KindOf<parResource>()), 0);
}

TEST_F(StationTest, TheBuildingCostCountsWhatThePlayerCanAfford) {
  GainItem(ToId(Item::Stone), 25);
  // 25 stone at 10 each would make two and a half, which is cut to 2. With the builder's price of
  // 5 below, it is exactly 5.
  EXPECT_EQ(GetStructureMaxCraftAmount(ToId(Structure::Furnace)).times, 2);
  builder_ = true;
  EXPECT_EQ(GetStructureMaxCraftAmount(ToId(Structure::Furnace)).times, 5);
  // Wood has no recipe here, so nothing limits it and the result is infinite. Callers must expect
  // that before turning the value into a whole number.
  EXPECT_TRUE(std::isinf(GetItemMaxCraftAmount(ToId(Item::Wood)).times)) << "nothing to pay";
  // A row that asks for none of something (a mod's, or a reduced one) counts for nothing.
  AddItem(Item::Glass, 5, {{ToId(Item::Stone), 5}, {ToId(Item::Wood), 0}});
  // 25 / 5 gives 5. The wood row must neither divide by zero nor limit the result to the player's
  // 0 wood.
  EXPECT_EQ(GetItemMaxCraftAmount(ToId(Item::Glass)).times, 5);
  // Two rows of the same ingredient are paid from one stock: 25 stone make two of 4 + 8.
  AddItem(Item::Glass, 5, {{ToId(Item::Stone), 4}, {ToId(Item::Stone), 8}});
  // Taken separately the rows would allow 6 and 3. Added up they ask for 12 a piece, and 25 holds
  // that twice.
  EXPECT_EQ(GetItemMaxCraftAmount(ToId(Item::Glass)).times, 2);
}

TEST_F(StationTest, SmeltingCountsForFurnacesOnceRecomputed) {
  objFurnace& furnace = Build<objFurnace>();
  EXPECT_DOUBLE_EQ(furnace.efficiency, 1);
  Learn({Skill::Smelting, Skill::Engineering});
  // Efficiency is stored on the station, so learning a skill changes nothing until
  // RecomputeStructureEfficiency is called.
  EXPECT_DOUBLE_EQ(furnace.efficiency, 1);
  RecomputeStructureEfficiency();
  EXPECT_DOUBLE_EQ(furnace.efficiency, 1.5);
}

}  // namespace

namespace {

// Jobs started, cancelled, finished and refilled in a random order never make or lose wood: what lies
// in the bag, on the ground and paid into the queue always adds up to what the player began with.
TEST_F(StationTest, JobsConserveTheirMaterialsWhateverThePlayerDoes) {
  objFurnace& furnace = Build<objFurnace>();
  constexpr int kWood = 40;
  GainItem(ToId(Item::Wood), kWood);
  // Adds up whole stacks, and skips ground items marked with kill so that wood already gathered is
  // not counted twice.
  auto onGround = [&](Item item) {
    int count = 0;
    world().ForEach<parResource>([&](parResource& ground) {
      if (ground.item == item && !ground.kill) count += ground.stack;
    });
    return count;
  };
  // Expresses everything in wood. A coal costs 2, and so does each unit still queued, because its
  // materials were taken when it was paid. An endless job that waits has 0 units and adds nothing.
  auto total = [&] {
    const int coal = ItemCount(ToId(Item::Coal)) + onGround(Item::Coal);
    const int queued = furnace.HasJob() ? furnace.crafting[1] : 0;
    return ItemCount(ToId(Item::Wood)) + onGround(Item::Wood) + 2 * (coal + queued);
  };
  // A fixed seed lets a failing step be played again. The numbers are cut down with % because the
  // standard distributions may give different results from one library to another.
  std::mt19937 dice(9);
  for (int step = 0; step < 400; ++step) {
    const int roll = static_cast<int>(dice() % 8);
    if (roll == 0) {
      // The result is ignored on purpose: a start that is refused has to conserve the wood just
      // like one that succeeds.
      StartCraftingJob(furnace, ToId(Item::Coal), 1 + static_cast<int>(dice() % 5), dice() % 3 == 0);
    } else if (roll == 1) {
      CancelCraftingJob(furnace);
    } else if (roll == 2 && onGround(Item::Wood) > 0) {
      // The player gathers the refund again.
      world().ForEach<parResource>([](parResource& ground) {
        if (ground.item == Item::Wood && !ground.kill) ground.PickUp();
      });
    } else {
      // Rolls 3 to 7 end here, and so does 2 when no wood lies about. Most steps are ticks, which
      // gives jobs a chance to finish between the interruptions.
      CraftingTick();
    }
    world().CollectGarbage();
    // Checked after every step and fatal, so the step number in the message belongs to the first
    // action that broke the balance.
    ASSERT_EQ(total(), kWood) << "step " << step;
  }
}

}  // namespace
