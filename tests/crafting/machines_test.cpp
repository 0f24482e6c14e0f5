/*
 * Covers the fish trap, quarry, mining rod, ballista and slot machine, along with the droids,
 * lighthouses and rewards that affect them. Most tests place a machine, set its timer or counter
 * by hand and call its handler directly, so that one call is one step of its work. Results are
 * read from the machine's fields, from the recorded drops or by counting instances in the world.
 * The rules for catches, firing periods and reels are plain functions, checked without a world by
 * passing in their rolls and boosts. Whole frames run only where something moves or counts by
 * itself, such as the bolt and the healing aura.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/objArrow.h"
#include "crafting/machines/objBallista.h"
#include "crafting/machines/objFishTrap.h"
#include "crafting/machines/objLighthouse.h"
#include "crafting/machines/objMiningRod.h"
#include "crafting/machines/objQuarry.h"
#include "crafting/machines/objSlotMachine.h"
#include "crafting_fixture.h"
#include "enemies/objDummy.h"
#include "enemies/objSlime.h"
#include "inventory/droids.h"
#include "inventory/item_pop_up.h"
#include "objects/creatures/companions.h"
#include "objects/placed/parNatural.h"
#include "resources/objBigResSpawner.h"
#include "ui/effects/objDissolveKill.h"
#include "world/land_grid.h"

namespace {

// The smallest possible resource. Registering it with parNatural as its parent is what makes it
// count as one when kinds are searched.
class tstRock : public parNatural {};
TILLWICK_KIND(tstRock, {.parent = "parNatural"});

class MachineTest : public CraftingTest {
 protected:
  // Relies on the player that CraftingTest::SetUp creates.
  objPlayer& Player() { return *LocalPlayer(); }
};

// The rolls are arguments, so no row depends on chance. A rare catch needs four lands: with three,
// the ordinary roll of 2 still gives seaweed. With four, the biome picks the relic, and biome 5,
// which has none, falls back to the ordinary roll. In single mode one land is enough and the relic
// roll decides, so roll 4 brings a lava eel although the biome is 3.
TEST(FishTrapCatch, TheRareCatchDependsOnModeLandsAndBiome) {
  struct Case {
    bool rare;
    bool single;
    int lands;
    int biome;
    int ordinary;
    int relic;
    Item expected;
  };
  const Case cases[] = {
      {false, false, 9, 0, 0, 0, Item::Fish},        {false, false, 9, 0, 2, 0, Item::Seaweed},
      {false, false, 9, 0, 3, 0, Item::Sand},        {true, false, 3, 0, 2, 0, Item::Seaweed},
      {true, false, 4, 0, 0, 0, Item::Anchor},       {true, false, 4, 1, 0, 0, Item::SunkenAnkh},
      {true, false, 4, 2, 0, 0, Item::SkeletonFish}, {true, false, 4, 3, 0, 0, Item::FrozenSquid},
      {true, false, 4, 4, 0, 0, Item::LavaEel},      {true, false, 4, 5, 1, 0, Item::Fish},
      {true, true, 1, 3, 0, 4, Item::LavaEel},       {true, true, 1, 0, 0, 1, Item::SunkenAnkh},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FishTrapCatch(c.rare, c.single, c.lands, c.biome, c.ordinary, c.relic), ToId(c.expected))
        << c.rare << c.single << " lands " << c.lands << " biome " << c.biome;
  }
}

TEST_F(MachineTest, AWaitingCatchStopsTheTrapUntilItIsCollected) {
  objFishTrap& trap = Place<objFishTrap>(300, 300);
  EXPECT_GE(trap.fishing, 60 * 90);
  EXPECT_LT(trap.fishing, 60 * 150);
  // A spent timer makes the next call put a catch in the basket and draw the new waiting time at
  // once.
  trap.fishing = 0;
  HandleFishTraps(trap);
  ASSERT_TRUE(trap.HasCatch());
  const double next = trap.fishing;
  EXPECT_GE(next, 15);
  for (int i = 0; i < 10; ++i) HandleFishTraps(trap);
  EXPECT_EQ(trap.fishing, next) << "the timer stands still while a catch waits";
  // A tired player hauls up a fish whatever lay in the basket.
  trap.caught[0] = ToId(Item::Sand);
  // A tenth of the full energy counts as tired. The basket was set to sand, so the fish that drops
  // can only come from this rule.
  Player().energy = 0.1 * Player().energyMax;
  trap.OnUse();
  EXPECT_FALSE(trap.HasCatch());
  ASSERT_EQ(drops_.size(), 1u);
  EXPECT_EQ(drops_[0], (Drop{Item::Fish, 1, true}));
  HandleFishTraps(trap);
  // Each call takes 20 off the timer, not 1, and only once the basket is empty.
  EXPECT_EQ(trap.fishing, next - 20);
}

// Shown by its pop-up, the fish net takes what every trap holds, a trap asleep out of view too; the
// fairy aura shown the same way heals for the first time two minutes on.
TEST_F(MachineTest, TheNetHaulsEveryWaitingCatchAndTheAuraStartsItsClock) {
  objFishTrap& near = Place<objFishTrap>(300, 300);
  objFishTrap& far = Place<objFishTrap>(1200, 1200);
  near.caught[0] = far.caught[0] = ToId(Item::Seaweed);
  // A sleeping trap is still owed its haul, so the net must also look among deactivated instances.
  world().Deactivate(far);
  ApplyReward(ToId(Item::FishNet));
  EXPECT_FALSE(near.HasCatch());
  EXPECT_FALSE(far.HasCatch());
  EXPECT_EQ(drops_.size(), 2u);

  // The fixture's registry starts without the aura, so it is registered here as gear and given its
  // category before the reward is applied.
  const int aura = ItemCreate(
      registry_, {.index = ToId(Item::FairyAura), .name = std::string("fairy aura"), .type = ItemType::Gear});
  registry_.items[static_cast<std::size_t>(aura)]->gearCategory = ToId(Gear::FairyAura);
  objPlayer& player = Player();
  player.hpMax = 6;
  player.hp = 3;
  ApplyReward(ToId(Item::FairyAura));
  // Stops one frame short of the 7200 that make two minutes, so that the heal is pinned to the
  // exact frame. With hpMax at 6, a missing heal cannot be mistaken for full health.
  for (int i = 0; i < 120 * 60 - 1; ++i) world().RunFrame();
  EXPECT_EQ(player.hp, 3);
  world().RunFrame();
  EXPECT_EQ(player.hp, 4);
}

// Each lighthouse in reach multiplies the catch by 1.5, and only the final product is rounded: one
// gives 1.5, two give 2.25, and both come out as 2.
TEST_F(MachineTest, LighthousesThatReachTheTrapCompoundTheirBonus) {
  objFishTrap& trap = Place<objFishTrap>(300, 300);
  EXPECT_EQ(FishTrapQuantity(trap), 1);
  Place<objLighthouse>(350, 300);
  EXPECT_EQ(FishTrapQuantity(trap), 2) << "1.5 rounds to 2";
  objLighthouse& second = Place<objLighthouse>(300, 400);
  EXPECT_EQ(FishTrapQuantity(trap), 2) << "2.25 rounds to 2";
  // One far away does not count; a sleeping one does.
  Place<objLighthouse>(1200, 1200);
  world().Deactivate(second);
  // The distant lighthouse must stay out of it: a third factor would make 3.375, which rounds to
  // 3.
  EXPECT_EQ(FishTrapQuantity(trap), 2);
  DestroyInstance(second);
  EXPECT_EQ(FishTrapQuantity(trap), 2);
}

// The figures fit a step of 20 times one plus the boosts: 20 * (1 + 1) = 40 with a droid, and 20 *
// (1 + 4) = 100 with the builder. The builder's scroll runs down by the same 20 per call.
TEST_F(MachineTest, AQuarryRegrowsItsLandOnItsOwnRates) {
  objQuarry& quarry = Place<objQuarry>(kLandSize * 3 + 50, kLandSize * 2 + 70);
  quarry.spawnCount = 0;
  quarry.droidEfficiency = 1;
  HandleQuarries(quarry);
  EXPECT_DOUBLE_EQ(quarry.spawnCount, 40);
  quarry.droidEfficiency = 0;
  quarry.builderScroll = 20;
  HandleQuarries(quarry);
  EXPECT_DOUBLE_EQ(quarry.spawnCount, 40 + 5 * 20) << "the builder boost counts 4 here";
  EXPECT_DOUBLE_EQ(quarry.builderScroll, 0);
  // One short of the limit, so any step overshoots. The counter restarts from zero and does not
  // carry the surplus over.
  quarry.spawnCount = quarry.spawnLimit - 1;
  EXPECT_TRUE(HandleQuarries(quarry));
  EXPECT_EQ(quarry.spawnCount, 0) << "the excess is dropped";
  int spawners = 0;
  world().ForEach<objBigResSpawner>([&](objBigResSpawner& spawner) {
    ++spawners;
    EXPECT_EQ(spawner.type, objBigResSpawner::kRocks);
    // The spawner belongs to the land, not to the machine: it stands at the land's corner,
    // although the quarry was placed 50 and 70 pixels further in.
    EXPECT_EQ(spawner.x, kLandSize * 3);
    EXPECT_EQ(spawner.y, kLandSize * 2);
  });
  EXPECT_EQ(spawners, 1);
}

// A droid set to work leaves the followers and speeds the machine; when the machine is broken it comes
// back to follow the player, and the player owns as many droids as before.
TEST_F(MachineTest, ADroidAtWorkComesBackWhenItsMachineIsBroken) {
  // Droids are kept twice, as a global list of skins and as instances in the world. The test fills
  // both, and assigning or returning a droid has to change both.
  FollowingDroids() = {5, 9};
  AssignedDroids() = 0;
  for (const int skin : FollowingDroids()) Place<objDroid>(40, 40).droidId = skin;
  const auto followers = [&] {
    std::vector<int> skins;
    world().ForEach<objDroid>([&](objDroid& droid) {
      // Leaves out droids that are already destroyed but still met on the walk.
      if (droid.Exists()) skins.push_back(droid.droidId);
    });
    std::ranges::sort(skins);
    return skins;
  };
  objQuarry& quarry = Place<objQuarry>(kLandSize * 3 + 50, kLandSize * 2 + 70);
  // The first droid in the list is taken, here skin 5, and its instance leaves the world too.
  quarry.AssignDroid();
  EXPECT_EQ(quarry.assignedDroid, 5);
  EXPECT_EQ(quarry.droidEfficiency, 1);
  EXPECT_EQ(FollowingDroids(), std::vector<int>{9});
  EXPECT_EQ(AssignedDroids(), 1);
  EXPECT_EQ(followers(), std::vector<int>{9});
  quarry.AssignDroid();
  EXPECT_EQ(quarry.assignedDroid, 5) << "one droid a machine";

  DestroyInstance(quarry);
  // The returning droid joins at the back, so the order is now 9, 5. The check on the instances
  // sorts its skins and therefore expects 5, 9.
  EXPECT_EQ(FollowingDroids(), (std::vector<int>{9, 5}));
  EXPECT_EQ(AssignedDroids(), 0);
  EXPECT_EQ(followers(), (std::vector<int>{5, 9}));
  // The returned droid must be given its player again, or it would stand where it appeared.
  world().ForEach<objDroid>([&](objDroid& droid) {
    if (droid.droidId == 5) {
      EXPECT_EQ(droid.following.Get(), &Player());
    }
  });
  // The list is global, so skins left in it would follow into the next test.
  FollowingDroids().clear();
}

// Boosts shorten the wait: a base of 240 gives 210 alone and 150 with a droid and electricity. Rod
// and ballista start from different bases yet both come down to 30 with the builder's boost and to
// 15 with nuclear power, which marks these as floors.
TEST(MachinePeriods, RodsAndBallistasFireByTheirRatesWithinTheirBounds) {
  // Arguments: base, efficiency, builder, droid, electrified, nuclear.
  EXPECT_EQ(MiningRodPeriod(240, 1, false, 0, false, false), 210);
  EXPECT_EQ(MiningRodPeriod(240, 1, true, 0, false, false), 30);
  EXPECT_EQ(MiningRodPeriod(240, 1, true, 0, false, true), 15);
  EXPECT_EQ(MiningRodPeriod(240, 1, false, 1, true, false), 150);
  EXPECT_EQ(BallistaPeriod(60, 1, false, 0, false, false), 53);
  EXPECT_EQ(BallistaPeriod(60, 1, true, 1, true, false), 30);
  EXPECT_EQ(BallistaPeriod(60, 1, true, 1, true, true), 15);
}

// The rod stands so near the corner that its reach runs past the grid. The scan has to be cut off
// there without losing the last valid index.
TEST_F(MachineTest, ARodAtTheRoomsEdgeScansTheLastCellsAndEveryCellOfABigRock) {
  constexpr int kLast = kSolidGridCells - 1;
  objMiningRod& rod = Place<objMiningRod>((kLast - 1) * kSolidCellSize, kLast * kSolidCellSize);
  tstRock& rock = Place<tstRock>((kLast - 4) * kSolidCellSize, (kLast - 3) * kSolidCellSize, 32);
  SolidInit(rock);
  // A pebble in the very corner cell of the grid.
  tstRock& pebble = Place<tstRock>(kLast * kSolidCellSize, kLast * kSolidCellSize);
  // Entered in the corner cell alone, so a loop that stops one cell early would not find it.
  WorldSolidGrid().Set(kLast, kLast, pebble.Id());
  rod.Scan();
  int rockEntries = 0;
  int pebbleEntries = 0;
  for (const Ref<Instance>& target : rod.targetList) {
    rockEntries += target.Get() == &rock;
    pebbleEntries += target.Get() == &pebble;
  }
  EXPECT_EQ(rockEntries, 4) << "a rock over four cells is listed four times";
  EXPECT_EQ(pebbleEntries, 1) << "the last row and column are scanned";
  // A shot takes the laser's damage and more from the target's own hit.
  rock.hp = rock.hpMax = 100;
  pebble.hp = pebble.hpMax = 100;
  rod.attack_timer = 0;
  // A shot uses up one entry, not every entry of its target, so a big rock stays listed through
  // its other cells.
  const std::size_t listed = rod.targetList.size();
  HandleMiningRods(rod);
  // Which target is hit is left open, so the lower of the two health values is checked: at least 4
  // of 100 must be gone.
  EXPECT_LE(std::min(rock.hp, pebble.hp), 96);
  EXPECT_EQ(rod.targetList.size(), listed - 1);
  // The unboosted period for a base of 240, as in the table of periods above.
  EXPECT_DOUBLE_EQ(rod.attack_timer, 210);
}

// The dummy stands 20 pixels away and the slime 300, so at first the only thing in reach is one
// that must be ignored. The cooldown stays at zero then, which lets the ballista fire on the very
// step the slime comes within 80 pixels.
TEST_F(MachineTest, TheBallistaShootsTheFirstEnemyInReachButNeverADummy) {
  objBallista& ballista = Place<objBallista>(300, 300);
  Place<objDummy>(320, 300);
  objSlime& slime = Place<objSlime>(300, 600);
  EXPECT_FALSE(HandleBallistas(ballista));
  EXPECT_EQ(ballista.cooldown, 0) << "with nothing to shoot the cooldown stays spent";
  slime.x = 300;
  slime.y = 380;
  EXPECT_TRUE(HandleBallistas(ballista));
  EXPECT_EQ(world().Count(KindOf<objBallistaArrow>()), 1);
  EXPECT_DOUBLE_EQ(ballista.cooldown, 53);
  // Angles run counter-clockwise while y grows downwards, so straight down is 270.
  EXPECT_NEAR(ballista.bowAngle, 270, 1e-6);
  // The bolt flies 8 pixels a frame, springing up from nothing, and leaves its white ghost when it ends.
  auto* bolt = static_cast<objBallistaArrow*>(world().Nth(KindOf<objBallistaArrow>(), 0));
  bolt->SetSprite(SquareSprite("sprSquare4", 4));
  const double startY = bolt->y;
  world().RunFrame();
  EXPECT_NEAR(bolt->y - startY, 8, 1e-6);
  EXPECT_GT(bolt->scale, 0);
  DestroyInstance(*bolt);
  EXPECT_EQ(world().Count(KindOf<objDissolveKill>()), 1);
}

// The player's arrow ends as the ballista's bolt does, in a white ghost of itself.
TEST_F(MachineTest, AnArrowLeavesItsGhostWhereItEnds) {
  Ref<objArrow> arrow = Create<objArrow>(200, 200);
  arrow->SetSprite(SquareSprite("sprSquare4", 4));
  DestroyInstance(*arrow.Get());
  EXPECT_EQ(world().Count(KindOf<objDissolveKill>()), 1);
}

// `match` and `prize` are carried from stop to stop, so they must start empty for each row. Ruby,
// coin, coin ends with a match of 2, the same as three coins, while a ruby on the first and last
// reel counts as an ordinary pair. A payout is one more than the match.
TEST(SlotStop, PairsPayTwoAndTheLastTwoAlikePayThree) {
  constexpr int R = ToId(Item::Ruby);
  constexpr int C = ToId(Item::Coin);
  constexpr int E = ToId(Item::Emerald);
  struct Case {
    std::array<int, 3> reels;
    int match;
    int prize;
    bool lost;
  };
  const Case cases[] = {
      {{R, C, C}, 2, C, false}, {{R, C, R}, 1, R, false},      {{R, R, C}, 1, R, false},
      {{C, C, C}, 2, C, false}, {{R, C, E}, 0, kNoItem, true},
  };
  for (const Case& c : cases) {
    int match = 0;
    int prize = kNoItem;
    double pitch = 0;
    for (int stop = 0; stop < 3; ++stop) pitch = SlotStop(stop, c.reels, match, prize);
    // Only the pitch of the third stop is left here, and it is negative when no reels matched.
    EXPECT_EQ(match, c.match);
    EXPECT_EQ(prize, c.prize);
    EXPECT_EQ(pitch < 0, c.lost);
  }
}

// The skill is known only while the machine is being placed. Forgetting it before the play shows
// that the stored 85 is charged, leaving 15 of 100 coins.
TEST_F(MachineTest, APlayCostsItsFixedPriceAndThePrizeDropsWhenTheReelsClose) {
  Learn({Skill::Bargain});
  objSlotMachine& machine = Place<objSlotMachine>(200, 200);
  EXPECT_EQ(machine.cost, 85);
  Learn({});
  Player().coins = 100;
  machine.OnUse();
  EXPECT_DOUBLE_EQ(Player().coins, 15) << "the price was fixed when the machine was made";
  objSlots* slots = nullptr;
  world().ForEach<objSlots>([&](objSlots& found) { slots = &found; });
  ASSERT_NE(slots, nullptr);
  EXPECT_EQ(slots->prizePool.size(), 7u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(slots->shown[static_cast<std::size_t>(i)], slots->prizePool[static_cast<std::size_t>(i)]);
  machine.OnUse();
  EXPECT_DOUBLE_EQ(Player().coins, 15) << "too few coins: no second play";
  EXPECT_EQ(world().Count(KindOf<objSlots>()), 1);
  // The outcome is set by hand so that chance plays no part. Destroying the reels is what pays
  // out, and a match of 2 drops three rubies.
  slots->match = 2;
  slots->prize = ToId(Item::Ruby);
  DestroyInstance(*slots);
  ASSERT_EQ(drops_.size(), 1u);
  EXPECT_EQ(drops_[0].item, Item::Ruby);
  EXPECT_EQ(drops_[0].count, 3);
}

}  // namespace
