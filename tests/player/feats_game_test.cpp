#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../save/load/game_run.h"
#include "combat/objSwordCollision.h"
#include "content/item_ids.h"
#include "core/game_state.h"
#include "crafting/objBank.h"
#include "enemies/objSkeleton.h"
#include "enemies/objSlime.h"
#include "engine/io/files.h"
#include "engine/runtime/world.h"
#include "player/feats.h"
#include "player/objChooseBoon.h"
#include "player/objPlayer.h"
#include "resources/objGiantBeet.h"
#include "save/game_config.h"
#include "save/load/game_load.h"
#include "save/load/game_save.h"
#include "save/load/save_check.h"
#include "save/save_files.h"
#include "world/game_world.h"
#include "world/landfill.h"
#include "world/open_water.h"

namespace {

using FeatsInGame = GameRun;

// A feat met while playing completes in the controller's end step, shows its banner, and comes back
// with the slot after a load; a new game starts with none.
TEST_F(FeatsInGame, ACompletedFeatIsAnnouncedAndKeptInTheSave) {
  FeatSet(31, 100);
  FeatSet(51, 42.5);
  Frames(2);
  EXPECT_TRUE(FeatDone(31));
  EXPECT_EQ(Feats().completedFeats, 1);
  EXPECT_EQ(TheFeatBanner().feat, 31);
  ASSERT_EQ(SaveGame(), SaveOutcome::Saved);

  ResetFeats();
  ASSERT_TRUE(ContinueGame(TheGame().saveFile));
  Frames(2);
  EXPECT_TRUE(FeatDone(31));
  EXPECT_FALSE(FeatDone(51));
  EXPECT_FLOAT_EQ(static_cast<float>(Feats().progress[51]), 42.5f);
  EXPECT_EQ(Feats().completedFeats, 1);
}

// A game still beside its old single-file save is quick-saved as each banner comes up, so the new feat
// is in the slot at once; any other game waits for its next save.
TEST_F(FeatsInGame, ABannerQuickSavesOnlyAGameWithItsOldFileBeside) {
  const int before = SavesWritten();
  FeatSet(31, 100);
  Frames(3);
  ASSERT_EQ(TheFeatBanner().feat, 31);
  EXPECT_EQ(SavesWritten(), before);

  ASSERT_TRUE(FileWriteText(OldSaveFilePath(TheGame().saveFile), "old"));
  FeatSet(51, 100);
  Frames(330);
  ASSERT_EQ(TheFeatBanner().feat, 51);
  EXPECT_EQ(SavesWritten(), before + 1);
  ResetFeats();
  ASSERT_TRUE(ContinueGame(TheGame().saveFile));
  Frames(2);
  EXPECT_TRUE(FeatDone(51));
}

// Three kills in one swing earn the cleave; three hits that kill nobody do not.
TEST_F(FeatsInGame, OneSwingThatKillsThreeEnemiesEarnsTheCleave) {
  objPlayer& player = *LocalPlayer();
  for (const bool deadly : {false, true}) {
    ResetFeats();
    Ref<objSwordCollision> swing = Create<objSwordCollision>(player.x, player.y);
    for (int i = 0; i < 3; ++i) {
      Ref<objSlime> slime = Create<objSlime>(player.x, player.y);
      slime->hp = deadly ? player.dmg : player.dmg + 1;
      swing->OnCollision(*slime.Get());
      if (slime.Get()) DestroyInstance(*slime.Get());
    }
    DestroyInstance(*swing.Get());
    Frames(2);
    EXPECT_EQ(FeatDone(17), deadly) << (deadly ? "three slain" : "three hit");
  }
}

// The banker's feat follows every coin the banks have made, and a millionth completes it.
TEST_F(FeatsInGame, TheBankersFeatFollowsTheCoinsOfTheBanks) {
  objPlayer& player = *LocalPlayer();
  objBank& bank = *Create<objBank>(player.x + 48, player.y).Get();
  TheGame().bankCoins = 499999;
  bank.craftingTimer = 600;
  bank.OnMachineTick();
  EXPECT_DOUBLE_EQ(Feats().progress[95], 50);
  TheGame().bankCoins = 999999;
  bank.craftingTimer = 600;
  bank.OnMachineTick();
  Frames(2);
  EXPECT_TRUE(FeatDone(95));
}

// The horde chosen at the blood altar comes round the player, 30 to 50 strong, and earns the blood
// pact; its skeletons stay up by day, as the graves' risen do.
TEST_F(FeatsInGame, TheHordeOfTheBloodAltarEarnsTheBloodPactAndKeepsItsSkeletonsUpByDay) {
  objPlayer& player = *LocalPlayer();
  player.hpMax = player.hp = 5;
  ApplyBoon(7, player.x, player.y);
  int horde = 0;
  int skeletons = 0;
  TheWorld().ForEach<parEnemy>([&](parEnemy& enemy) {
    horde += 1;
    EXPECT_LE(std::abs(enemy.x - player.x), 32);
    EXPECT_LE(std::abs(enemy.y - player.y), 32);
    if (const auto* skeleton = dynamic_cast<const SkeletonBody*>(&enemy)) {
      skeletons += 1;
      EXPECT_TRUE(skeleton->survivesDay);
    }
  });
  EXPECT_GE(horde, 30);
  EXPECT_LE(horde, 50);
  EXPECT_GT(skeletons, 0);
  EXPECT_EQ(player.hpMax, 4);
  Frames(2);
  EXPECT_TRUE(FeatDone(14));
}

// The completionist waits for every other feat, and the last of them brings it in the frames after.
TEST_F(FeatsInGame, TheLastOtherFeatCompletesTheCompletionist) {
  // The installation's best total is not this test's to keep: later games would unlock the extras by it.
  const double best = TheGameConfig().totalFeatsAchieved;
  for (int feat = 0; feat < kFeatCount; ++feat) Feats().unlocked[feat] = feat != 83 && feat != 82;
  Frames(3);
  EXPECT_FALSE(FeatDone(83));
  FeatSet(82, 100);
  Frames(4);
  EXPECT_TRUE(FeatDone(83));
  EXPECT_EQ(Feats().completedFeats, kFeatCount);
  TheGameConfig().totalFeatsAchieved = best;
}

// The waterproof feat measures the open water of the island. Landfill takes a cell out of it, and so
// does a solid standing in the water; once none is open the feat completes and the seeker's pointer has
// nothing left to follow.
TEST_F(FeatsInGame, WaterproofMeasuresTheOpenWaterLeft) {
  objPlayer& player = *LocalPlayer();
  FeatWaterproof();
  const double start = Feats().progress[48];
  EXPECT_GT(start, 0);
  EXPECT_LT(start, 100);
  ASSERT_TRUE(Feats().waterproofLocation);
  const Vec2 nearest = *Feats().waterproofLocation;
  Terrain& terrain = TheGameWorld().terrain;
  EXPECT_TRUE(terrain.WaterCollision(nearest.x, nearest.y));

  PlaceLandfill(player, nearest.x, nearest.y);
  const double filled = Feats().progress[48];
  EXPECT_NEAR(filled - start, 100.0 / (kRoomCells * kRoomCells), 1e-9);
  ASSERT_TRUE(Feats().waterproofLocation);
  const Vec2 next = *Feats().waterproofLocation;
  EXPECT_NE(next.x * 10000 + next.y, nearest.x * 10000 + nearest.y);
  const int column = static_cast<int>(next.x) / kCellSize, row = static_cast<int>(next.y) / kCellSize;
  WorldSolidGrid().Set(column, row, player.Id());
  FeatWaterproof();
  EXPECT_GT(Feats().progress[48], filled) << "a solid over the water covers it";
  WorldSolidGrid().Set(column, row, kFreeCell);

  for (int r = 0; r < kRoomCells; ++r) {
    for (int c = 0; c < kRoomCells; ++c)
      terrain.Floor(LayoutBiome(c / kLandCells, r / kLandCells)).Set(c, r, 43);
  }
  FeatWaterproof();
  EXPECT_DOUBLE_EQ(Feats().progress[48], 100);
  EXPECT_FALSE(Feats().waterproofLocation);
  Frames(2);
  EXPECT_TRUE(FeatDone(48));
  Feats().waterproofLocation = Vec2{8, 8};
  FeatWaterproof();
  EXPECT_FALSE(Feats().waterproofLocation) << "cleared on every call once done";
}

// Every blow takes one hit point from a giant beet, whatever the damage, and sets its kin panicking until
// it has healed; the beetmaster's feat waits for the last beet of the set, of either kind.
TEST_F(FeatsInGame, TheLastGiantBeetEarnsTheBeetmaster) {
  // The set the island may hold of its own is not this test's.
  TheWorld().ForEach<objGiantBeet>([](objGiantBeet& beet) { DestroyInstance(beet); });
  TheWorld().ForEach<objGiantBeetSmaller>([](objGiantBeetSmaller& beet) { DestroyInstance(beet); });
  objPlayer& player = *LocalPlayer();
  player.dmg = 50;
  objGiantBeet& giant = *Create<objGiantBeet>(player.x + 48, player.y).Get();
  objGiantBeetSmaller& small = *Create<objGiantBeetSmaller>(player.x + 96, player.y).Get();
  giant.OnHit();
  EXPECT_DOUBLE_EQ(giant.hp, 5);
  EXPECT_GT(small.panic, 0);
  EXPECT_DOUBLE_EQ(giant.panic, 1);
  // Ten seconds after the blow the beet starts to heal; whole again, the set calms down.
  Frames(580);
  EXPECT_DOUBLE_EQ(giant.hp, 5);
  Frames(240);
  EXPECT_DOUBLE_EQ(giant.hp, 6);
  EXPECT_DOUBLE_EQ(giant.panic, 0);
  EXPECT_DOUBLE_EQ(small.panic, 0);
  DestroyInstance(giant);
  Frames(2);
  EXPECT_FALSE(FeatDone(20)) << "a smaller beet still stands";
  DestroyInstance(small);
  Frames(2);
  EXPECT_TRUE(FeatDone(20));
}

}  // namespace
