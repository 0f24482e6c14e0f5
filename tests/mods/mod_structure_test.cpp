#include <gtest/gtest.h>

#include "content/content_registry.h"
#include "content/structure.h"
#include "crafting/crafting_menu.h"
#include "engine/graphics/sprite.h"
#include "mods/mod_events.h"
#include "mods/mod_scope.h"
#include "mods/objModStructure.h"
#include "save/load/game_run.h"

namespace {

class ModStructure : public GameRun {};

// A structure that a mod defines stands as the generic mod structure: its first step takes the record's
// sprite and use, and the mods hear of it once, with its structure number.
TEST_F(ModStructure, TakesItsLookFromItsRecordAndIsAnnouncedOnce) {
  int structure = -1;
  {
    ModCallScope running("KaiBees");
    structure = StructureCreate(*GameContent(), {.name = "Hive", .sprite = "sprEmpty", .producer = true});
  }
  const StructureRecord* record = StructureGet(*GameContent(), structure);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->object, "objModStructure");
  EXPECT_EQ(record->source, "KaiBees");

  std::vector<double> announced;
  SetModEventListener([&](std::string_view name, const std::vector<ModEventValue>& values) {
    if (name == "OnStructureSpawn") announced.push_back(values[1].value);
  });
  auto hive = Create<objModStructure>(320, 320);
  hive->structure = structure;
  EXPECT_GT(hive->hp, 0);
  EXPECT_EQ(hive->hpMax, hive->hp);
  Frames(3);
  SetModEventListener({});
  EXPECT_EQ(announced, std::vector<double>{static_cast<double>(structure)});
  EXPECT_TRUE(hive->usable);
  EXPECT_EQ(hive->Sprite(), FindSprite("sprEmpty"));
  hive->OnUse();
  EXPECT_TRUE(TheWorld().Any(FindKind("uiCrafting"))) << "its crafting menu opens";
}

}  // namespace
