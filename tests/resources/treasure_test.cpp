/*
 * Draws rewards many times from fixed seeds and compares the set of results with the set the rules
 * allow, so a case fails on a forbidden item as well as on a permitted one that does not turn up.
 * The draws share one global random stream, which is why a test that draws sets the seed first.
 * Worn gear is a list indexed by category, with kNoItem for an empty slot.
 */
#include "resources/treasure.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <vector>

#include "content/gear.h"
#include "content/item_ids.h"
#include "engine/runtime/random.h"
#include "resources/objDigSpot.h"
#include "resources/objTreasureChest.h"
#include "world/land_grid.h"

namespace {

// If the six coin amounts below were equally likely, the chance of a given one staying out of 400
// draws would be (5/6)^400, practically nil.
constexpr int kDraws = 400;

// Every category worn, except the listed ones.
std::vector<int> WearingAllBut(std::initializer_list<Gear> missing) {
  std::vector<int> worn(static_cast<std::size_t>(ToId(Gear::Count)), 1);
  for (const Gear gear : missing) worn[static_cast<std::size_t>(ToId(gear))] = kNoItem;
  return worn;
}

std::set<int> Draws(const TreasureFacts& facts) {
  std::set<int> seen;
  for (int i = 0; i < kDraws; ++i) seen.insert(GetRandomTreasure(facts));
  return seen;
}

std::set<int> Ids(std::initializer_list<Item> items) {
  std::set<int> ids;
  for (const Item item : items) ids.insert(ToId(item));
  return ids;
}

const int kOrb = ToId(Item::SpiritOrb);

}  // namespace

// What a run of chests can give, by what the player still lacks and how many chests are gone.
TEST(TreasureTest, DrawsMissingAccessoriesAndSavesTheLastOnesFromOrbs) {
  // The facts are given by position: worn gear, chests already gone, the graves flag, a further
  // flag and the owned lands. Those left out take their defaults.
  struct Case {
    const char* name;
    TreasureFacts facts;
    std::set<int> outcomes;
  };
  // The end rule sets the missing categories against the chests left out of 46. With 44 gone two
  // are left: three missing exceed that, so accessories come without orbs; two missing do not, so
  // the ordinary pool applies, which is empty here and gives the orb. With 46 gone, one missing
  // exceeds zero and the halo comes even without graves.
  const Case cases[] = {
      {"every category filled gives orbs", {WearingAllBut({}), 20}, {kOrb}},
      {"an empty draw pool gives an orb", {WearingAllBut({Gear::Halo}), 0}, {kOrb}},
      {"no orbs before the fourth chest", {WearingAllBut({Gear::Glasses}), 2}, Ids({Item::Glasses})},
      {"orbs join from the fourth chest",
       {WearingAllBut({Gear::Glasses}), 3},
       Ids({Item::Glasses, Item::SpiritOrb})},
      {"three missing with two chests left: no orb",
       {WearingAllBut({Gear::Halo, Gear::SkeletonMask, Gear::FishNet}), 44},
       Ids({Item::Halo, Item::SkeletonMask, Item::FishNet})},
      {"two missing with two chests left: orbs stay",
       {WearingAllBut({Gear::Halo, Gear::SkeletonMask}), 44},
       {kOrb}},
      {"all chests gone: the last accessory always comes",
       {WearingAllBut({Gear::Halo}), 46},
       Ids({Item::Halo})},
      {"a quiver without a bow waits for the thirty-sixth chest",
       {WearingAllBut({Gear::Quiver, Gear::Bow}), 34},
       {kOrb}},
      {"from then on it is drawn",
       {WearingAllBut({Gear::Quiver, Gear::Bow}), 35},
       Ids({Item::Quiver, Item::SpiritOrb})},
      {"an archer gets the quiver at once", {WearingAllBut({Gear::Quiver}), 0}, Ids({Item::Quiver})},
      {"graves bring the halo", {WearingAllBut({Gear::Halo}), 0, true}, Ids({Item::Halo, Item::SpiritOrb})},
      {"medallions need twelve lands",
       {WearingAllBut({Gear::LunarMedallion}), 0, false, false, 12},
       Ids({Item::LunarMedallion, Item::SpiritOrb})},
  };
  SetRandomSeed(3);
  // A chest's number is the count gone plus one: 34 gone means the thirty-fifth chest and an orb,
  // 35 gone the thirty-sixth, where the quiver joins. The missing bow is in neither expected set.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Draws(c.facts), c.outcomes);
  }
}

TEST(TreasureTest, PresetRewardsAlreadyWornAlsoThroughARodUpgrade) {
  std::vector<int> worn(static_cast<std::size_t>(ToId(Gear::Count)), kNoItem);
  // The ice rod's slot holds the upgraded rod, so comparing item ids alone would treat an ice rod
  // as still to be had.
  worn[static_cast<std::size_t>(ToId(Gear::IceRod))] = ToId(Item::BlizzardRod);
  worn[static_cast<std::size_t>(ToId(Gear::SealOne))] = ToId(Item::SealOne);
  EXPECT_TRUE(PresetRewardOwned(ToId(Item::IceRod), worn));
  EXPECT_TRUE(PresetRewardOwned(ToId(Item::SealOne), worn));
  EXPECT_FALSE(PresetRewardOwned(ToId(Item::FireRod), worn));
  EXPECT_FALSE(PresetRewardOwned(ToId(Item::SealTwo), worn));
  // Empty slots hold kNoItem, so a plain search of the list would find it; having no reward must
  // not read as owning one.
  EXPECT_FALSE(PresetRewardOwned(kNoItem, worn));
}

TEST(TreasureTest, SmallChestCoinsStepWithOwnedLands) {
  SetRandomSeed(5);
  std::set<int> seen;
  for (int i = 0; i < kDraws; ++i) seen.insert(SmallChestCoins(7));
  // Five to ten times the seven lands: 5 * 7 = 35 up to 10 * 7 = 70.
  EXPECT_EQ(seen, (std::set<int>{35, 42, 49, 56, 63, 70}));
}

// The second item of a dig spot: gems by luck and skill, onyx in the void, relics by the land.
TEST(DigLootTest, SecondItemFollowsZoneSkillAndLand) {
  const std::set<int> plain = Ids({Item::Bone, Item::Coin, Item::Arrow});
  const std::set<int> gems = Ids({Item::Emerald, Item::Ruby, Item::Amethyst, Item::Topaz});
  struct Case {
    const char* name;
    DigLootFacts facts;
    std::set<int> allowed;
  };
  std::set<int> plainOrGem = plain;
  plainOrGem.insert(gems.begin(), gems.end());
  std::set<int> voidLoot = plainOrGem;
  voidLoot.insert(ToId(Item::OnyxRelic));
  std::set<int> grassLoot = plainOrGem;
  grassLoot.insert(ToId(Item::Fossil));
  // Four lands already allow fossils on grass land, so the nine in the void case show that the
  // zone shuts relics out and not a lack of lands. Three sits just below the threshold.
  const Case cases[] = {
      {"void: onyx, never a relic", {.prospecting = true, .voidZone = true, .landsOwned = 9}, voidLoot},
      {"three lands: a relic roll changes nothing", {.prospecting = true, .landsOwned = 3}, plainOrGem},
      {"grass land with four lands: fossils", {.prospecting = true, .landsOwned = 4, .biome = 0}, grassLoot},
  };
  SetRandomSeed(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<int> seen;
    int relicRolls = 0;
    for (int i = 0; i < 4000; ++i) {
      bool relic = false;
      seen.insert(DigSpotSecondItem(c.facts, &relic));
      relicRolls += relic ? 1 : 0;
    }
    EXPECT_EQ(seen, c.allowed);
    if (c.facts.voidZone) {
      EXPECT_EQ(relicRolls, 0);
    }
  }
}

TEST(DigLootTest, GemsComeAtTenPercentPlainAndHalfWithLuckAndSkill) {
  const std::set<int> gems = Ids({Item::Emerald, Item::Ruby, Item::Amethyst, Item::Topaz});
  const auto share = [&](DigLootFacts facts) {
    int hits = 0;
    constexpr int kRolls = 20000;
    for (int i = 0; i < kRolls; ++i) hits += gems.count(DigSpotSecondItem(facts)) ? 1 : 0;
    return static_cast<double>(hits) / kRolls;
  };
  SetRandomSeed(13);
  // Over 20000 rolls a 10 percent share scatters by about 0.002 and a 50 percent share by about
  // 0.0035, so both margins are more than five times the scatter.
  EXPECT_NEAR(share({.landsOwned = 1}), 0.10, 0.015);
  EXPECT_NEAR(share({.lucky = true, .prospecting = true, .landsOwned = 1}), 0.50, 0.02);
}

TEST(DigLootTest, PuzzleChestComesDownOnTheLandOfTheLastSpot) {
  // The spot lies 10 and 150 into its land. These offsets drop out: the chest is expected 144
  // across and 34 down from the land's corner.
  const Vec2 place = PuzzleChestPlace(2 * kLandSize + 10, 3 * kLandSize + 150);
  EXPECT_DOUBLE_EQ(place.x, 2 * kLandSize + 144);
  EXPECT_DOUBLE_EQ(place.y, 3 * kLandSize + 34);
}
