/*
 * Spawn weights and draws are tested on plain facts, without a game world. Eligibility is partly
 * random, so Weigh repeats the check for one kind and Shares repeats whole draws from the main
 * zone's pool, and both turn the results into frequencies. The tests compare these with expected
 * shares within a tolerance, and the seed set before each test keeps them repeatable.
 */
#include "resources/spawn_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/runtime/random.h"

namespace {

// How often each kind comes up in many draws at the same facts.
std::map<Spawn, double> Shares(SpawnFacts facts, int draws = 2000) {
  // A draw that gives nothing adds to no share, so the shares can sum to less than one. A kind
  // that never came up has no entry, and at() throws for it.
  std::map<Spawn, double> shares;
  for (int i = 0; i < draws; ++i) {
    // A draw can clear nightBegin in the facts it is given. Without a copy per draw only the first
    // would see the start of the night.
    SpawnFacts each = facts;
    if (auto drawn = GetRandomSpawn(MainZoneSpawns(), each))
      shares[static_cast<Spawn>(*drawn)] += 1.0 / draws;
  }
  return shares;
}

// How often one kind is eligible, and its largest weight.
struct Eligibility {
  double share = 0;
  // The largest weight seen, because a single check may return 0 for a kind that is eligible only
  // some of the time.
  int most = 0;
};
Eligibility Weigh(Spawn spawn, const SpawnFacts& facts, int draws = 2000) {
  Eligibility result;
  for (int i = 0; i < draws; ++i) {
    const int weight = EligibleCheckFirstParty(spawn, facts);
    // Any positive weight counts once, whatever its size: 500 hits in 2000 draws give a share of
    // 0.25.
    if (weight > 0) result.share += 1.0 / draws;
    result.most = std::max(result.most, weight);
  }
  return result;
}

SpawnFacts Facts(Biome biome, int lands) {
  SpawnFacts facts;
  facts.biome = biome;
  facts.lands = lands;
  // Plenty of berries keeps bushes out of the grass draw tested below, and a count of zero for
  // every kind leaves the limits on numbers unreached.
  facts.berries = 100;
  facts.count = [](std::string_view) { return 0; };
  return facts;
}

class SpawnRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRandomSeed(11); }
};

TEST_F(SpawnRulesTest, WeightRulesAsATable) {
  struct Case {
    const char* what;
    Spawn spawn;
    SpawnFacts facts;
    double share;  // how often it is eligible
  };
  // Takes the facts by value, changes that copy and returns it, so a row can state its difference
  // from the baseline in one expression.
  auto with = [](SpawnFacts facts, auto change) {
    change(facts);
    return facts;
  };
  // An empty name continues the rule above it. The count callbacks ignore the kind and so set the
  // number in place directly. With four lands, one dig spot is below half of four and passes,
  // while two are not. With two volcano lands the demons' limit is 2 times 1.5, so three already
  // stop them.
  const Case cases[] = {
      {"trees grow everywhere but the volcano", Spawn::Tree, Facts(Biome::Snow, 1), 1},
      {"", Spawn::Tree, Facts(Biome::Volcano, 1), 0},
      {"rocks only on grass", Spawn::Rock, Facts(Biome::Grass, 1), 1},
      {"", Spawn::Rock, Facts(Biome::Desert, 1), 0},
      {"cotton waits for a second land", Spawn::Cotton, Facts(Biome::Grass, 1), 0},
      {"", Spawn::Cotton, Facts(Biome::Grass, 2), 0.25},
      {"", Spawn::Cotton, with(Facts(Biome::Grass, 1), [](auto& f) { f.singleIsland = true; }), 0.25},
      {"a forager finds flowers in any biome", Spawn::Flower,
       with(Facts(Biome::Snow, 1), [](auto& f) { f.foraging = true; }), 0.30},
      {"beets need foraging", Spawn::Beet, Facts(Biome::Grass, 5), 0},
      {"", Spawn::Beet, with(Facts(Biome::Grass, 5), [](auto& f) { f.foraging = true; }), 0.25},
      {"dig spots from four lands while fewer than half of them", Spawn::DigSpot, Facts(Biome::Grass, 3), 0},
      {"", Spawn::DigSpot,
       with(Facts(Biome::Grass, 4), [](auto& f) { f.count = [](std::string_view) { return 1; }; }), 1},
      {"", Spawn::DigSpot,
       with(Facts(Biome::Grass, 4), [](auto& f) { f.count = [](std::string_view) { return 2; }; }), 0},
      {"fairies fewer than lands", Spawn::Fairy,
       with(Facts(Biome::Grass, 2), [](auto& f) { f.count = [](std::string_view) { return 2; }; }), 0},
      {"stars fall on the first draw of a night", Spawn::Starfall,
       with(Facts(Biome::Grass, 10), [](auto& f) { f.night = f.nightBegin = true; }), 0.10},
      {"", Spawn::Starfall, with(Facts(Biome::Grass, 10), [](auto& f) { f.night = true; }), 0},
      {"", Spawn::Starfall, with(Facts(Biome::Grass, 9), [](auto& f) { f.night = f.nightBegin = true; }), 0},
      {"the hard night's archers", Spawn::SkeletonArcher,
       with(Facts(Biome::Snow, 3), [](auto& f) { f.night = f.hardMode = true; }), 0.5},
      {"demons on the volcano while fewer than one and a half a land", Spawn::Demon, Facts(Biome::Volcano, 2),
       0.5},
      {"", Spawn::Demon,
       with(Facts(Biome::Volcano, 2), [](auto& f) { f.count = [](std::string_view) { return 3; }; }), 0},
      {"the void's kinds only when named", Spawn::UraniumRock, Facts(Biome::Grass, 49), 0},
      {"", Spawn::Trader, Facts(Biome::Grass, 49), 0},
  };
  for (const Case& c : cases) {
    // The kind's number is added because rows with an empty name could not be told apart in a
    // failure.
    SCOPED_TRACE(std::string(c.what) + " / kind " + std::to_string(static_cast<int>(c.spawn)));
    // At a share of 0.5 the standard error over 2000 draws is about 0.011, so 0.04 leaves more
    // than three of them on either side.
    EXPECT_NEAR(Weigh(c.spawn, c.facts).share, c.share, 0.04);
  }
}

TEST_F(SpawnRulesTest, ABushWeighsTwoForATiredPlayerShortOfBerries) {
  SpawnFacts facts = Facts(Biome::Grass, 1);
  facts.berries = 5;
  facts.playerExists = true;
  facts.playerEnergy = 1;
  facts.playerEnergyMax = 10;
  EXPECT_EQ(Weigh(Spawn::Bush, facts).most, 2);
  // The same facts are changed step by step. Four bushes in place take the weight from two back to
  // one although the player is still tired, and the desert then takes it to zero.
  facts.count = [](std::string_view kind) { return kind == "objBush" ? 4 : 0; };
  EXPECT_EQ(Weigh(Spawn::Bush, facts).most, 1);
  facts.biome = Biome::Desert;
  EXPECT_EQ(Weigh(Spawn::Bush, facts).most, 0);
}

TEST_F(SpawnRulesTest, ADrawPicksInProportionToTheWeights) {
  // Grass with one land and berries aplenty: trees and rocks evenly, and now and then a fairy.
  const auto grass = Shares(Facts(Biome::Grass, 1));
  // The fairy's share comes off the two equal ones: (1 - 0.03) / 2 is about 0.49.
  EXPECT_NEAR(grass.at(Spawn::Tree), 0.49, 0.04);
  EXPECT_NEAR(grass.at(Spawn::Rock), 0.49, 0.04);
  EXPECT_NEAR(grass.at(Spawn::Fairy), 0.03, 0.02);
  // Exactly three entries, so no other kind came up even once.
  EXPECT_EQ(grass.size(), 3u);
  // The volcano never gives a tree; its three rocks always weigh one.
  const auto volcano = Shares(Facts(Biome::Volcano, 1));
  EXPECT_EQ(volcano.count(Spawn::Tree), 0u);
  // Three rocks of equal weight can get at most a third each, and other kinds in the draw lower
  // that, hence the looser bound.
  EXPECT_GT(volcano.at(Spawn::ObsidianRock), 0.2);
}

TEST_F(SpawnRulesTest, TheFirstDrawOfANightClearsItsMarkAndAnEmptyPoolGivesNothing) {
  SpawnFacts facts = Facts(Biome::Grass, 10);
  facts.night = facts.nightBegin = true;
  // The result is ignored; the call is made for its effect on the facts, which are passed by
  // reference.
  GetRandomSpawn(MainZoneSpawns(), facts);
  EXPECT_FALSE(facts.nightBegin);
  // Neither a kind that is never eligible in an ordinary draw nor an id past the named ones has
  // any weight, so the pool is empty in effect.
  const int voidOnly[] = {static_cast<int>(Spawn::VoidRose), static_cast<int>(Spawn::Count) + 3};
  EXPECT_EQ(GetRandomSpawn(voidOnly, facts), std::nullopt);
}

}  // namespace
