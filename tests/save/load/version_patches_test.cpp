#include "save/load/version_patches.h"

#include <gtest/gtest.h>

#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item_ids.h"
#include "content/structure.h"
#include "game_run.h"
#include "inventory/inventory.h"
#include "player/objPlayer.h"
#include "player/skills.h"

namespace {

TEST(VersionNumbers, CompareWithTheirPointsTakenOut) {
  const struct {
    const char* version;
    const char* minimum;
    bool valid;
  } cases[] = {
      {"2.30", "2.20", true}, {"2.30", "2.30", true}, {"2.3", "2.30", false},   {"2.30", "2.3", true},
      {"2.3", "2.20", false}, {"2.5", "2.25", false}, {"2.30", "100.0", false}, {"0", "2.1", false},
      {"2.x", "0", true},     {"", "2.1", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VersionNumberIsValid(c.version, c.minimum), c.valid) << c.version << " " << c.minimum;
}

using VersionPatches = GameRun;

TEST_F(VersionPatches, OldSavesGetTheMotionOfTheirGearAndEverySaveItsOwedUnlocks) {
  ContentRegistry& content = *GameContent();
  objPlayer& player = *LocalPlayer();
  player.gearCurrent[ToId(Gear::Boots)] = ToId(Item::NuclearBoots);
  player.gearCurrent[ToId(Gear::Backpack)] = ToId(Item::MediumBackpack);
  player.accel = 0.5;
  ApplyPatches("2.30");
  EXPECT_EQ(player.accel, 0.5);

  ApplyPatches("2.20");
  EXPECT_NEAR(player.accel, 0.27, 1e-9);
  EXPECT_NEAR(player.fric, 0.27, 1e-9);
  EXPECT_NEAR(player.maxSpd, 1.005 * 1.25 * 1.25 + 0.6, 1e-9);
  EXPECT_EQ(player.inventorySize, 24);
  EXPECT_NEAR(player.atkSpd, 27, 1e-9);

  ItemEdit(content, ToId(Item::Bread))->unlocked = false;
  ItemEdit(content, ToId(Item::ThunderRod))->unlocked = true;
  StructureRecord& crystal = *StructureEdit(content, static_cast<int>(Structure::SpiritCrystal));
  crystal.unlocked = false;
  Skills().unlocked[static_cast<int>(Skill::Spirituality)] = SkillState::Learned;
  ApplyPatches(std::nullopt);
  ApplyPatches("2.30");
  EXPECT_TRUE(ItemGet(content, ToId(Item::Bread))->unlocked);
  EXPECT_FALSE(ItemGet(content, ToId(Item::ThunderRod))->unlocked);
  EXPECT_TRUE(crystal.unlocked);
  // The crystal's two orbs are given once, with the unlock.
  EXPECT_EQ(ItemCount(ToId(Item::SpiritOrb)), 2);
}

}  // namespace
