#include <gtest/gtest.h>

#include "../save/load/game_run.h"
#include "core/game_state.h"
#include "player/feats.h"
#include "save/load/game_load.h"
#include "save/load/game_save.h"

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

}  // namespace
