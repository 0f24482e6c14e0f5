/*
 * Checks how the toolbar list is rebuilt from worn gear and flagged inventory items. The fixture
 * whitelists three gear categories and wears two of them, then each test changes the bag, the
 * flags or the lock and reads the resulting list. Tests that need the island's wider choice of
 * items call EnterIsland first, because the rebuild depends on the current room.
 */
#include "inventory/toolbar.h"

#include <gtest/gtest.h>

#include "engine/runtime/room.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/inventory_fixture.h"

namespace {

constexpr int kBomb = ToId(Item::Bomb);
constexpr int kBottle = ToId(Item::Bottle);
constexpr int kScroll = ToId(Item::SageScroll);
constexpr int kSeed = ToId(Item::SeedBeet);
constexpr int kFloor = ToId(Item::StoneFloor);
constexpr int kPickaxe = ToId(Item::BasicPickaxe);
constexpr int kNecroRod = ToId(Item::NecroRod);

class ToolbarTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    held().toolbarGearWhitelist = {ToId(Gear::Pickaxe), ToId(Gear::Sword), ToId(Gear::NecroRod)};
    player->worn = {{ToId(Gear::Pickaxe), kPickaxe}, {ToId(Gear::NecroRod), kNecroRod}};
    ToolbarInit();
  }
  // Swaps the fixture's player for a carrier placed in rmGame. Items and worn gear are copied
  // before `player` is redirected, since the old player is their source.
  void EnterIsland() {
    TheRooms().Add({.name = "rmGame", .width = 1344, .height = 1344});
    ASSERT_TRUE(EnterRoom("rmGame"));
    tstCarrier& islander = Place<tstCarrier>(400, 400);
    islander.items = player->items;
    islander.worn = player->worn;
    Players() = {Ref<parEntity>(&islander)};
    player = &islander;
  }
};

TEST_F(ToolbarTest, TheDefaultWhitelistHoldsBottlesBombsScrollsSeedsAndPlaceables) {
  for (int item : {kBomb, kBottle, kScroll, kSeed, kFloor, ToId(Item::BottledFairy)}) {
    EXPECT_TRUE(ToolbarItemIsFlagged(item)) << item;
  }
  for (int item : {ToId(Item::Stone), ToId(Item::Berry), ToId(Item::SpiritOrb), kPickaxe}) {
    EXPECT_FALSE(ToolbarItemIsFlagged(item)) << item;
  }
}

TEST_F(ToolbarTest, GearComesFirstThenFlaggedItemsInSlotOrderUpToFourteen) {
  EnterIsland();
  Fill({{ToId(Item::Stone), 1}, {}, {kBottle, 1}, {}, {}, {kBomb, 2}});
  ToolbarRefresh();
  EXPECT_EQ(held().toolbar, (std::vector<int>{kPickaxe, kNecroRod, kBottle, kBomb}));

  // Eleven worn tools leave room for three items.
  held().toolbarGearWhitelist.clear();
  // Categories 0 to 10 wear ids 500 to 510 and take places 0 to 10. Of the six flagged seeds, the
  // first three fill places 11 to 13.
  for (int category = 0; category < 11; ++category) {
    held().toolbarGearWhitelist.push_back(category);
    player->worn[category] = 500 + category;
  }
  for (int i = 0; i < 6; ++i) held().inventory[i] = {kSeed + i, 1};
  for (int i = 0; i < 6; ++i) ToolbarItemFlag(kSeed + i);
  ToolbarRefresh();
  ASSERT_EQ(held().toolbar.size(), 14u);
  EXPECT_EQ(held().toolbar[11], kSeed);
  EXPECT_EQ(held().toolbar[13], kSeed + 2);
}

TEST_F(ToolbarTest, AwayFromTheIslandScrollsSeedsPlaceablesAndTheNecroRodStayOff) {
  Fill({{kScroll, 1}, {kSeed, 1}, {kFloor, 1}, {kBomb, 1}});
  ToolbarRefresh();
  EXPECT_EQ(held().toolbar, (std::vector<int>{kPickaxe, kBomb}));
}

TEST_F(ToolbarTest, TheRebuildDecidesPlacesAndClampsTheSelection) {
  Fill({{kBottle, 1}, {kBomb, 1}});
  // Stone is not flagged, so the rebuild drops it. The bomb asked for place 0 but lands last,
  // following its bag slot.
  ToolbarAdd(ToId(Item::Stone), 0);
  ToolbarAdd(kBomb, 0);
  EXPECT_EQ(held().toolbar, (std::vector<int>{kPickaxe, kBottle, kBomb}))
      << "the index has no lasting effect";

  held().toolSelected = 2;
  RemoveItem(kBomb);
  EXPECT_EQ(held().toolSelected, 1) << "the last entry went, the selection moves onto the new last";
  EXPECT_EQ(ToolSelected(), kBottle);

  // The flag has to go first: the bottle is still in the bag, so a rebuild would list it again.
  ToolbarItemUnflag(kBottle);
  ToolbarRemove(kBottle);
  EXPECT_EQ(held().toolbar, (std::vector<int>{kPickaxe}));
  ToolbarSelect(kBottle);
  EXPECT_EQ(player->toolSwitches, 0);
  ToolbarSelect(kPickaxe);
  EXPECT_EQ(player->toolSwitches, 1);

  player->worn.clear();
  ToolbarRefresh();
  EXPECT_EQ(ToolSelected(), kNoItem);
}

TEST_F(ToolbarTest, ALockedToolbarChangesOnlyOnAForcedRebuild) {
  held().toolbarLocked = true;
  GainItem(kBomb, 3);
  EXPECT_TRUE(held().toolbar.empty());
  // The lock also refuses changes to the flags, so the forced rebuild below starts from the
  // default ones.
  ToolbarItemFlag(ToId(Item::Stone));
  EXPECT_FALSE(ToolbarItemIsFlagged(ToId(Item::Stone)));
  ToolbarRefresh(true);
  EXPECT_EQ(held().toolbar, (std::vector<int>{kPickaxe, kBomb}));
}

}  // namespace
