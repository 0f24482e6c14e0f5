#pragma once

#include <filesystem>
#include <vector>

#include "../objects/objects_fixture.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "inventory/drop_item.h"
#include "inventory/inventory.h"
#include "player/player_traits.h"

// The learnt skills and active buffs of a stand-in player.
class TestTraits : public PlayerTraits {
 public:
  std::vector<Skill> skills;
  bool builder = false;
  bool HasSkill(Skill skill) const override {
    for (Skill learnt : skills) {
      if (learnt == skill) return true;
    }
    return false;
  }
  bool HasBuff(int buff) const override { return buff == kBuffBuilder && builder; }
};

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
    // The inventory is the game's one grid; start each test with it empty.
    for (int item = 0; item < ToId(Item::Count); ++item) {
      RemoveItem(static_cast<Item>(item), ItemCount(static_cast<Item>(item)));
    }
    ASSERT_TRUE(FilesOpen(data_.Path(), std::filesystem::path(TILLWICK_SOURCE_DIR) / "assets"));
    LoadLanguages(GameLanguages());
    GameOptions().language = "english";
    BuildStructures(registry_);
    SetGameContent(&registry_);
    SetPlayerTraits(&traits_);
    SetDropMaker([this](Instance&, Item item, int count, const DropOptions& options) {
      drops_.push_back({item, count, options.forced});
    });
  }
  void TearDown() override {
    SetDropMaker({});
    SetPlayerTraits(nullptr);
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

  TempFolder data_;
  ContentRegistry registry_;
  TestTraits traits_;
  std::vector<Drop> drops_;
};
