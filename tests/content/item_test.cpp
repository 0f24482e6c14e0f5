/*
 * Creates items one at a time and checks what the registry stores and what the recipe and crafting
 * time lookups make of it. The fixture sets up two small languages, with German chosen and
 * deliberately incomplete, so that names, fallback texts and English save ids can be told apart.
 * Items made inside a ModCallScope take their texts from the arguments instead.
 */
#include "content/item.h"

#include <gtest/gtest.h>

#include "content/content_registry.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "mods/mod_scope.h"

namespace {

// A registry over two languages, with the player reading German.
class ItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The languages are global and outlive a test, so they are emptied before these two are added.
    GameLanguages() = {};
    const TextMap english{{"itemName0", "Wood"},
                          {"itemName1", "Iron Ore"},
                          {"itemName2", "Iron-Ore"},
                          {"itemDescription0", "Logs"},
                          {"itemName321", "Mystery"}};
    // German lacks itemName2, itemName321 and every description, so those texts have to come from
    // English.
    const TextMap german{{"itemName0", "Holz"}, {"itemName1", "Eisenerz"}};
    AddLanguage(GameLanguages(), "english", &english);
    AddLanguage(GameLanguages(), "german", &german);
    GameOptions().language = "german";
  }

  ContentRegistry registry;
};

}  // namespace

TEST_F(ItemTest, GameItemsTakeTheirNamesInThePlayersLanguageAndSaveIdsInEnglish) {
  EXPECT_EQ(ItemCreate(registry, {.index = 0}), 0);
  // Damage is held between 1 and 100000000: the 0 here is raised to 1 and the 1e12 below is cut to
  // the upper limit.
  EXPECT_EQ(ItemCreate(registry, {.index = 1, .damage = 0}), 1);
  EXPECT_EQ(ItemCreate(registry, {.index = 2, .damage = 1e12}), 2);
  const ItemRecord& wood = *ItemGet(registry, 0);
  EXPECT_EQ(wood.name, "holz");
  // The description falls back to English and keeps its capital, while the game item's name is put
  // in lower case.
  EXPECT_EQ(wood.description, "Logs");
  EXPECT_EQ(wood.saveId, "Tillwick.Wood");
  EXPECT_EQ(wood.source, "Tillwick");
  // Save ids are built from English names, yet creating items must leave the player's language as
  // it was.
  EXPECT_EQ(GameOptions().language, "german");
  // "Iron Ore" and "Iron-Ore" have the same letters: the later item gets its id appended.
  EXPECT_EQ(ItemGet(registry, 1)->saveId, "Tillwick.IronOre");
  EXPECT_EQ(ItemGet(registry, 2)->saveId, "Tillwick.IronOre_2");
  // The plain id still leads to the first item after the second has taken a suffix.
  EXPECT_EQ(registry.itemIdTranslations.Find("Tillwick.IronOre"), 1);
  EXPECT_EQ(ItemGet(registry, 1)->damage, 1);
  EXPECT_EQ(ItemGet(registry, 2)->damage, 100000000);
  EXPECT_EQ(registry.itemIdTranslations.Find("."), SaveIdMap::kNone);
}

TEST_F(ItemTest, HolesAndOutsideIdsReadAsAbsent) {
  // One item at 320 in an empty registry leaves slots 0 to 319 as holes.
  ItemCreate(registry, {.index = 320});
  EXPECT_EQ(registry.items.size(), 321u);
  EXPECT_EQ(ItemGet(registry, 319), nullptr);
  EXPECT_EQ(ItemGet(registry, -4), nullptr);
  EXPECT_EQ(ItemGet(registry, 321), nullptr);
  EXPECT_TRUE(ItemRecipe(registry, 319, 0).empty());
  EXPECT_FALSE(ItemCraftingTime(registry, 319));
  // Without an index the item is appended.
  GameOptions().language = "english";
  // The new id equals the old size, 321, and also picks the text key itemName321.
  EXPECT_EQ(ItemCreate(registry, {}), 321);
  EXPECT_EQ(ItemGet(registry, 321)->name, "mystery");
}

TEST_F(ItemTest, AModsItemsCarryTheModsIdAndLowerCaseTexts) {
  ModCallScope scope("Foo-Mod");
  const int id = ItemCreate(registry, {.name = "Big Bat", .description = "Flaps AROUND"});
  const ItemRecord& item = *ItemGet(registry, id);
  EXPECT_EQ(item.name, "big bat");
  EXPECT_EQ(item.description, "flaps around");
  EXPECT_EQ(item.source, "Foo-Mod");
  EXPECT_EQ(item.saveId, "FooMod.bigbat");
}

TEST_F(ItemTest, RecipesReadAsCraftingSeesThem) {
  const auto potion =
      ItemCreate(registry, {.index = ToId(Item::Thunderbolt),
                            .subType = ItemSubType::Potion,
                            .blueprint = std::vector<RecipeRow>{{33, 1}, {16, 5}, {66, 5}, {11, 1}}});
  // The discount is applied on reading: 5 becomes 4, a count of 1 stays 1, and the stored
  // blueprint keeps its 5.
  EXPECT_EQ(ItemRecipe(registry, potion, 0), (std::vector<RecipeRow>{{33, 1}, {16, 4}, {66, 4}, {11, 1}}));
  EXPECT_EQ(ItemGet(registry, potion)->blueprint[1].count, 5);

  const auto droid = ItemCreate(registry, {.index = ToId(Item::Droid)});
  // The last argument of ItemRecipe is the number of droids. It raises both ingredients alike, and
  // not by a fixed step: the first droid adds 1, the next two add 8 together.
  const int expected[][2] = {{0, 2}, {1, 3}, {3, 11}};
  for (const auto& [droids, count] : expected) {
    EXPECT_EQ(ItemRecipe(registry, droid, droids), (std::vector<RecipeRow>{{42, count}, {41, count}}))
        << droids;
  }
  const auto scroll = ItemCreate(registry, {.index = 320, .subType = ItemSubType::Scroll});
  // No blueprint was given, so the recipe reads as a single piece of item 0.
  EXPECT_EQ(ItemRecipe(registry, scroll, 0), (std::vector<RecipeRow>{{0, 1}}));
}

TEST_F(ItemTest, CraftingTimesFollowKindAndWorth) {
  // Time grows with worth but not in proportion: 1 gives 300 frames, 4508 gives 36000. The
  // structure and the tile both take 900 despite worths of 400 and 2, and an explicit craftingTime
  // overrides the worth.
  const struct {
    ItemCreateArgs args;
    double frames;
  } cases[] = {
      {{.value = 1}, 300},
      {{.value = 4508}, 36000},
      {{.type = ItemType::Gear, .value = 50}, 7200},
      {{.subType = ItemSubType::Structure, .value = 400}, 900},
      {{.subType = ItemSubType::Tile, .value = 2}, 900},
      {{.value = 30, .craftingTime = 42}, 42},
  };
  for (const auto& test : cases)
    EXPECT_EQ(ItemCraftingTime(registry, ItemCreate(registry, test.args)), test.frames);
}
