/*
 * Checks how resource nodes take hits, die and drop items, and how skills, luck, gear and
 * lighthouses change the yield. The fixture puts a miner among the players, installs its own
 * progress source and land grid, and records what falls through a drop watcher. A test makes a
 * node, brings its hit points to zero and runs a frame, because the death and the drops happen in
 * the node's own step; it then reads the recorded heaps in the order they fell. Those sources are
 * global, so teardown takes them out again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "crafting/lighthouse_reach.h"
#include "crafting/station.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "frontend/game_mode.h"
#include "inventory/drop_item.h"
#include "objects/creatures/parAlly.h"
#include "objects/objects_fixture.h"
#include "player/progress_queries.h"
#include "player/skills.h"
#include "resources/mineral_node.h"
#include "resources/objBonePile.h"
#include "resources/objCactus.h"
#include "resources/objCrystal.h"
#include "resources/objDesertRock.h"
#include "resources/objGiantCrystal.h"
#include "resources/objGrave.h"
#include "resources/objObsidianRock.h"
#include "resources/objRock.h"
#include "resources/objTree.h"
#include "resources/objUraniumRock.h"
#include "resources/objVoidstoneRock.h"
#include "resources/objVolcanoRock.h"
#include "resources/objVolcanoRockBig.h"
#include "resources/yield.h"
#include "world/current_lands.h"

namespace {

// Adds nothing to its parent: the tests need only a registered kind that can stand in the list of
// players with a position and a damage value.
class tstMiner : public parAlly {};
TILLWICK_KIND(tstMiner, {.parent = "parAlly"});

// The player's skills as a test sets them, on the skill grid itself.
void LearnSkills(std::initializer_list<Skill> skills) {
  // This only adds skills; those not listed keep the state they had.
  for (const Skill skill : skills) Skills().unlocked[static_cast<int>(skill)] = SkillState::Learned;
}

// The player's other earnings as a test sets them.
class FixedProgress : public ProgressSource {
 public:
  bool lucky = false;
  bool obliterator = false;
  std::set<Buff> buffs;
  // What the player holds, each tier below it included.
  std::set<Item> gear;
  // Luck has a flag of its own, and the other buffs go through the set; either one is enough.
  bool HasBuff(Buff buff) const override { return (buff == Buff::Lucky && lucky) || buffs.contains(buff); }
  bool HasGear(Item item) const override {
    return (item == Item::Obliterator && obliterator) || gear.contains(item);
  }
  // Returning the count unchanged keeps amulets out of the yields, so the numbers expected below
  // come from skills, luck and lighthouses alone.
  double AmuletCalculate(double count) const override { return count; }
};

// One heap as the watcher saw it, where collected holds the option to collect at once. Equality
// takes in all three fields, so a comparison with a whole Drop also checks how the heap was to be
// gathered.
struct Drop {
  Item item;
  int count;
  bool collected;
  friend bool operator==(const Drop&, const Drop&) = default;
};

class NodesTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_FALSE(assets.empty());
    ASSERT_TRUE(LoadSpriteBank(assets.string())) << "the node sprites decide frames and boxes";
    // Nodes stand at 200, 200 by default, about 566 pixels from here, so the miner counts as far
    // away until a test moves it.
    miner = &Place<tstMiner>(600, 600);
    // One damage a hit makes the number of hits equal the hit points.
    miner->dmg = 1;
    Players().push_back(Ref<parEntity>(miner));
    SetProgressSource(&progress);
    SetCurrentLands(&lands);
    lands.owned.Set(kStartLandColumn, kStartLandRow, true);
    // The watcher captures the fixture and writes to its list, so it must be removed in teardown
    // before the fixture is gone.
    SetDropWatcher([this](Instance&, Item item, int count, const DropOptions& options) {
      drops.push_back({item, count, options.collectAtOnce});
    });
    SetRandomSeed(7);
  }
  void TearDown() override {
    SetDropWatcher({});
    SetProgressSource(nullptr);
    SetCurrentLands(nullptr);
    // The source set by the lighthouse test captures a local vector by reference and must not
    // outlive that test.
    SetLighthouseSource({});
    ResetGameState();
    ObjectsTest::TearDown();
  }
  // Made as the world makes it, with the kind's own sprite.
  template <class T>
  T& Make(double x = 200, double y = 200) {
    // The plain reference holds only while the node lives. Tests that look at a node after its
    // death keep a Ref instead, which then tests false.
    return *Create<T>(x, y, 0).Get();
  }
  // Breaks the node as the player would, then lets its step take it.
  void Break(GameObject& node) {
    node.hp = 0;
    // The mark has to be set before the frame runs, since the drops are decided in the step that
    // takes the node.
    node.killedByPlayer = 60;
    world().RunFrame();
  }
  // Adds up the heaps of each item; their order and the collected flag are lost, so tests that
  // care about those read the list itself.
  std::map<Item, int> Totals() const {
    std::map<Item, int> totals;
    for (const Drop& drop : drops) totals[drop.item] += drop.count;
    return totals;
  }

  tstMiner* miner = nullptr;
  FixedProgress progress;
  LandGrid lands;
  std::vector<Drop> drops;
};

// Each node takes as many hits as its rolled hit points at one damage a hit, stands through the last
// one, and goes in its own step with half of them as experience.
TEST_F(NodesTest, HitsUntilDeathThenTheNodeGoesInItsOwnStep) {
  struct Case {
    const char* name;
    // These are plain function pointers, so the lambdas in the table cannot capture anything.
    Ref<GameObject> (*make)();
    int low, high;
    double xp;  // 0: half the hit points
  };
  const Case cases[] = {
      {"rock", [] { return Ref<GameObject>(Create<objRock>(200, 200, 0).Get()); }, 8, 10, 0},
      {"desert rock", [] { return Ref<GameObject>(Create<objDesertRock>(200, 200, 0).Get()); }, 12, 16, 0},
      {"tree", [] { return Ref<GameObject>(Create<objTree>(200, 200, 0).Get()); }, 8, 10, 0},
      {"cactus", [] { return Ref<GameObject>(Create<objCactus>(200, 200, 0).Get()); }, 4, 8, 0},
      {"grave", [] { return Ref<GameObject>(Create<objGrave>(200, 200, 0).Get()); }, 12, 16, 0},
      {"uranium", [] { return Ref<GameObject>(Create<objUraniumRock>(200, 200, 0).Get()); }, 25, 30, 0},
      {"bone pile", [] { return Ref<GameObject>(Create<objBonePile>(200, 200, 0).Get()); }, 100, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<GameObject> node = c.make();
    ASSERT_TRUE(node);
    const double hp = node->hp;
    EXPECT_GE(hp, c.low);
    EXPECT_LE(hp, c.high);
    // Whole hit points are needed for the hit count below to match them exactly at one damage a
    // hit.
    EXPECT_EQ(hp, std::floor(hp));
    // An odd roll rounds down: 9 hit points give 4 experience. The bone pile states its 50
    // outright.
    EXPECT_DOUBLE_EQ(node->xp, c.xp > 0 ? c.xp : std::floor(hp / 2));
    int hits = 0;
    while (node->hp > 0) {
      world().RunUserEvent(*node, GameObject::kHit);
      ++hits;
      // The loop condition reads the node again, so the test has to stop here if a hit had removed
      // it.
      ASSERT_TRUE(node) << "a hit never destroys";
    }
    EXPECT_EQ(hits, int(hp));
    // The node is still there at zero hit points; it takes this frame for its own step to remove
    // it.
    world().RunFrame();
    EXPECT_FALSE(node);
  }
}

TEST_F(NodesTest, TheFrameOfAnOreRockNamesItsMainDrop) {
  struct Case {
    int frame;
    Item lowland, volcanic;
  };
  const Case cases[] = {
      {0, Item::Stone, Item::IronOre},   {1, Item::Stone, Item::IronOre}, {2, Item::IronOre, Item::GoldOre},
      {3, Item::IronOre, Item::GoldOre}, {4, Item::GoldOre, Item::Coal},  {5, Item::GoldOre, Item::Coal},
      {6, Item::Coal, Item::Stone},      {7, Item::Coal, Item::Stone},    {8, Item::Stone, Item::Stone},
  };
  // Frames go in pairs, so 2 and 3 are both iron in the lowland and gold on the volcano. Frame 8
  // lies past the last pair and gives stone in both tables.
  for (const Case& c : cases) {
    EXPECT_EQ(OreOfFrame(OreTable::Lowland, c.frame), c.lowland) << c.frame;
    EXPECT_EQ(OreOfFrame(OreTable::Volcanic, c.frame), c.volcanic) << c.frame;
  }
  // The drawings follow the table: two frames for each ore, and one tree look for each biome.
  EXPECT_EQ(GetSprite(Make<objRock>().Sprite()).FrameCount(), 8);
  EXPECT_EQ(GetSprite(Make<objVolcanoRock>().Sprite()).FrameCount(), 8);
  EXPECT_EQ(GetSprite(Make<objVolcanoRockBig>().Sprite()).FrameCount(), 8);
  EXPECT_EQ(GetSprite(Make<objTree>().Sprite()).FrameCount(), 5);
}

TEST_F(NodesTest, WithoutAFurnaceANewRockIsStoneOrIronOnly) {
  std::map<int, int> seen;
  // The frame is rolled when the rock is made, so no world frame has to run.
  for (int i = 0; i < 400; ++i) seen[int(Make<objRock>().imageIndex)] += 1;
  EXPECT_EQ(seen.size(), 4u);
  // Four different frames with 3 as the highest are frames 0 to 3, which the lowland table maps to
  // stone and iron.
  EXPECT_EQ(seen.rbegin()->first, 3);
  // Frame 0 comes up twice as often as each of the others.
  EXPECT_NEAR(seen[0] / 400.0, 0.4, 0.07);
  // The other minerals take any of their frames.
  std::set<int> volcano;
  for (int i = 0; i < 200; ++i) volcano.insert(int(Make<objVolcanoRock>().imageIndex));
  EXPECT_EQ(volcano.size(), 8u);
}

// A furnace the player has walked away from sleeps out of view; the rocks that grow meanwhile still
// show every ore.
TEST_F(NodesTest, AFurnaceAsleepOutOfViewStillBringsEveryOre) {
  objFurnace& furnace = Make<objFurnace>(40, 40);
  // The furnace stays in the world but is inactive, so a search of active instances alone would
  // miss it and leave only four frames.
  world().Deactivate(furnace);
  std::set<int> frames;
  for (int i = 0; i < 200; ++i) frames.insert(int(Make<objRock>().imageIndex));
  EXPECT_EQ(frames.size(), 8u);
}

TEST_F(NodesTest, ATreeWearsTheBiomeItStandsIn) {
  const double volcanoX = LandCentre(0), volcanoY = LandCentre(6);
  ASSERT_EQ(GetBiome(volcanoX, volcanoY), Biome::Volcano);
  // The tree's frame is the numeric value of the biome.
  EXPECT_EQ(Make<objTree>(volcanoX, volcanoY).imageIndex, double(Biome::Volcano));
  // The override wins over the land's own biome. A second tree is made because the look is checked
  // on a new one.
  lands.biomeOverride = Biome::Snow;
  EXPECT_EQ(Make<objTree>(volcanoX, volcanoY).imageIndex, double(Biome::Snow));
}

// Counts follow from the seed; what the table fixes is which heaps fall, in which order.
TEST_F(NodesTest, ACoalRockDropsCoalTwiceForAGeologistAndStoneBesides) {
  LearnSkills({Skill::Geology, Skill::Mining});
  objRock& rock = Make<objRock>();
  // Replaces the rolled frame, which without a furnace could not be coal; the drop follows the
  // frame at the time of death.
  rock.imageIndex = 6;
  Break(rock);
  ASSERT_EQ(drops.size(), 3u);
  EXPECT_EQ(drops[0].item, Item::Coal);
  EXPECT_GE(drops[0].count, 3);  // 2 to 4, and one more for mining
  EXPECT_LE(drops[0].count, 5);
  EXPECT_EQ(drops[1], (Drop{Item::Stone, 1, false}));
  EXPECT_EQ(drops[2].item, Item::Coal);
  // The geologist's second heap is a roll of its own without the one added for mining, so it
  // starts at 2 and not at 3.
  EXPECT_GE(drops[2].count, 2);
  EXPECT_LE(drops[2].count, 4);
}

TEST_F(NodesTest, TheRocksGemWaitsForThreeLandsWhileOtherRocksRollAnyway) {
  progress.lucky = true;
  LearnSkills({Skill::Prospecting});
  // Breaks 200 nodes from the given maker and counts the gem heaps, not the gems in them.
  auto gems = [&](auto make) {
    int count = 0;
    for (int i = 0; i < 200; ++i) {
      // Each round starts with an empty list, otherwise gems of earlier nodes would be counted
      // again.
      drops.clear();
      Break(make());
      for (const Drop& drop : drops)
        if (drop.item >= Item::Ruby && drop.item <= Item::Amethyst) ++count;
    }
    return count;
  };
  EXPECT_EQ(gems([&]() -> GameObject& { return Make<objRock>(); }), 0);
  EXPECT_GT(gems([&]() -> GameObject& { return Make<objDesertRock>(); }), 0);
  // Together with the start land from the setup these make three.
  lands.owned.Set(2, 3, true);
  lands.owned.Set(4, 3, true);
  // 5 % and 10 for luck and 10 for prospecting: about 50 in 200.
  const int rockGems = gems([&]() -> GameObject& { return Make<objRock>(); });
  EXPECT_GT(rockGems, 25);
  EXPECT_LT(rockGems, 80);
  // All three lands are owned by now and the bonuses still apply, so uranium gives no gem even
  // when a rock would.
  EXPECT_EQ(gems([&]() -> GameObject& { return Make<objUraniumRock>(); }), 0);
}

TEST_F(NodesTest, WhatTheMainDropOfEachMineralIs) {
  struct Case {
    const char* name;
    void (*make)();
    Item main;
    int low, high;
    bool stone;
  };
  const Case cases[] = {
      {"crystal", [] { Create<objCrystal>(200, 200, 0); }, Item::Crystal, 1, 1, false},
      {"obsidian", [] { Create<objObsidianRock>(200, 200, 0); }, Item::Obsidian, 4, 6, false},
      {"voidstone", [] { Create<objVoidstoneRock>(200, 200, 0); }, Item::VoidStone, 4, 6, false},
      {"uranium", [] { Create<objUraniumRock>(200, 200, 0); }, Item::Uranium, 4, 6, true},
      {"tree", [] { Create<objTree>(200, 200, 0); }, Item::Wood, 2, 3, false},
      {"cactus", [] { Create<objCactus>(200, 200, 0); }, Item::CactusFruit, 1, 3, false},
      {"grave", [] { Create<objGrave>(200, 200, 0); }, Item::Stone, 1, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drops.clear();
    c.make();
    // The makers return nothing, so the node is found through its parent kind. No kill by the
    // player is marked, which keeps the extras of such kills out of the list.
    world().ForEach<parNatural>([](Instance& node) { static_cast<GameObject&>(node).hp = 0; });
    world().RunFrame();
    ASSERT_FALSE(drops.empty());
    EXPECT_EQ(drops[0].item, c.main);
    EXPECT_GE(drops[0].count, c.low);
    EXPECT_LE(drops[0].count, c.high);
    if (c.stone) {
      // The stone comes as a separate heap right after the main one; at() fails the test if there
      // is none.
      EXPECT_EQ(drops.at(1), (Drop{Item::Stone, 1, false}));
    }
  }
}

TEST_F(NodesTest, TheYieldChainCompoundsLighthousesAndLuckBeforeRounding) {
  objRock& rock = Make<objRock>(100, 100);
  std::vector<LighthouseReach> lighthouses;
  // The source reads the vector afresh at each call, so assigning to it later changes the reach
  // without setting the source again.
  SetLighthouseSource([&] { return lighthouses; });
  // It stands 30 pixels from the rock with a reach of 40, so it counts; the far one is over 400
  // pixels away and must add nothing.
  const LighthouseReach near{.position = {130, 100}, .box = {120, 90, 140, 110}, .aoe = 40};
  const LighthouseReach far{.position = {400, 400}, .box = {390, 390, 410, 410}, .aoe = 40};
  lighthouses = {near, near, far};
  progress.lucky = true;
  EXPECT_DOUBLE_EQ(YieldCount(rock, 4), 16.2);  // 4, 6, 9, then lucky
  progress.lucky = false;
  lighthouses = {near, near, near};
  // Three lighthouses give 2 times 1.5 three times over: 3, 4.5, 6.75.
  EXPECT_DOUBLE_EQ(YieldCount(rock, 2), 6.75);
  drops.clear();
  // Rounding comes once at the end, so 6.75 becomes 7. Rounding at each step would go 3, 5, 8.
  EXPECT_EQ(DropYield(rock, Item::Stone, 2), 7);
  EXPECT_EQ(drops.back(), (Drop{Item::Stone, 7, false}));
  // Box to box reaches what the foot of the lighthouse does not.
  lighthouses = {{.position = {400, 100}, .box = {110, 90, 400, 110}, .aoe = 4}};
  // The lighthouse's position is 300 pixels away with a reach of 4, while its box begins at 110,
  // close to the rock. Only the box test therefore multiplies 2 by 1.5.
  EXPECT_DOUBLE_EQ(YieldCount(rock, 2, Coverage::Point), 2);
  EXPECT_DOUBLE_EQ(YieldCount(rock, 2, Coverage::Box), 3);
}

TEST_F(NodesTest, OnlyANodeThePlayerDidNotBreakIsCollectedByAutomation) {
  LearnSkills({Skill::Automation});
  objRock& byMachine = Make<objRock>();
  // Without the player's mark this death counts as a machine's. The skill stays learned for the
  // rest of the test, so the mark alone makes the difference in the next kill.
  byMachine.hp = 0;
  world().RunFrame();
  ASSERT_FALSE(drops.empty());
  for (const Drop& drop : drops) EXPECT_TRUE(drop.collected);
  drops.clear();
  Break(Make<objRock>());
  ASSERT_FALSE(drops.empty());
  for (const Drop& drop : drops) EXPECT_FALSE(drop.collected);
  // The bone pile's bones never are.
  drops.clear();
  objBonePile& pile = Make<objBonePile>();
  pile.hp = 0;
  world().RunFrame();
  // The whole list is compared, so it also fixes that the pile leaves one heap of 30 and no other
  // item.
  EXPECT_EQ(drops, (std::vector<Drop>{{Item::Bone, 30, false}}));
}

// The best pickaxe brings every extra of the tiers below it, and a blast, but only to the player's own
// kills; a tree that falls by other means gives its wood alone.
TEST_F(NodesTest, ThePickaxeInHandAddsItsExtrasToThePlayersKills) {
  // Every tier is listed because the fixed progress answers only for what is in the set and does
  // not add the lower tiers itself.
  progress.gear = {Item::SlimePickaxe, Item::GoldenPickaxe, Item::CrystalPickaxe, Item::DemonPickaxe,
                   Item::VoidPickaxe,  Item::CosmicPickaxe, Item::NuclearPickaxe};
  const std::set<Item> extras = {Item::Jelly, Item::Coin,     Item::Ruby,         Item::Emerald,
                                 Item::Topaz, Item::Amethyst, Item::StarFragment, Item::ToxicSludge};
  const KindId blast = FindKind("objExplosion");
  const auto fell = [&](bool byPlayer) {
    int blasts = 0;
    for (int i = 0; i < 400; ++i) {
      objTree& tree = Make<objTree>();
      tree.hp = 0;
      // Both values lead to the same death; only the mark tells the player's kill from another
      // cause.
      tree.killedByPlayer = byPlayer ? 60 : 0;
      world().RunFrame();
      // Blasts are counted after each frame and then removed, so that none is counted twice or
      // reaches the next tree.
      blasts += TheWorld().Count(blast);
      while (Instance* each = TheWorld().Nth(blast, 0)) DestroyInstance(*each);
    }
    return blasts;
  };
  EXPECT_EQ(fell(false), 0);
  for (const Drop& drop : drops) EXPECT_FALSE(extras.contains(drop.item)) << ToId(drop.item);
  drops.clear();
  EXPECT_EQ(fell(true), 400) << "the void pickaxe bursts every kill";
  // This is a copy, and reading an item that never fell gives zero, so the sums and comparisons
  // below need no check for missing keys.
  std::map<Item, int> totals = Totals();
  // The four gems share one chance.
  const int gems = totals[Item::Ruby] + totals[Item::Emerald] + totals[Item::Topaz] + totals[Item::Amethyst];
  EXPECT_GT(gems, 0);
  for (const Item item : {Item::Jelly, Item::Coin, Item::StarFragment, Item::ToxicSludge})
    EXPECT_GT(totals[item], 0) << ToId(item);
  EXPECT_LT(totals[Item::StarFragment], totals[Item::Jelly]) << "the rarer extras come less often";
}

TEST_F(NodesTest, NoDropsMeansNothingFalls) {
  objVolcanoRockBig& rock = Make<objVolcanoRockBig>();
  EXPECT_EQ(rock.selectionSize, 2);
  // Set after the rock is made and before it breaks. The kill is still marked as the player's, so
  // the empty list is due to this flag alone.
  rock.noDrops = true;
  Break(rock);
  EXPECT_TRUE(drops.empty());
}

TEST_F(NodesTest, TheGiantCrystalsExtraDropsAreAFifthOfItsFinalCount) {
  progress.lucky = true;
  objGiantCrystal& crystal = Make<objGiantCrystal>();
  EXPECT_EQ(crystal.hp, 600);
  EXPECT_EQ(crystal.xp, 300);
  Break(crystal);
  ASSERT_EQ(drops.size(), 7u);
  EXPECT_EQ(drops[0].item, Item::Crystal);
  // Luck is the only bonus here, so the heap lies between 54 and 90.
  EXPECT_GE(drops[0].count, 54);  // 30 to 50, times 1.8
  // The share is taken after luck and cut to a whole number: 54 gives 10, whereas a fifth of the
  // bare 30 would be 6.
  const int share = drops[0].count / 5;
  const Item extras[] = {Item::Amethyst, Item::Topaz, Item::Emerald, Item::Ruby, Item::Steel, Item::Coal};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(drops[i + 1], (Drop{extras[i], share, false}));
}

TEST_F(NodesTest, TheObliteratorShattersTheCrystalOnlyFromClose) {
  progress.obliterator = true;
  Ref<objGiantCrystal> crystal = Create<objGiantCrystal>(200, 200, 0);
  world().RunUserEvent(*crystal, GameObject::kHit);
  EXPECT_TRUE(crystal) << "the player stands far away";
  // The miner now stands 10 pixels away.
  miner->x = 200;
  miner->y = 190;
  world().RunUserEvent(*crystal, GameObject::kHit);
  // No frame has run since the hit, and one damage could not use up 600 hit points: the hit itself
  // removes the crystal, unlike the ordinary hits above.
  EXPECT_FALSE(crystal);
  // The bone pile needs no closeness.
  miner->x = 900;
  Ref<objBonePile> pile = Create<objBonePile>(200, 200, 0);
  world().RunUserEvent(*pile, GameObject::kHit);
  EXPECT_FALSE(pile);
}

}  // namespace
