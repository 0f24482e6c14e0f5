#pragma once

#include <filesystem>
#include <vector>

#include "../objects/objects_fixture.h"
#include "app/game_host.h"
#include "content/content_registry.h"
#include "content/shipped_english.h"
#include "content/structure.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "crafting/player_cost.h"
#include "engine/graphics/sprite.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "inventory/drop_item.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "world/game_world.h"

struct Drop {
  Item item;
  int count;
  bool forced;
  friend bool operator==(const Drop&, const Drop&) = default;
};

// A world with the shipped English texts, the game's structure table, and every drop recorded.
class CraftingTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    ASSERT_TRUE(OpenShippedEnglish(data_.Path()));
    BuildStructures(registry_);
    SetGameContent(&registry_);
    SkillsNewGame();
    ThePlayerWorld().hasBuff = [this](int buff) { return buff == kBuffBuilder && builder_; };
    SetDropWatcher([this](Instance&, Item item, int count, const DropOptions& options) {
      drops_.push_back({item, count, options.forced});
    });
    // The player carries the inventory that stations pay from.
    Create<objPlayer>(40, 40);
  }
  void TearDown() override {
    SetDropWatcher({});
    ThePlayerWorld().hasBuff = {};
    SkillsNewGame();
    SetGameContent(nullptr);
    ObjectsTest::TearDown();
  }

  // An item of `value` coins, which makes its crafting time, with its recipe.
  void AddItem(Item item, double value, std::vector<RecipeRow> recipe = {},
               std::vector<Skill> scalers = {Skill::Architecture}) {
    ItemCreate(registry_, {.index = ToId(item),
                           .name = std::string("item"),
                           .value = value,
                           .blueprint = std::move(recipe),
                           .skillScalers = std::move(scalers)});
  }

  // Learns exactly these skills.
  static void Learn(std::initializer_list<Skill> skills) {
    SkillsNewGame();
    for (Skill skill : skills) Skills().unlocked[static_cast<int>(skill)] = SkillState::Learned;
  }

  TempFolder data_;
  ContentRegistry registry_;
  bool builder_ = false;
  std::vector<Drop> drops_;
};

// The same with the game's own sprites, whose boxes decide what meets what, on an empty island.
class SpritedCraftingTest : public CraftingTest {
 protected:
  void SetUp() override {
    CraftingTest::SetUp();
    const auto assets = FindAssetsFolder();
    ASSERT_FALSE(assets.empty());
    ASSERT_TRUE(LoadSpriteBank(assets.string()));
    ResetGameWorld();
  }
  void TearDown() override {
    ResetGameWorld();
    CraftingTest::TearDown();
  }
};
