/*
 * Follows a reward from GainItem or AddToQueue into the reward queue and out again. HandleQueue
 * pops one record and shows it as an objItemGet, or opens the orb screen for a spirit orb record;
 * a later frame puts the gear on. SettleRewardQueue gives all that waits at once without showing
 * it, and ApplyReward is called directly where just the effect matters. The queue, the feats and
 * the config switches are shared state, so the tests depend on what is reset and when.
 */
#include "inventory/item_pop_up.h"

#include <gtest/gtest.h>

#include "frontend/restart_game.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/inventory_fixture.h"
#include "inventory/reward_queue.h"
#include "player/feats.h"
#include "save/game_config.h"
#include "save/load/game_run.h"

namespace {

class ItemPopUpTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    // The gear category is the key under which player->worn files an item, so both swords share
    // one entry and the one applied later replaces the other.
    for (Item gear : {Item::SlimeSword, Item::GoldenSword, Item::TycoonBackpack, Item::SlimeBoots}) {
      ItemRecord& record = Define(gear);
      record.type = ItemType::Gear;
      record.gearCategory = gear == Item::TycoonBackpack ? ToId(Gear::Backpack)
                            : gear == Item::SlimeBoots   ? ToId(Gear::Boots)
                                                         : ToId(Gear::Sword);
    }
    Define(Item::SealOne).type = ItemType::Gear;
    Define(Item::Heart);
    Define(Item::StaminaVessel);
  }
  // The item of the pop-up showing now, kNoItem for none.
  int Showing() {
    // Nth may find no pop-up; dynamic_cast passes a null pointer through, which becomes kNoItem
    // below.
    objItemGet* shown = dynamic_cast<objItemGet*>(world().Nth(KindOf<objItemGet>(), 0));
    return shown ? shown->item : kNoItem;
  }
  // Needs a pop-up on screen, since the pointer is used without a check. The pop-up ends over
  // several frames after kill is set, hence the 13 frames before the next one can be handled.
  void CloseShowing() {
    auto* shown = dynamic_cast<objItemGet*>(world().Nth(KindOf<objItemGet>(), 0));
    shown->kill = true;
    RunFrames(13);
  }
};

TEST_F(ItemPopUpTest, RewardsShowOneAtATimeNewestFirstAndShowingPutsTheGearOn) {
  GainItem(ToId(Item::BasicPickaxe));
  GainItem(ToId(Item::SlimeSword));
  GainItem(ToId(Item::GoldenSword));
  HandleQueue();
  // The second call finds a pop-up showing and pops nothing, so two of the three records still
  // wait.
  HandleQueue();
  EXPECT_EQ(Showing(), ToId(Item::GoldenSword));
  EXPECT_EQ(RewardQueue().size(), 2u);
  // Showing alone does not equip: the sword is worn after the pop-up has run a frame.
  RunFrames(1);
  EXPECT_EQ(player->worn[ToId(Gear::Sword)], ToId(Item::GoldenSword));

  // Nothing is picked up while a reward is showing.
  EXPECT_FALSE(Place<parResource>(400, 400, 8).PickUp());
  CloseShowing();
  HandleQueue();
  EXPECT_EQ(Showing(), ToId(Item::SlimeSword));
  CloseShowing();
  HandleQueue();
  RunFrames(1);
  EXPECT_EQ(player->worn[ToId(Gear::Pickaxe)], ToId(Item::BasicPickaxe));
}

// With the settings file's hurry-up switch a reward takes effect when its record is popped and nothing
// is shown.
TEST_F(ItemPopUpTest, InAHurryARewardIsWornWithoutBeingShown) {
  TheGameConfig().switches.hurryUp = 1;
  GainItem(ToId(Item::SlimeSword));
  HandleQueue();
  RunFrames(1);
  // The switches are global, so they are put back before the checks and do not carry over into
  // later tests.
  TheGameConfig().switches = {};
  EXPECT_EQ(player->worn[ToId(Gear::Sword)], ToId(Item::SlimeSword));
  EXPECT_EQ(Showing(), kNoItem);
}

TEST_F(ItemPopUpTest, AStackOfUpgradesGivesEachOneAndAHugeCountIsBounded) {
  player->hpMax = 10;
  GainItem(ToId(Item::Heart), 3);
  SettleRewardQueue();
  EXPECT_EQ(player->hpMax, 13);
  // The queue was just settled and is empty, so all 100 records come from this one gain; the rest
  // of the count is cut off.
  GainItem(ToId(Item::Heart), 1 << 30);
  EXPECT_EQ(RewardQueue().size(), 100u);
}

TEST_F(ItemPopUpTest, BodyUpgradesAndBackpacksStopAtTheirLimits) {
  struct Case {
    Item item;
    double hpMax;
    int inventorySize;
    double wantHpMax;
    int wantSize;
  };
  // Each limit is tried from one step below and from the limit itself: hearts go 17 to 18 and then
  // stay, the bag goes 36 to 40 and then stays.
  for (const Case& c :
       {Case{Item::Heart, 17, 16, 18, 16}, Case{Item::Heart, 18, 16, 18, 16},
        Case{Item::TycoonBackpack, 10, 36, 10, 40}, Case{Item::TycoonBackpack, 10, 40, 10, 40}}) {
    player->hpMax = c.hpMax;
    player->hp = 1;
    held().inventorySize = c.inventorySize;
    ApplyReward(ToId(c.item));
    EXPECT_EQ(player->hpMax, c.wantHpMax) << ToId(c.item);
    EXPECT_EQ(held().inventorySize, c.wantSize) << ToId(c.item);
    // Starting from 1 hp shows that a heart also heals fully, even when the maximum is already 18
    // and cannot rise.
    if (c.item == Item::Heart) {
      EXPECT_EQ(player->hp, player->hpMax);
    }
  }
  held().energyMax = 200;
  ApplyReward(ToId(Item::StaminaVessel));
  // A vessel adds 24 to the maximum and fills the energy up to it.
  EXPECT_EQ(held().energyMax, 224);
  EXPECT_EQ(held().energy, 224);
  player->maxSpd = 2;
  ApplyReward(ToId(Item::SlimeBoots));
  EXPECT_DOUBLE_EQ(player->maxSpd, 2.5);
}

TEST_F(ItemPopUpTest, ASealIsFollowedByASpiritOrbThatGoesIntoTheBag) {
  AddToQueue(RewardKind::ItemPopUp, ToId(Item::SealOne));
  HandleQueue();
  RunFrames(1);
  // Closing the seal is what brings up the orb; HandleQueue is not called in between. The orb
  // itself needs one more frame to reach the bag.
  CloseShowing();
  EXPECT_EQ(Showing(), ToId(Item::SpiritOrb));
  RunFrames(1);
  EXPECT_EQ(ItemCount(ToId(Item::SpiritOrb)), 1);

  CloseShowing();
  // This record carries no item: it opens the orb screen instead of a pop-up and leaves the bag
  // alone.
  AddToQueue(RewardKind::SpiritOrb, kNoItem);
  HandleQueue();
  EXPECT_EQ(player->orbScreens, 1);
  EXPECT_TRUE(RewardQueue().empty());
}

TEST_F(ItemPopUpTest, LeavingTheGameGivesWhatWaitsOnceAndLeavesNothingWaiting) {
  held().inventorySize = 16;
  GainItem(ToId(Item::TycoonBackpack));
  HandleQueue();
  // This frame applies the backpack, 16 + 4 = 20, before the queue is settled. Its record has
  // already left the queue, so settling must not count it again.
  RunFrames(1);
  ASSERT_EQ(Showing(), ToId(Item::TycoonBackpack));
  AddToQueue(RewardKind::SpiritOrb, kNoItem);
  GainItem(ToId(Item::SlimeSword));
  AddToQueue(RewardKind::ItemPopUp, ToId(Item::SealOne));

  SettleRewardQueue();
  EXPECT_TRUE(RewardQueue().empty());
  // The backpack on screen widened the bag once; the sword is worn; the seal's orb and the orb whose
  // screen never opened are both in the bag.
  EXPECT_EQ(held().inventorySize, 20);
  EXPECT_EQ(player->worn[ToId(Gear::Sword)], ToId(Item::SlimeSword));
  EXPECT_EQ(ItemCount(ToId(Item::SpiritOrb)), 2);
  EXPECT_EQ(player->orbScreens, 0);
  // The pop-up outlives the settling. Closing it must neither widen the bag to 24 nor bring up
  // another reward.
  CloseShowing();
  EXPECT_EQ(Showing(), kNoItem);
  EXPECT_EQ(held().inventorySize, 20);
}

TEST_F(ItemPopUpTest, SealsArtifactsAndNuclearGearMoveTheirFeats) {
  ResetFeats();
  // Walks the ids from the first seal to the ninth, so it relies on the seals having consecutive
  // ids.
  for (int seal = ToId(Item::SealOne); seal <= ToId(Item::SealNine); ++seal) {
    Define(static_cast<Item>(seal));
    ApplyReward(seal);
  }
  for (int feat : {5, 12, 75}) EXPECT_EQ(Feats().progress[feat], 100) << feat;
  // Nine seals pass 100 only with the last one.
  EXPECT_GE(Feats().progress[81], 100);
  // Each seal adds 11.12: eight give 88.96 and nine give 100.08. Taking one share off the total
  // shows that the feat was not complete a seal earlier.
  EXPECT_LT(Feats().progress[81] - 11.12, 100);

  int artifacts = 0;
  for (int item = ToId(Item::Glasses); item <= ToId(Item::LunarMedallion); ++item) {
    // The artifacts form two runs of ids, Glasses to Halo and FishNet to LunarMedallion; what lies
    // between them is skipped.
    const bool artifact = item <= ToId(Item::Halo) || item >= ToId(Item::FishNet);
    if (!artifact) continue;
    Define(static_cast<Item>(item));
    ApplyReward(item);
    ++artifacts;
  }
  EXPECT_EQ(artifacts, 15);
  EXPECT_GE(Feats().progress[82], 100);
  // The same check with 6.67 for each artifact: fourteen give 93.38, fifteen give 100.05.
  EXPECT_LT(Feats().progress[82] - 6.67, 100);
  EXPECT_LT(Feats().progress[100], 100);

  ItemRecord& nuclear = Define(Item::NuclearPickaxe);
  nuclear.type = ItemType::Gear;
  // The sub type has to be in the record before ApplyReward, which moves feat 100 for this pickaxe
  // after fifteen artifacts left it short.
  nuclear.subType = ItemSubType::Nuclear;
  nuclear.gearCategory = ToId(Gear::Pickaxe);
  ApplyReward(ToId(Item::NuclearPickaxe));
  EXPECT_EQ(Feats().progress[100], 100);
}

// A game that ends to the title without showing its rewards, as the game-over screen ends it, leaves
// none of them to the next game: gear and an orb screen still waiting are gone once a game begins.
using RewardsBetweenGames = GameRun;

TEST_F(RewardsBetweenGames, ANewGameStartsWithNoRewardWaiting) {
  AddToQueue(RewardKind::ItemPopUp, ToId(Item::Glasses));
  AddToQueue(RewardKind::SpiritOrb, kNoItem);
  RestartGame();
  Frames(2);
  EXPECT_TRUE(RewardQueue().empty());
}

}  // namespace
