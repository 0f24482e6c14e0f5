/*
 * Checks the museum's bundles, the display case and the picker that feeds them both. Donations,
 * completion and collected chests live in one global grid, while a bundle object only shows and
 * acts on its part of it, so placing a second object for the same number plays a new visit. The
 * tests fill the grid by donating, send it through the save format and watch which chests, feats
 * and drops come out. Grid and feats outlast a test, so the fixture resets them on both sides.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "crafting/museum/museum_state.h"
#include "crafting/museum/objDisplayCase.h"
#include "crafting/museum/objMuseum.h"
#include "crafting/museum/objSocketMenu.h"
#include "crafting_fixture.h"
#include "player/feats.h"
#include "resources/objTreasureChest.h"

namespace {

class MuseumTest : public CraftingTest {
 protected:
  void SetUp() override {
    CraftingTest::SetUp();
    ResetMuseum();
    ResetFeats();
    // Registered so that the tests can carry them; donations made directly go by the item's number
    // alone.
    for (Item item : {Item::Stone, Item::Fiber, Item::Ruby, Item::DisplayCase}) AddItem(item, 1);
  }
  void TearDown() override {
    ResetMuseum();
    ResetFeats();
    CraftingTest::TearDown();
  }
  objMuseumBundle& Bundle(int number) {
    objMuseumBundle& bundle = Place<objMuseumBundle>(300, 300, 32);
    bundle.Configure(number);
    return bundle;
  }
  // The owner decides where an inserted item goes and whether the picker stays open, so it has to
  // be set before the first insertion.
  objSocketMenu& Menu(Instance& owner) {
    objSocketMenu& menu = Place<objSocketMenu>(0, 0);
    menu.owner = Ref<Instance>(owner);
    return menu;
  }
  int Chests() { return world().Count(KindOf<objTreasureChest>()); }
};

TEST_F(MuseumTest, DonationsStopAtEachNeedAndSharedItemsCountPerBundle) {
  // Bundle 4: five entries of five.
  int given = 0;
  // Each inner loop ends on the first refusal, so 25 shows that every one of the five entries
  // stopped at exactly five.
  for (Item bug : {Item::BottledTorchbug, Item::BottledBeetle, Item::BottledButterfly, Item::BottledDeathMoth,
                   Item::BottledFairy}) {
    while (MuseumDonate(4, ToId(bug))) ++given;
  }
  EXPECT_EQ(given, 25);
  EXPECT_TRUE(MuseumBundleFilled(4));
  EXPECT_FALSE(MuseumDonate(4, ToId(Item::Stone))) << "an item it does not ask for";
  // Fiber is asked for by bundles 0 and 1 alike; each keeps its own count.
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(MuseumDonate(0, ToId(Item::Fiber)));
  EXPECT_FALSE(MuseumDonate(0, ToId(Item::Fiber)));
  // The entry is looked up for each bundle, because the same item may stand at a different place
  // in each.
  EXPECT_EQ(MuseumDonated(0, MuseumEntryFor(0, ToId(Item::Fiber))), 50);
  EXPECT_EQ(MuseumDonated(1, MuseumEntryFor(1, ToId(Item::Fiber))), 0);
}

TEST_F(MuseumTest, ASavedGridComesBackClampedToTheNeeds) {
  TheMuseum()[2][0] = 33;
  TheMuseum()[2][kMuseumCompleteRow] = 1;
  TheMuseum()[7][kMuseumCollectedRow] = 1;
  // All values are within their needs at this point, so saving and loading must return the same
  // grid.
  std::vector<MuseumSaved> saved = MuseumToSave(TheMuseum());
  ASSERT_EQ(saved.size(), 8u);
  EXPECT_EQ(MuseumFromSave(saved), TheMuseum());
  // A tampered or damaged save: counts past the need, below zero, not numbers, rows the bundle lacks.
  saved[2].counts = {999, -5, std::numeric_limits<double>::quiet_NaN(), 3, 3, 3, 3, 3, 3, 3, 3, 3};
  saved[4].counts = {4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  saved.resize(5);
  // Each bad value has its own outcome: 999 drops to the need of 50, while -5 and the NaN become
  // 0. A NaN fails every comparison, so an ordinary clamp would let it through. Bundles past the
  // fifth are cut off and load as empty, which also clears the collected flag of bundle 7.
  const MuseumGrid grid = MuseumFromSave(saved);
  EXPECT_EQ(grid[2][0], 50);
  EXPECT_EQ(grid[2][1], 0);
  EXPECT_EQ(grid[2][2], 0);
  EXPECT_EQ(grid[2][9], 1) << "the scroll is asked for once";
  EXPECT_EQ(grid[4][5], 0) << "bundle 4 has five entries";
  EXPECT_EQ(grid[7][kMuseumCollectedRow], 0);
}

TEST_F(MuseumTest, ACompletedBundleGivesItsChestAndFeatOnceAndItsChestAgainOnEachVisit) {
  for (const MuseumEntrySpec& entry : MuseumBundleSpecs()[4].entries) {
    while (MuseumDonate(4, ToId(entry.item))) {
    }
  }
  objMuseumBundle& first = Bundle(4);
  first.CheckCompletion();
  EXPECT_TRUE(first.completed);
  EXPECT_TRUE(MuseumBundleComplete(4));
  EXPECT_EQ(Chests(), 1);
  EXPECT_EQ(Feats().progress[73], 100);
  // The object's own `completed` flag prevents a second chest within a visit.
  first.CheckCompletion();
  EXPECT_EQ(Chests(), 1) << "once a visit";
  // The next visit: the chest stands there again, without the feat.
  Feats().progress[73] = 0;
  objMuseumBundle& again = Bundle(4);
  again.CheckCompletion();
  EXPECT_EQ(Chests(), 2);
  world().ForEach<objTreasureChest>([&](objTreasureChest& chest) { EXPECT_EQ(chest.completeBundle, 4); });
  EXPECT_EQ(Feats().progress[73], 0);
  // Once its chest is opened the bundle is collected: no more chests, and it stays usable.
  MuseumMarkCollected(4);
  objMuseumBundle& collected = Bundle(4);
  collected.CheckCompletion();
  EXPECT_FALSE(collected.completed);
  EXPECT_EQ(Chests(), 2);
}

TEST_F(MuseumTest, InsertingIntoABundleTakesWhatFitsAndNoMore) {
  objMuseumBundle& bundle = Bundle(2);
  GainItem(ToId(Item::Stone), 80);
  objSocketMenu& menu = Menu(bundle);
  int taken = 0;
  while (menu.InsertOne(true)) ++taken;
  EXPECT_EQ(taken, 50);
  EXPECT_EQ(ItemCount(ToId(Item::Stone)), 30);
  EXPECT_EQ(MuseumDonated(2, 0), 50);
  EXPECT_FALSE(menu.kill) << "a bundle's picker stays open";
  EXPECT_EQ(bundle.item[0][7], 10) << "the filled entry flashes";
}

TEST_F(MuseumTest, ADisplayCaseTakesOneItemGivesItBackAndDropsBothWhenBroken) {
  objDisplayCase& display = Place<objDisplayCase>(200, 200, 32);
  GainItem(ToId(Item::Ruby), 3);
  objSocketMenu& menu = Menu(display);
  EXPECT_TRUE(menu.InsertOne());
  EXPECT_TRUE(menu.kill) << "any other owner closes the picker";
  EXPECT_EQ(display.socket, ToId(Item::Ruby));
  EXPECT_EQ(ItemCount(ToId(Item::Ruby)), 2);
  display.OnUse();
  EXPECT_EQ(display.socket, kNoItem);
  ASSERT_EQ(drops_.size(), 1u);
  EXPECT_EQ(drops_[0], (Drop{Item::Ruby, 1, true}));
  // Filled directly, so that breaking the case has something to give back besides itself.
  display.socket = ToId(Item::Ruby);
  drops_.clear();
  DestroyInstance(display);
  EXPECT_EQ(drops_, (std::vector<Drop>{{Item::DisplayCase, 1, false}, {Item::Ruby, 1, false}}));
}

// Sixteen slots make two rows of eight. Right wraps within its row, from 7 to 0 and from 15 to 8,
// while left runs back through the whole bag, from 8 to 7 and from 0 to 15. Up and down move by
// eight and wrap.
TEST(SocketMenuStep, DirectionsWrapRowByRowInABagOfSixteen) {
  struct Case {
    int from;
    int direction;
    int to;
  };
  // 0 right, 1 left, 2 up, 3 down.
  for (const Case c : {Case{7, 0, 0}, Case{8, 1, 7}, Case{0, 1, 15}, Case{3, 2, 11}, Case{11, 3, 3},
                       Case{14, 0, 15}, Case{15, 0, 8}}) {
    EXPECT_EQ(SocketMenuStep(c.from, c.direction, 16), c.to) << c.from << " " << c.direction;
  }
}

// The reach is 20 pixels to the side, inclusive, and begins level with the door. Since y grows
// downwards, 499 is already behind it.
TEST(MuseumDoor, TheMuseumIsEnteredOnlyFromBelowItsDoor) {
  EXPECT_TRUE(MuseumDoorReach(500, 500, 500, 530));
  EXPECT_TRUE(MuseumDoorReach(500, 500, 520, 500));
  EXPECT_FALSE(MuseumDoorReach(500, 500, 521, 530)) << "from the side";
  EXPECT_FALSE(MuseumDoorReach(500, 500, 500, 499)) << "from behind";
}

}  // namespace
