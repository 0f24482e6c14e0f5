/*
 * Runs room changes on a live world and reads the outcome from shared state: the current room
 * name, whether a transition is running, and the music fader's target. A change is requested first
 * and takes effect in the frame that follows, so the tests call Frame() before they look. The
 * music tests repeat a request many times and compare the set of tracks chosen, since a single try
 * shows just one of them.
 */
#include "frontend/transition.h"

#include <set>

#include "assets/music.h"
#include "engine/runtime/world.h"
#include "front_end_fixture.h"
#include "world/music_fader.h"
#include "world/world_control.h"

namespace {

class Transitions : public FrontEndTest {
 protected:
  void TearDown() override {
    TheMusicFader() = {};
    FrontEndTest::TearDown();
  }
  // The tracks that `ask` chooses over many tries, each from silence.
  template <class Ask>
  std::set<int> TracksChosen(Ask ask) {
    std::set<int> chosen;
    for (int attempt = 0; attempt < 300; ++attempt) {
      // A target left by the previous try would otherwise be counted as this one's choice.
      TheMusicFader() = {};
      ask();
      chosen.insert(TheMusicFader().trackTarget.index);
    }
    return chosen;
  }
  // The tracks that a transition from another room into `room` asks for.
  std::set<int> TracksOfTransitionsTo(const char* room) {
    return TracksChosen([&] {
      // Starting from a different room makes each try a real change of room, even when the last
      // try ended in the room under test.
      EnterRoom("rmOther");
      TransitionToRoom(room);
      Frame();
    });
  }
  static std::set<int> Indices(std::initializer_list<SoundId> tracks) {
    std::set<int> indices;
    for (const SoundId track : tracks) indices.insert(track.index);
    return indices;
  }
};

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
  // Created directly, this transition is given no target, so it neither moves on nor ends in 30
  // frames.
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
  // The room name is the same before and after, so only the lost marker tells a restart from
  // staying put.
  EXPECT_FALSE(marker) << "the room was started again";
  EXPECT_FALSE(TransitionRunning());
}

TEST_F(Transitions, TheLoadingRoomIsTheWayToADestination) {
  ASSERT_TRUE(EnterRoom("rmMainMenu"));
  TransitionThroughLoading("rmOther");
  Frame();
  EXPECT_EQ(CurrentRoomName(), "rmLoading");
  // The destination is not entered yet; it waits here while the loading room is current.
  EXPECT_EQ(TheGameEntry().roomGotoTarget, "rmOther");
}

TEST_F(Transitions, TheTitleChoosesAmongSixForestTunesAndTheIslandDayAmongFour) {
  const std::set<int> six =
      Indices({musicForest, musicForest2, musicForest3, musicForest4, musicForest5, musicForest6});
  const std::set<int> four = Indices({musicForest, musicForest2, musicForest3, musicForest4});
  ASSERT_TRUE(EnterRoom("rmOther"));
  for (const char* room : {"rmMainMenu", "rmInputSelect"})
    EXPECT_EQ(TracksOfTransitionsTo(room), six) << room;
  EXPECT_EQ(TracksOfTransitionsTo("rmGame"), four) << "the island by day keeps to the first four";

  // The world controller's own call, a second after the title shows.
  ASSERT_TRUE(EnterRoom("rmMainMenu"));
  Ref<WorldControl> control = Create<WorldControl>(0, 0);
  EXPECT_EQ(TracksChosen([&] { control->OnAlarm(3); }), six);
}

}  // namespace
