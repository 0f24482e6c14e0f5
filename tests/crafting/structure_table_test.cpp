/*
 * Checks the filled structure registry: fixed fields, save id lookup, menu order, local prices,
 * recipe lists, the gear filter and the error on a save id clash. Several tests change registry_
 * in place, through StructureEdit, StructureAddItem or StructureCreate, and then read the effect
 * back through a query. Prices also depend on the learned skills and on builder_, so a cost
 * fetched before either changes has to be fetched again.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/gear.h"
#include "crafting_fixture.h"
#include "engine/base/log.h"

namespace {

using StructureTable = CraftingTest;

// Looks in the final recipe, or in cost.counts when recipe is false. An item with no row gives -1,
// so a missing ingredient can't pass for one with a count of 0.
int Count(const StructureCost& cost, Item item, bool recipe = true) {
  for (const RecipeRow& row : recipe ? cost.recipe : cost.counts) {
    if (row.item == ToId(item)) return row.count;
  }
  return -1;
}

TEST_F(StructureTable, RowsReadAsTheTableSays) {
  ASSERT_EQ(registry_.structures.size(), 92u);
  // Ids must run from 0 without a gap. The assert stops the test here, because the rows below
  // dereference what StructureGet returns.
  for (int id = 0; id < ToId(Structure::Count); ++id) ASSERT_TRUE(StructureGet(registry_, id)) << id;

  struct Row {
    Structure id;
    int size;
    const char* saveId;
    const char* object;
    bool producer;
  };
  const Row rows[] = {
      {Structure::Furnace, 2, "Tillwick.Stone", "objFurnace", true},
      {Structure::Forge, 2, "Tillwick.IronOre", "objForge", true},
      {Structure::OffshoreDrill, 4, "Tillwick.PressedCoal", "objOffshoreDrill", true},
      {Structure::Market, 4, "Tillwick.Hide", "objMarket", false},
      {Structure::StoneWall, 1, "", "objFence", false},
      {Structure::NuclearFurnace, 2, "", "objFurnace", true},
      {Structure::NuclearBallista, 1, "", "objBallista", false},
  };
  for (const Row& row : rows) {
    const StructureRecord& record = *StructureGet(registry_, ToId(row.id));
    EXPECT_EQ(record.size, row.size) << record.index;
    EXPECT_EQ(record.object, row.object) << record.index;
    EXPECT_EQ(record.producer, row.producer) << record.index;
    // An empty saveId in the table means the text isn't pinned down. The reverse lookup below
    // still has to lead from the record's own save id to its index.
    if (*row.saveId) {
      EXPECT_EQ(record.saveId, row.saveId);
    }
    EXPECT_EQ(registry_.structureIdTranslations.Find(record.saveId), record.index);
  }
  // The SaveIDs come from the English item name of the same number, whatever is shown.
  EXPECT_EQ(StructureGet(registry_, ToId(Structure::OffshoreDrill))->saveId,
            SaveIdConstruct(EnglishText("itemName5")));
  EXPECT_TRUE(StructureGet(registry_, ToId(Structure::StoneWall))->placeable);
  EXPECT_EQ(StructureGet(registry_, ToId(Structure::StoneWall))->sprite, "sprStoneFence");
  EXPECT_EQ(StructureGet(registry_, ToId(Structure::StoneFloor))->object, "objEmpty");

  const auto& industrial = registry_.structureCategory[static_cast<int>(BuildMenuCategory::Industrial)];
  EXPECT_EQ(industrial.size(), 9u);
  const auto& farming = registry_.structureCategory[static_cast<int>(BuildMenuCategory::Farming)];
  // An assert rather than an expect, since the next lines index into the list and check the order
  // of the menu.
  ASSERT_EQ(farming.size(), 9u);
  EXPECT_EQ(farming[2], ToId(Structure::CarpentryStation));
  EXPECT_EQ(farming[3], ToId(Structure::MasonryTable));
}

TEST_F(StructureTable, CostRisesWithScalingAndFallsWithSkillsAndTheBuilder) {
  AddItem(Item::Stone, 1);
  AddItem(Item::IronIngot, 1);
  AddItem(Item::Brick, 1, {}, {Skill::Architecture, Skill::Masonry});

  const int furnace = ToId(Structure::Furnace);
  EXPECT_EQ(Count(LocalStructureCost(registry_, furnace), Item::Stone), 10);
  // Two standing: the price rose twice by 1.15.
  StructureEdit(registry_, furnace)->scaling = 1.15 * 1.15;
  EXPECT_EQ(Count(LocalStructureCost(registry_, furnace), Item::Stone), 13);

  const int forge = ToId(Structure::Forge);
  StructureEdit(registry_, forge)->scaling = 1.15 * 1.15;
  Learn({Skill::Architecture, Skill::Masonry});
  // The scaled base is 4 * 1.3225 = 5.29. One cut of 1 leaves 4.29 ingots, charged as 4; brick is
  // registered with both skills, so two cuts leave 3.29, charged as 3.
  StructureCost cost = LocalStructureCost(registry_, forge);
  // A quarter of the base 4 for each skill that cuts the ingredient.
  EXPECT_EQ(Count(cost, Item::IronIngot), 4);
  EXPECT_EQ(Count(cost, Item::Brick), 3);
  // The builder halves the price after the skills: 4 ingots become 2, and 3 bricks become 2, not
  // 1. The counts list keeps the 3 from before the halving.
  builder_ = true;
  cost = LocalStructureCost(registry_, forge);
  EXPECT_EQ(Count(cost, Item::IronIngot), 2);
  EXPECT_EQ(Count(cost, Item::Brick), 2);
  EXPECT_EQ(Count(cost, Item::Brick, false), 3);

  EXPECT_TRUE(LocalStructureCost(registry_, ToId(Structure::Farming)).recipe.empty());
  // The table holds 92 records, so 92 is the first id past its end; it yields an empty recipe
  // instead of failing.
  EXPECT_TRUE(LocalStructureCost(registry_, 92).recipe.empty());
}

TEST_F(StructureTable, NuclearVariantsShareTheirBasesRecipeLists) {
  // The item is added to the plain furnace only. Finding it last in the nuclear furnace's list
  // shows that both read one list.
  StructureAddItem(registry_, ToId(Structure::Furnace), {ToId(Item::Sand)});
  const auto& nuclear = *StructureGet(registry_, ToId(Structure::NuclearFurnace))->items;
  ASSERT_FALSE(nuclear.empty());
  EXPECT_EQ(nuclear.back(), ToId(Item::Sand));
  EXPECT_TRUE(StructureGet(registry_, ToId(Structure::NuclearMiningRod))->items->empty());
}

TEST_F(StructureTable, GearLinesOfferTheNextTierOnly) {
  BuildGearCategories(registry_);
  const int forge = ToId(Structure::Forge);
  auto has = [](const std::vector<int>& list, Item item) {
    return std::find(list.begin(), list.end(), ToId(item)) != list.end();
  };
  // The two callbacks stand in for the player's state: the first names the item held in a gear
  // category, the second tells whether an item is already coming.
  auto none = [](int) -> std::optional<int> { return kNoItem; };
  auto nothingOnItsWay = [](int) { return false; };
  EXPECT_TRUE(has(StructureItemsFilterForGear(registry_, forge, none, nothingOnItsWay), Item::BasicPickaxe));

  // Tiers are stored in ascending order, so holding the back item means the line is finished and
  // none of its pickaxes may be offered.
  const int lastPickaxe = GearCategoryGet(registry_, ToId(Gear::Pickaxe))->items.back();
  auto holdsLast = [&](int category) -> std::optional<int> {
    return category == ToId(Gear::Pickaxe) ? lastPickaxe : kNoItem;
  };
  const std::vector<int> complete = StructureItemsFilterForGear(registry_, forge, holdsLast, nothingOnItsWay);
  for (int item : GearCategoryGet(registry_, ToId(Gear::Pickaxe))->items)
    EXPECT_FALSE(has(complete, Item(item)));

  auto pickaxeOnItsWay = [](int item) { return item == ToId(Item::BasicPickaxe); };
  EXPECT_FALSE(has(StructureItemsFilterForGear(registry_, forge, none, pickaxeOnItsWay), Item::BasicPickaxe));
}

TEST_F(StructureTable, ASecondRecordWithOneSaveIdTakesItOverAndIsReported) {
  std::vector<std::string> errors;
  // The callback keeps a reference to errors, which is declared first and therefore outlives the
  // listener. The text is copied into a string because a view doesn't own it.
  const LogListener listener = AddLogListener([&](LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) errors.emplace_back(text);
  });
  // Making a record again under its own id is no clash.
  StructureCreate(registry_, {.index = ToId(Structure::Furnace)});
  EXPECT_TRUE(errors.empty());

  // The save id is built from the English item name, so the name must be in place before the
  // record is made. It then collides with the furnace's id, and the lookup moves to the newer
  // record.
  GameLanguages().maps["english"]["itemName150"] = "Stone";
  const int id = StructureCreate(registry_, {.index = 150});
  EXPECT_EQ(registry_.structureIdTranslations.Find("Tillwick.Stone"), id);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Tillwick.Stone"), std::string::npos);
}

}  // namespace
