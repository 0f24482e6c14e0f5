/*
 * Tests the way of a land template from text to steps. ParseLandTemplates splits the text into
 * templates or reports where it falls short, ChooseTemplate draws a template number from the
 * biome's pool, and StampLand turns the rows into an ordered list of steps. Stamping changes no
 * world here, so the tests count the steps and look at the objects in them.
 */
#include "world/land_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

// Builds readable text of count templates, each closed by a line with "#". With the default rows a
// template takes two lines, which the line numbers in the expected errors rely on.
std::string Templates(int count, std::string_view rows = "............\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(rows) + "#\n";
  return text;
}

// The default land is (3, 6) in the volcano biome. Only signpost0 is given a text, so other signs
// find none.
std::vector<StampStep> Stamp(std::vector<std::string> rows, Biome biome = Biome::Volcano, int column = 3,
                             int row = 6) {
  RandomSource rng(7);
  StampContext context{.landColumn = column, .landRow = row, .biome = biome, .signpost0 = "Hello"};
  return StampLand(LandTemplate{.rows = std::move(rows)}, context, rng);
}

int CountAction(const std::vector<StampStep>& steps, StampStep::Action action) {
  return static_cast<int>(
      std::count_if(steps.begin(), steps.end(), [&](const StampStep& s) { return s.action == action; }));
}

// Returns the first created object of that kind, or null. The pointer leads into steps and is
// valid only as long as that vector is left alone.
const PlacedObject* Find(const std::vector<StampStep>& steps, LandObject object) {
  for (const StampStep& step : steps) {
    if (step.action == StampStep::Action::Create && step.placed.object == object) return &step.placed;
  }
  return nullptr;
}

}  // namespace

TEST(LandTemplates, TheReaderSaysWhereTheFileFallsShort) {
  struct Case {
    std::string text;
    std::string error;  // empty: readable
  };
  const Case cases[] = {
      {Templates(54), ""},
      {Templates(54, "....\r\n"), ""},
      {Templates(53), "data.txt:106: the file ends after 53 land templates; the game needs 54"},
      {"", "data.txt:0: the file ends after 0 land templates; the game needs 54"},
      {Templates(3) + "#\n" + Templates(60), "data.txt:7: land template 3 has no rows"},
  };
  for (const Case& c : cases) {
    const LandTemplates lands = ParseLandTemplates(c.text);
    EXPECT_EQ(lands.error, c.error);
  }
  // Windows line ends must not stay in the rows, or a carriage return would be read as one more
  // cell.
  const LandTemplates lands = ParseLandTemplates(Templates(54, "....\r\n..\r\n"));
  ASSERT_EQ(lands.lands.size(), 54u);
  EXPECT_EQ(lands.lands[1].rows, (std::vector<std::string>{"....", ".."}));
  EXPECT_EQ(lands.lands[1].firstLine, 4);
}

TEST(LandTemplates, TheChoiceFollowsThePools) {
  RandomSource rng(3);
  LandPools pools = NewLandPools();
  EXPECT_EQ(ChooseTemplate(pools, Biome::Grass, 1, false, rng), kStartTemplate);
  EXPECT_EQ(ChooseTemplate(pools, Biome::Grass, 1, true, rng), kSingleIslandTemplate);
  // The second land never takes the sole-chest land, whatever the shuffle puts first.
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    // Choosing uses up a pool, so each seed needs new ones.
    LandPools fresh = NewLandPools();
    RandomSource seeded(seed);
    EXPECT_NE(ChooseTemplate(fresh, Biome::Grass, 2, false, seeded), kSoleChestTemplate);
    // The land held back on the second turn comes on the third, for all 40 seeds.
    EXPECT_EQ(ChooseTemplate(fresh, Biome::Grass, 3, false, seeded), kSoleChestTemplate);
  }
  std::set<int> desert;
  // Ten draws give ten different numbers from 10 to 19, so a template is not repeated and the
  // desert pool is then used up. The draw for land 12 relies on that.
  for (int i = 0; i < 10; ++i) desert.insert(ChooseTemplate(pools, Biome::Desert, 2 + i, false, rng));
  EXPECT_EQ(desert.size(), 10u);
  EXPECT_EQ(*desert.begin(), 10);
  EXPECT_EQ(*desert.rbegin(), 19);
  EXPECT_EQ(ChooseTemplate(pools, Biome::Desert, 12, false, rng), kStartTemplate) << "an empty pool";
}

TEST(LandTemplates, StampingLaysGroundAndObjectsByTheLegend) {
  // Land (3, 6) has its corner at (576, 1152).
  auto steps = Stamp({"?+D+"});
  const PlacedObject* chest = Find(steps, LandObject::TreasureChest);
  ASSERT_NE(chest, nullptr);
  // The first 8 leads to the middle of the cell and the second to the middle of the chest, which
  // is two cells wide.
  EXPECT_EQ(chest->x, 576 + 8 + 8);
  EXPECT_EQ(chest->y, 1152 + 8 + 8);
  // The chest lays its own cell and 4 more, the dungeon entrance its own and 16 more. The "+"
  // cells add no ground, yet they count among the four that appear.
  EXPECT_EQ(CountAction(steps, StampStep::Action::Ground), (1 + 4) + (1 + 16));
  EXPECT_EQ(CountAction(steps, StampStep::Action::Appear), 4);
  ASSERT_NE(Find(steps, LandObject::FireTempleEntrance), nullptr);
  // The D is in column 2, whose middle lies 2 * 16 + 8 = 40 pixels from the corner.
  EXPECT_EQ(Find(steps, LandObject::FireTempleEntrance)->x, 576 + 40 - 4);

  // The same D that made a fire temple entrance on volcano land creates no object on grass.
  steps = Stamp({"D", "R", "6", "K"}, Biome::Grass, 3, 3);
  EXPECT_EQ(CountAction(steps, StampStep::Action::Create), 4) << "rainbow, druid tree, druid, tower";
  EXPECT_EQ(CountAction(steps, StampStep::Action::Appear), 4) << "the grass dungeon cell still appears";
  EXPECT_EQ(CountAction(steps, StampStep::Action::Ground), 1 + 1 + 49);
  EXPECT_EQ(CountAction(steps, StampStep::Action::Clear), 3);

  // Signposts, skeletons and the extras set beside their objects, in order after the object.
  steps = Stamp({"'Eh"});
  const PlacedObject* sign = Find(steps, LandObject::Signpost);
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->msg, "Hello");
  EXPECT_EQ(sign->msgId, "signpost0");
  EXPECT_EQ(sign->x, 576 + 8 + 8);
  EXPECT_TRUE(Find(steps, LandObject::Skeleton)->bigSkeleton);
  EXPECT_TRUE(Find(steps, LandObject::Skeleton)->survivesDay);
  EXPECT_EQ(Find(steps, LandObject::RunicHint)->x, 576 + 96);
  // Assigning steps frees the objects that sign points into, so the signpost is looked up again
  // from here on.
  steps = Stamp({"s"});
  EXPECT_TRUE(Find(steps, LandObject::Signpost)->msg.empty()) << "a missing text leaves the sign blank";
  EXPECT_EQ(Find(steps, LandObject::Signpost)->x, 576 + 8);

  // "w" is the one character with no appearing effect; "." spares a museum, an object cell does not.
  steps = Stamp({"w.x?"});
  EXPECT_EQ(CountAction(steps, StampStep::Action::Appear), 3);
  // The count is asserted because the search below dereferences its result. That search starts
  // past the first clear and so finds the one of the object cell.
  ASSERT_EQ(CountAction(steps, StampStep::Action::Clear), 2);
  EXPECT_TRUE(steps[0].sparesMuseum);
  EXPECT_FALSE(std::find_if(steps.begin() + 1, steps.end(), [](const StampStep& s) {
                 return s.action == StampStep::Action::Clear;
               })->sparesMuseum);
}

TEST(LandTemplates, NothingIsStampedOutsideTheRoom) {
  // A row of 13 on the last land, and a thirteenth row: both run off the room and are dropped.
  std::vector<std::string> rows(13, std::string(13, '.'));
  // Land (6, 6) starts at cell 72. The K is therefore on the room's last row, 72 + 11 = 83, and
  // the "|" in column 72 + 12 = 84, just outside.
  rows[11] = "K...........|";
  const auto steps = Stamp(rows, Biome::Volcano, 6, 6);
  for (const StampStep& step : steps) {
    if (step.action != StampStep::Action::Ground) continue;
    EXPECT_LT(step.column, kRoomCells);
    EXPECT_LT(step.row, kRoomCells);
    EXPECT_GE(step.column, 0);
  }
  // Of the 13 by 13 characters only the 12 by 12 inside the room appear.
  EXPECT_EQ(CountAction(steps, StampStep::Action::Appear), 144);
  // On a land inside the room the thirteenth row reaches the land below.
  const auto inner = Stamp({"", "", "", "", "", "", "", "", "", "", "", "", "."}, Biome::Grass, 3, 2);
  // Empty rows lay nothing but still count as rows. Land (3, 2) starts at row 24, so the "." lands
  // on row 24 + 12 = 36, the first of land (3, 3). Its ground step follows the clear, hence index
  // 1.
  ASSERT_EQ(CountAction(inner, StampStep::Action::Ground), 1);
  EXPECT_EQ(inner[1].row, 36);
}
