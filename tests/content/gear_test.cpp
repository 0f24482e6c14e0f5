/*
 * Builds the gear categories over a registry of placeholder items and checks the links, save ids
 * and tier order that come out. Both tests fill in the items before they call BuildGearCategories.
 * The second then adds a mod's category behind the game's own.
 */
#include "content/gear.h"

#include <gtest/gtest.h>

#include "content/content_registry.h"
#include "engine/base/log.h"
#include "mods/mod_scope.h"

namespace {

// The game's gear items, enough for the categories to find their items.
ContentRegistry RegistryWithGear() {
  ContentRegistry registry;
  for (int item = 0; item < ToId(Item::Count); ++item) {
    // The ranges hold 70, 4, 6 and 32 ids, 112 in all, as many gear items as the item table test
    // counts in the real table.
    const bool gear = (item >= 114 && item <= 183) || (item >= 187 && item <= 190) ||
                      (item >= 193 && item <= 198) || (item >= 279 && item <= 310);
    ItemCreate(registry, {.index = item, .name = "item", .type = gear ? ItemType::Gear : ItemType::Material});
  }
  return registry;
}

}  // namespace

TEST(Gear, EveryGameGearItemHasACategoryAndTheTiersFollow) {
  ContentRegistry registry = RegistryWithGear();
  int errors = 0;
  const LogListener listening =
      AddLogListener([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
  BuildGearCategories(registry);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(registry.gear.size(), 41u);
  EXPECT_EQ(GearCategoryGet(registry, ToId(Gear::Pickaxe))->saveId, "Tillwick.Pickaxe");
  EXPECT_EQ(registry.gearIdTranslations.Find("Tillwick.FishingRod"), ToId(Gear::FishingRod));
  EXPECT_FALSE(registry.gearIdTranslations.Find("."));
  EXPECT_EQ(ItemGet(registry, ToId(Item::StormRod))->gearCategory, ToId(Gear::ThunderRod));
  EXPECT_TRUE(GearCategoryGet(registry, ToId(Gear::Sword))->rotates);
  EXPECT_FALSE(GearCategoryGet(registry, ToId(Gear::Shovel))->rotates);
  // The 41 categories have ids 0 to 40, so 41 is the first past the end.
  EXPECT_EQ(GearCategoryGet(registry, 41), nullptr);
  EXPECT_EQ(GearCategoryGet(registry, -1), nullptr);

  // Nothing follows the last tier or an item from outside the category. A current item of kNoItem
  // leads to the first tier, while nullopt leads nowhere.
  const struct {
    Gear category;
    std::optional<int> current;
    int next;
  } cases[] = {
      {Gear::Pickaxe, ToId(Item::BasicPickaxe), ToId(Item::SlimePickaxe)},
      {Gear::Pickaxe, ToId(Item::NuclearPickaxe), kNoItem},
      {Gear::Glasses, kNoItem, ToId(Item::Glasses)},
      {Gear::Pickaxe, ToId(Item::Wood), kNoItem},
      {Gear::Pickaxe, std::nullopt, kNoItem},
  };
  for (const auto& test : cases)
    EXPECT_EQ(GearGetNext(registry, ToId(test.category), test.current), test.next);
}

TEST(Gear, AModsCategoryStartsEmptyWithTheModsPrefix) {
  ContentRegistry registry = RegistryWithGear();
  BuildGearCategories(registry);
  ModCallScope scope("Foo");
  // Made inside the scope, the category takes its source and prefix from the mod. The space drops
  // out of the save id but stays in the name.
  const int id = GearCategoryCreate(registry, {.name = "Spear Thing"});
  EXPECT_EQ(id, 41);
  const GearCategoryRecord& record = *GearCategoryGet(registry, id);
  EXPECT_FALSE(record.toolbar);
  EXPECT_FALSE(record.rotates);
  EXPECT_TRUE(record.items.empty());
  EXPECT_EQ(record.name, "Spear Thing");
  EXPECT_EQ(record.saveId, "Foo.SpearThing");
  EXPECT_EQ(record.source, "Foo");
}
