#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item_table.h"
#include "content/shipped_english.h"
#include "content/structure.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "crafting/museum/museum_state.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "inventory/stores/objMarket.h"
#include "player/skills.h"
#include "quests/npcs/npc_records.h"

namespace {

// Something the world hands out without a crafting station, and the tool it takes where it takes one.
struct Yield {
  Item item;
  std::optional<Item> needs;
};

// The world's yields. The market and the night trader are left out on purpose: they only sell what
// this list and the stations make, so counting them would prove nothing.
std::vector<Yield> WorldYields() {
  using enum Item;
  std::vector<Yield> yields;
  auto add = [&](std::initializer_list<Item> items, std::optional<Item> needs = std::nullopt) {
    for (Item item : items) yields.push_back({item, needs});
  };
  // Rocks, ore and crystals of every biome, trees, cacti and the bone pile.
  add({Wood, Stone, IronOre, GoldOre, Coal, Bone, Crystal, Ruby, Emerald, Topaz, Amethyst, Citrus,
       CactusFruit, Obsidian, VoidStone, Uranium});
  // Bushes, flowers and crops.
  add({Berry, Flower, Wheat, Beet, Fiber, HotPepper, Pumpkin, NightShade, Lavender, Rerudubloom, VoidRose});
  // Slimes, demons, boars and the farm animals.
  add({Jelly, DemonHorn, Meat, Hide, Egg, Poop, GoldenEgg});
  // Caught in a bottle: critters, water, milk and rainbows.
  add({BottledTorchbug, BottledBeetle, BottledButterfly, BottledDeathMoth, BottledFairy, BottledWater,
       BottledRainbow, BottledMilk},
      Bottle);
  add({Fish, Seaweed, Sand, Anchor, SunkenAnkh, SkeletonFish, FrozenSquid, LavaEel}, FishingRod);
  add({Sand, Fossil, Sphynx, Kapala, FrozenRelic, DinoEgg}, BasicShovel);
  add({StarFragment});
  // Bosses, dungeon chests and treasure chests, and the tools a new character starts with.
  add({LegendaryGem,   KrakenEye,   ToxicSludge,  Heart,
       StaminaVessel,  ThunderRod,  IceRod,       FireRod,
       NecroRod,       SealOne,     SealTwo,      SealThree,
       SealFour,       SealFive,    SealSix,      SealSeven,
       SealEight,      SealNine,    Glasses,      TopHat,
       PinkBow,        Lantern,     SkeletonKey,  SkeletonMask,
       FairyAura,      Quiver,      VampireWings, Shield,
       MagicScepter,   Halo,        FishNet,      MerchantMedallion,
       LunarMedallion, BasicPickaxe});
  // Only the void's chests hold onyx.
  add({OnyxRelic}, VoidPortal);
  return yields;
}

// Items no player can come by: signposts stand where the land templates put them, and these three
// sigils have neither a station nor a drop.
const std::set<int> kUnobtainable = {ToId(Item::SigilFlame), ToId(Item::SigilStar),
                                     ToId(Item::SigilDestroyer), ToId(Item::Signpost)};

// The shared-chest scroll comes with a two-player game.
constexpr int kSharedRepository = 320;

// The rods whose second tier unlocks once the first is in hand.
const std::vector<Gear> kRodLines = {Gear::ThunderRod, Gear::IceRod, Gear::FireRod, Gear::NecroRod};

// The game's items, gear lines and structures under the shipped English texts.
class Economy : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenShippedEnglish(data_.Path()));
    BuildItems(registry_);
    BuildGearCategories(registry_);
    BuildStructures(registry_);
  }
  void TearDown() override { SkillsNewGame(); }

  TempFolder data_;
  ContentRegistry registry_;
};

bool HasOwnRecipe(const ItemRecord& item) { return item.blueprint != ItemRecord{}.blueprint; }

// Walks from the yields through every station the player can build and every recipe it can craft,
// until nothing new turns up; returns what was reached.
std::set<int> Reach(const ContentRegistry& registry, const std::vector<Yield>& yields) {
  std::set<int> have;
  auto holds = [&](int item) { return have.contains(item); };
  auto affords = [&](const std::vector<RecipeRow>& recipe) {
    return std::ranges::all_of(recipe, [&](const RecipeRow& row) { return holds(row.item); });
  };
  auto unlocked = [&](int item) {
    if (ItemGet(registry, item)->unlocked) return true;
    return std::ranges::any_of(kRodLines, [&](Gear line) {
      const std::vector<int>& tiers = GearCategoryGet(registry, ToId(line))->items;
      return tiers.size() > 1 && tiers[1] == item && holds(tiers[0]);
    });
  };
  for (bool grew = true; grew;) {
    const size_t before = have.size();
    for (const Yield& yield : yields) {
      if (!yield.needs || holds(ToId(*yield.needs))) have.insert(ToId(yield.item));
    }
    for (const std::optional<StructureRecord>& station : registry.structures) {
      if (!station || !station->unlocked || !affords(station->blueprint)) continue;
      std::vector<int> offers = *station->items;
      // A station offers each next tier of its gear lines once the tier below is in hand.
      for (int line : *station->gearCategories) {
        const std::vector<int>& tiers = GearCategoryGet(registry, line)->items;
        for (size_t tier = 1; tier < tiers.size(); ++tier) {
          if (holds(tiers[tier - 1])) offers.push_back(tiers[tier]);
        }
      }
      for (int item : offers) {
        if (unlocked(item) && affords(ItemRecipe(registry, item, 0))) have.insert(item);
      }
    }
    grew = have.size() > before;
  }
  return have;
}

// The recipes as stored, item to ingredient, must never lead back to where they started.
std::vector<int> FindRecipeCycle(const ContentRegistry& registry) {
  enum class Mark { New, Open, Done };
  std::map<int, Mark> marks;
  std::vector<int> path;
  std::vector<int> cycle;
  auto visit = [&](auto&& self, int item) -> bool {
    const ItemRecord* record = ItemGet(registry, item);
    if (!record || !HasOwnRecipe(*record) || marks[item] == Mark::Done) return false;
    path.push_back(item);
    if (marks[item] == Mark::Open) {
      cycle = path;
      return true;
    }
    marks[item] = Mark::Open;
    for (const RecipeRow& row : record->blueprint) {
      if (self(self, row.item)) return true;
    }
    marks[item] = Mark::Done;
    path.pop_back();
    return false;
  };
  for (int item = 0; item < static_cast<int>(registry.items.size()); ++item) {
    if (visit(visit, item)) return cycle;
  }
  return {};
}

void LearnEverySkill(ContentRegistry& registry) {
  SkillsNewGame();
  const SkillWorld before = TheSkillWorld();
  TheSkillWorld() = {.registry = &registry, .unlockStructure = [&](int structure) {
                       StructureEdit(registry, structure)->unlocked = true;
                     }};
  for (bool learnt = true; learnt;) {
    learnt = false;
    for (int skill = 0; skill < kSkillCount; ++skill) {
      if (Skills().unlocked[skill] != SkillState::Available) continue;
      LearnSkill(skill);
      learnt = true;
    }
  }
  // Spirituality raises the spirit crystal at the next load rather than when learnt.
  StructureEdit(registry, ToId(Structure::SpiritCrystal))->unlocked = true;
  TheSkillWorld() = before;
}

}  // namespace

TEST_F(Economy, EveryObtainableItemGrowsFromTheWorldsYieldsWithoutCycles) {
  ContentRegistry& registry = registry_;
  EXPECT_EQ(FindRecipeCycle(registry), std::vector<int>{});

  // A new character on the starting land, no skills learnt, already makes the building basics and coins.
  using enum Item;
  std::vector<Yield> startingLand;
  for (Item item : {Wood, Stone, IronOre, GoldOre, Coal, Flower, Fiber, Berry, Citrus})
    startingLand.push_back({item});
  const std::set<int> early = Reach(registry, startingLand);
  for (Item item : {Brick, IronIngot, GoldIngot, Coin}) EXPECT_TRUE(early.contains(ToId(item))) << ToId(item);

  LearnEverySkill(registry);
  EXPECT_EQ(Skills().learnedSkills, kSkillCount);
  const std::set<int> reached = Reach(registry, WorldYields());
  for (int item = 0; item < static_cast<int>(registry.items.size()); ++item) {
    if (!ItemGet(registry, item) || item == kSharedRepository) continue;
    EXPECT_EQ(reached.contains(item), !kUnobtainable.contains(item)) << "item " << item;
  }
  // What the museum's bundles and the islanders' quests ask for can all be had.
  for (const MuseumBundleSpec& bundle : MuseumBundleSpecs()) {
    for (const MuseumEntrySpec& entry : bundle.entries)
      EXPECT_TRUE(reached.contains(ToId(entry.item))) << bundle.nameKey << " asks for " << ToId(entry.item);
  }
  BuildNpcs(registry);
  int demands = 0;
  for (const NpcRecord& npc : registry.npcs) {
    for (const auto& [questName, quest] : npc.quests) {
      for (const auto& [stateName, state] : quest) {
        if (state.itemRequirement.empty()) continue;
        ++demands;
        EXPECT_TRUE(reached.contains(state.itemRequirement[0]))
            << npc.name << " " << questName << "/" << stateName << " asks for " << state.itemRequirement[0];
      }
    }
  }
  EXPECT_GT(demands, 0);
}

TEST_F(Economy, WorthFollowsWhatGoesInAndTiersRise) {
  const ContentRegistry& registry = registry_;
  auto worth = [&](const std::vector<RecipeRow>& recipe) {
    double sum = 0;
    for (const RecipeRow& row : recipe) sum += ItemGet(registry, row.item)->value * row.count;
    return sum;
  };
  // Worth nothing by design: gear, the transmutation that turns into a gem, boons and the unused sigils.
  const std::set<int> worthless = {
      ToId(Item::Transmutation), ToId(Item::StaminaVessel),  ToId(Item::Heart), ToId(Item::SigilFlame),
      ToId(Item::SigilStar),     ToId(Item::SigilDestroyer), kSharedRepository};
  for (const std::optional<ItemRecord>& item : registry.items) {
    if (!item || item->type == ItemType::Gear) continue;
    EXPECT_EQ(item->value > 0, !worthless.contains(item->index)) << "item " << item->index;
    if (!HasOwnRecipe(*item) || worthless.contains(item->index)) continue;
    if (item->index == ToId(Item::Coin)) {
      // One gold ingot strikes a handful of coins.
      EXPECT_LT(item->value, worth(item->blueprint));
    } else if (item->index == ToId(Item::Droid)) {
      // A droid is worth more than its parts.
      EXPECT_GT(item->value, worth(item->blueprint));
    } else {
      EXPECT_EQ(item->value, worth(item->blueprint)) << "item " << item->index;
    }
  }
  // Nothing the market may put on its stall is free.
  SetGameContent(&registry_);
  for (const bool singleIsland : {false, true}) {
    for (const int item : MarketCandidates(singleIsland))
      EXPECT_GT(ItemGet(registry, item)->value, 0) << "the market offers item " << item;
  }
  SetGameContent(nullptr);
  // What a station offers has a recipe of its own; only the first tier of a gear line may be made from a
  // single piece of wood.
  for (const std::optional<StructureRecord>& station : registry.structures) {
    if (!station) continue;
    std::set<int> firstTiers;
    for (int line : *station->gearCategories)
      firstTiers.insert(GearCategoryGet(registry, line)->items.front());
    for (int item : *station->items) {
      EXPECT_TRUE(HasOwnRecipe(*ItemGet(registry, item)) || firstTiers.contains(item)) << "item " << item;
    }
  }
  for (const std::optional<GearCategoryRecord>& line : registry.gear) {
    for (size_t tier = 1; tier < line->items.size(); ++tier) {
      EXPECT_GT(worth(ItemGet(registry, line->items[tier])->blueprint),
                worth(ItemGet(registry, line->items[tier - 1])->blueprint))
          << line->name << " tier " << tier;
    }
  }
}
