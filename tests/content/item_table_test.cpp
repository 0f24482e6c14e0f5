/*
 * Builds the game's item table and holds it to pinned totals and a few sample records, so adding,
 * removing or retyping an item means changing the numbers here too. The first test also builds the
 * gear categories on top and expects no error from either step. The second registers the
 * consumable scripts and checks which items end up with a use.
 */
#include "content/item_table.h"

#include <gtest/gtest.h>

#include <map>

#include "content/content_registry.h"
#include "content/gear.h"
#include "engine/base/log.h"
#include "inventory/food.h"

TEST(ItemTable, TheGamesItemsHaveTheirKindsLocksPlacesAndDamage) {
  ContentRegistry registry;
  int errors = 0;
  const LogListener listening =
      AddLogListener([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
  BuildItems(registry);
  BuildGearCategories(registry);
  EXPECT_EQ(errors, 0);
  // Ids run from 0 to 320, but 319 is a hole: 321 slots hold 320 items.
  ASSERT_EQ(registry.items.size(), 321u);
  EXPECT_EQ(ItemGet(registry, 319), nullptr);
  EXPECT_EQ(registry.itemNames.size(), 321u);
  EXPECT_EQ(registry.itemNames[317], "toxicsigil");
  EXPECT_EQ(registry.itemNames[320], "sharedrepository");

  std::map<ItemType, int> types;
  int locked = 0, structures = 0, floors = 0;
  for (const auto& item : registry.items) {
    if (!item) continue;
    ++types[item->type];
    locked += !item->unlocked;
    structures += item->structure.has_value();
    floors += item->tilemap.has_value();
    EXPECT_TRUE(item->sprite) << item->index << " has no picture";
  }
  // The three kinds add up to 70 + 138 + 112 = 320, so no item is of another kind.
  EXPECT_EQ(types[ItemType::Material], 70);
  EXPECT_EQ(types[ItemType::Consumable], 138);
  EXPECT_EQ(types[ItemType::Gear], 112);
  EXPECT_EQ(locked, 51);
  EXPECT_EQ(structures, 49);
  EXPECT_EQ(floors, 13);

  EXPECT_EQ(ItemGet(registry, ToId(Item::NuclearPickaxe))->damage, 5);
  EXPECT_EQ(ItemGet(registry, ToId(Item::Berry))->energy, 5);
  EXPECT_EQ(ItemGet(registry, ToId(Item::HealingPotion))->subType, ItemSubType::None);
  EXPECT_EQ(ItemRecipe(registry, ToId(Item::Coin), 0), (std::vector<RecipeRow>{{ToId(Item::GoldIngot), 1}}));
  EXPECT_EQ(ItemGet(registry, ToId(Item::Wood))->skillScalers,
            (std::vector<Skill>{Skill::Architecture, Skill::Carpentry}));
  EXPECT_EQ(ItemGet(registry, ToId(Item::Brick))->skillScalers,
            (std::vector<Skill>{Skill::Architecture, Skill::Masonry}));
  // Tilemap 0 is a real value, so a floor is told by has_value, as in the count above, and not by
  // a non-zero number.
  EXPECT_EQ(ItemGet(registry, ToId(Item::Road))->tilemap, 0);
  EXPECT_FALSE(ItemGet(registry, ToId(Item::Road))->structure);
}

TEST(ItemTable, TheTableSaysWhichItemsUseARegisteredScript) {
  // Registered before BuildItems, so the scripts are already there when the items are made.
  RegisterConsumableUses();
  ContentRegistry registry;
  BuildItems(registry);
  EXPECT_FALSE(ItemGet(registry, ToId(Item::Berry))->onUse.Empty());
  EXPECT_FALSE(ItemGet(registry, ToId(Item::HealingPotion))->onUse.Empty());
  EXPECT_TRUE(ItemGet(registry, ToId(Item::Sugar))->onUse.Empty()) << "sugar heals but has no use";
  EXPECT_TRUE(ItemGet(registry, ToId(Item::Stone))->onUse.Empty());
}
