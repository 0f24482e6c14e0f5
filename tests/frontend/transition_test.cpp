#include "frontend/transition.h"

#include "engine/runtime/world.h"
#include "front_end_fixture.h"

namespace {

class Transitions : public FrontEndTest {};

TEST_F(Transitions, ARoomTargetIsEnteredOnTheNextFrame) {
  ASSERT_TRUE(EnterRoom("rmMainMenu"));
  TransitionToRoom("rmOther");
  EXPECT_TRUE(TransitionRunning());
  Frame();
  EXPECT_EQ(CurrentRoomName(), "rmOther");
  EXPECT_FALSE(TransitionRunning());
}

TEST_F(Transitions, WithoutATargetTheChangeStaysUnderWay) {
  ASSERT_TRUE(EnterRoom("rmMainMenu"));
  Create<objTransition>(0, 0);
  for (int frame = 0; frame < 30; ++frame) Frame();
  EXPECT_EQ(CurrentRoomName(), "rmMainMenu");
  EXPECT_TRUE(TransitionRunning());
}

TEST_F(Transitions, AZoneEntersTheGameRoomOrStartsItAgain) {
  ASSERT_TRUE(EnterRoom("rmMainMenu"));
  TransitionToZone("main");
  Frame();
  EXPECT_EQ(CurrentRoomName(), "rmGame");

  // A marker placed in the game room is gone after the restart.
  Ref<objTransition> marker = Create<objTransition>(0, 0);
  TransitionToZone("main");
  Frame();
  EXPECT_EQ(CurrentRoomName(), "rmGame");
  EXPECT_FALSE(marker) << "the room was started again";
  EXPECT_FALSE(TransitionRunning());
}

TEST_F(Transitions, TheLoadingRoomIsTheWayToADestination) {
  ASSERT_TRUE(EnterRoom("rmMainMenu"));
  TransitionThroughLoading("rmOther");
  Frame();
  EXPECT_EQ(CurrentRoomName(), "rmLoading");
  EXPECT_EQ(TheGameEntry().roomGotoTarget, "rmOther");
}

}  // namespace
