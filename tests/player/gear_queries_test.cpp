/*
 * Checks the queries that read a player's gear, amulet and buffs. The progress functions are pure
 * lookups from an item and a category, so they run from a table with no world. The fixture tests
 * instead place a player, dress it through Wear, the toolbar or the buff hook, and ask the queries
 * again after each change. The queries take no player argument, so they answer for whichever
 * player the world holds.
 */
#include "player/gear_queries.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "content/item_ids.h"
#include "player/player_fixture.h"
#include "player/progress_queries.h"

namespace {

using GearQueriesTest = PlayerTest;

int Id(Item item) { return ToId(item); }
int Id(Gear gear) { return ToId(gear); }

// The item alone sets the first number: NuclearPickaxe gives 9 even when asked about under Amulet.
// The second follows the category too, and has no value for Pickaxe, Glasses or NecroRod.
TEST(GearProgress, RungsGoByItemAloneAndEmptyLaddersCountAsOne) {
  struct Case {
    int item;
    int category;
    std::optional<int> gear;
    std::optional<int> accessory;
  };
  const Case cases[] = {
      {kNoItem, Id(Gear::Pickaxe), 1, std::nullopt},
      {Id(Item::NuclearPickaxe), Id(Gear::Pickaxe), 9, std::nullopt},
      {Id(Item::NuclearPickaxe), Id(Gear::Amulet), 9, 1},
      {kNoItem, Id(Gear::Glasses), std::nullopt, std::nullopt},
      {Id(Item::BasicBackpack), Id(Gear::Backpack), 1, 1},
      {Id(Item::SmallBackpack), Id(Gear::Backpack), 2, 1},
      {Id(Item::TycoonBackpack), Id(Gear::Backpack), 6, 5},
      {Id(Item::NuclearWallet), Id(Gear::Wallet), 9, 8},
      {Id(Item::NuclearAmulet), Id(Gear::Amulet), 8, 8},
      {Id(Item::DeathRod), Id(Gear::NecroRod), 2, std::nullopt},
      {kNoItem, Id(Gear::Book), 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetGearProgress(c.item, c.category), c.gear) << c.item << " in " << c.category;
    EXPECT_EQ(GetAccessoryProgress(c.item, c.category), c.accessory) << c.item << " in " << c.category;
  }
}

TEST_F(GearQueriesTest, ToolsCountOnlyInHandSwordsOnlyThemselves) {
  objPlayer& player = Player(100, 100);
  player.gearCurrent.assign(ToId(Gear::Count), kNoItem);
  player.Wear(Id(Gear::Pickaxe), Id(Item::CrystalPickaxe));
  player.Wear(Id(Gear::Sword), Id(Item::CrystalSword));
  player.Wear(Id(Gear::FishNet), Id(Item::FishNet));
  player.toolbar = {Id(Item::CrystalPickaxe), Id(Item::CrystalSword)};

  // With the pickaxe in hand a lower rung counts as owned (Skull) and a higher one does not
  // (Demon). The net counts from its worn slot, whichever tool is selected.
  player.toolSelected = 0;
  EXPECT_TRUE(HasGear(Item::SkullPickaxe));
  EXPECT_TRUE(HasGear(Item::CrystalPickaxe));
  EXPECT_FALSE(HasGear(Item::DemonPickaxe));
  EXPECT_TRUE(HasGear(Item::FishNet));
  player.toolSelected = 1;
  // The crystal pickaxe is still worn here, but it is no longer the tool in hand.
  EXPECT_FALSE(HasGear(Item::SkullPickaxe));
  EXPECT_FALSE(HasGear(Item::SkullSword));
  EXPECT_TRUE(HasGear(Item::CrystalSword));
  EXPECT_TRUE(HasGear(Item::FishNet));
  EXPECT_FALSE(HasGear(Item::LunarMedallion));
  EXPECT_FALSE(HasGear(Item::Wood));
}

TEST_F(GearQueriesTest, AmuletRaisesCountsUnrounded) {
  // With no player placed yet the count comes back unchanged.
  EXPECT_EQ(AmuletCalculate(4), 4);
  objPlayer& player = Player(100, 100);
  player.Wear(Id(Gear::Amulet), Id(Item::NuclearAmulet));
  EXPECT_DOUBLE_EQ(AmuletCalculate(4), 12);
  // SlimeAmulet multiplies by 1.25, so 3 gives 3.75 and the fraction is kept.
  player.Wear(Id(Gear::Amulet), Id(Item::SlimeAmulet));
  EXPECT_DOUBLE_EQ(AmuletCalculate(4), 5);
  EXPECT_DOUBLE_EQ(AmuletCalculate(3), 3.75);
}

TEST_F(GearQueriesTest, StrongerBuffsStandInForTheirTwinsOneWay) {
  std::set<int> running;
  // The hook captures the set by reference, so each assignment to running below changes its
  // answers without setting the hook again.
  ThePlayerWorld().hasBuff = [&](int buff) { return running.contains(buff); };
  Player(100, 100);
  running = {static_cast<int>(Buff::Hoarder)};
  EXPECT_TRUE(HasBuff(Buff::Lucky));
  running = {static_cast<int>(Buff::Lucky)};
  EXPECT_FALSE(HasBuff(Buff::Hoarder));
  running = {static_cast<int>(Buff::Scholar), static_cast<int>(Buff::Industrious)};
  EXPECT_TRUE(HasBuff(Buff::Wise));
  EXPECT_TRUE(HasBuff(Buff::Crafting));
  EXPECT_FALSE(HasBuff(Buff::Greedy));
}

}  // namespace
