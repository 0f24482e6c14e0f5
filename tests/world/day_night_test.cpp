/*
 * Steps a TimeControl by hand through dawn, day, dusk and night and checks what each change sets
 * off: sky colour, music target, the night-start flag, spawn facts and the flags for a network
 * partner. Tests jump to the end of a phase by writing lightState and timer, then call OnStep to
 * cross it; dawn and dusk end at 3600, the night at 7200. The clock, WorldControl, TheGame and
 * TheMusicFader work on shared state, so tests clear the fader before they read its target. The
 * last test drives the fader alone, without a clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "../engine/runtime/fixture.h"
#include "assets/music.h"
#include "core/game_state.h"
#include "engine/runtime/room.h"
#include "frontend/game_mode.h"
#include "net/session/roles.h"
#include "resources/spawn_rules.h"
#include "world/land_grid.h"
#include "world/music_fader.h"
#include "world/time_control.h"
#include "world/world_control.h"

// The clock of the island room and the fader of its music.

namespace {

class DayNight : public RuntimeTest {
 protected:
  // The island room is entered before the clock is made, so the clock is created while rmGame is
  // the current room.
  void SetUp() override {
    RuntimeTest::SetUp();
    SetNetRole(NetRole::NotConnected);
    Enter("rmGame");
    clock = Create<TimeControl>(0, 0);
  }
  // The tests change the zone, the game mode and the net role, so these go back to plain values
  // before the base teardown; otherwise a void zone or a client role could carry over into the
  // next test.
  void TearDown() override {
    TheGame().zoneCurrent = "main";
    TheGame().gameMode = kModeClassic;
    SetNetRole(NetRole::NotConnected);
    RuntimeTest::TearDown();
  }
  // The room has to be registered under its name before EnterRoom can look it up.
  static void Enter(const std::string& name) {
    RoomData room;
    room.name = name;
    room.width = room.height = 64;
    TheRooms().Add(room);
    EnterRoom(name);
  }
  Ref<TimeControl> clock;
};

// Daybreak may pick one of several forest tracks, so the tests accept any of the four instead of
// naming one.
bool IsForestAir(SoundId track) {
  const SoundId forest[] = {musicForest, musicForest2, musicForest3, musicForest4};
  return std::ranges::find(forest, track) != std::end(forest);
}

TEST_F(DayNight, AGameBeginsByDayUnderTheMorningSkyToAForestAir) {
  TheMusicFader() = {};
  EXPECT_TRUE(IsDay());
  EXPECT_FALSE(IsNight());
  EXPECT_EQ(clock->currentSkyColor, clock->morningColor);
  clock->OnStep();
  EXPECT_TRUE(IsForestAir(TheMusicFader().trackTarget)) << "the island opens with the music of its hour";
  TheMusicFader() = {};
}

TEST_F(DayNight, NightRunsFromTheMiddleOfDuskToTheMiddleOfDawn) {
  struct Case {
    LightState phase;
    double timer;
    bool night;
  };
  // Both limits are half of 3600 and belong to the night: dusk turns to night at 1800, not at
  // 1799, and dawn is still night at 1800 but no longer at 1801.
  for (const Case& c : {Case{LightState::Dawn, 1800, true}, Case{LightState::Dawn, 1801, false},
                        Case{LightState::Dusk, 1799, false}, Case{LightState::Dusk, 1800, true},
                        Case{LightState::Night, 7000, true}, Case{LightState::Day, 0, false}}) {
    clock->lightState = static_cast<int>(c.phase);
    clock->timer = c.timer;
    EXPECT_EQ(IsNight(), c.night) << static_cast<int>(c.phase) << " " << c.timer;
    // Day is the phase alone, without a timer limit, so dusk at 1799 and dawn at 1801 are neither
    // day nor night.
    EXPECT_EQ(IsDay(), c.phase == LightState::Day);
  }
  // The last case left the clock in the Day phase, so IsDay turning false here comes from leaving
  // the island room.
  Enter("tstDungeon");
  EXPECT_FALSE(IsNight()) << "the clock is the island's alone";
  EXPECT_FALSE(IsDay());
}

TEST_F(DayNight, PhasesFollowEachOtherAndASleeperNeverOverrunsTheSky) {
  clock->lightState = static_cast<int>(LightState::Night);
  // One fast step adds 35, so 7199 becomes 7234. The phase does not change within that step,
  // although 7200 is passed; the next step finds the timer beyond the end, moves to Dawn and
  // restarts it at 0.
  clock->timer = 7199;
  clock->speedToDay = true;
  clock->OnStep();
  EXPECT_EQ(clock->timer, 7234) << "the fast clock runs past the phase's length";
  // The blend would be 7234 / 7200, which is more than 1, so it has to be capped or the colour
  // would overshoot.
  EXPECT_EQ(clock->currentSkyColor, clock->nightColor) << "and the sky stops at the night colour";
  clock->OnStep();
  EXPECT_EQ(clock->lightState, static_cast<int>(LightState::Dawn));
  EXPECT_EQ(clock->timer, 0);
  EXPECT_TRUE(clock->syncClientTimeChange);
  EXPECT_EQ(clock->currentSkyColor, clock->nightColor);
  clock->timer = 3600;
  clock->OnStep();
  EXPECT_EQ(clock->lightState, static_cast<int>(LightState::Day));
  EXPECT_FALSE(clock->speedToDay) << "a new day wakes the sleeper";
  // The step that changed the phase left the timer at 0. This one counts to 1 and drops the sync
  // flag, which therefore lasts for a single step.
  clock->OnStep();
  EXPECT_EQ(clock->timer, 1);
  EXPECT_FALSE(clock->syncClientTimeChange);
}

TEST_F(DayNight, NightfallPlaysTheNightMusicAndDaybreakAForestAir) {
  TheMusicFader() = {};
  Ref<WorldControl> control = WorldControlCreate();
  clock->lightState = static_cast<int>(LightState::Dusk);
  clock->timer = 3600;
  clock->OnStep();
  EXPECT_EQ(TheMusicFader().trackTarget, musicNight);
  EXPECT_TRUE(control->nightBegin);
  clock->lightState = static_cast<int>(LightState::Dawn);
  clock->timer = 3600;
  clock->OnStep();
  EXPECT_TRUE(IsForestAir(TheMusicFader().trackTarget));

  // A partner does not keep time; it replays the phase change the host sent.
  SetNetRole(NetRole::Client);
  // Cleared so that a true value below can only come from the replayed change.
  control->nightBegin = false;
  clock->lightState = static_cast<int>(LightState::Night);
  // 9000 lies beyond the 7200 at which a night ends, yet a client neither advances the timer nor
  // starts dawn. It only uses up the sync flag and applies the music, the night-start flag and the
  // sky.
  clock->timer = 9000;
  clock->syncClientTimeChange = true;
  clock->OnStep();
  EXPECT_TRUE(control->nightBegin);
  EXPECT_EQ(TheMusicFader().trackTarget, musicNight);
  EXPECT_EQ(clock->timer, 9000);
  EXPECT_FALSE(clock->syncClientTimeChange);
  EXPECT_EQ(clock->currentSkyColor, clock->nightColor);
  TheMusicFader() = {};
}

// The spawn rules see the hour: night creatures only at night, and the star's chance in the first draw
// after nightfall alone, whoever makes it.
TEST_F(DayNight, SpawnDrawsSeeTheNightAndUseUpNightfall) {
  Ref<WorldControl> control = WorldControlCreate();
  const LandGrid lands;
  EXPECT_FALSE(GatherSpawnFacts(lands).night);
  clock->lightState = static_cast<int>(LightState::Dusk);
  clock->timer = 3600;
  clock->OnStep();
  SpawnFacts facts = GatherSpawnFacts(lands);
  EXPECT_TRUE(facts.night);
  EXPECT_TRUE(facts.nightBegin);
  // The facts are a snapshot taken before the draw. The draw clears nightBegin on the WorldControl
  // itself, so the next gathering no longer reports nightfall.
  GetRandomSpawn(MainZoneSpawns(), facts);
  EXPECT_FALSE(control->nightBegin);
  EXPECT_FALSE(GatherSpawnFacts(lands).nightBegin);
}

TEST_F(DayNight, ATraderMayComeAtNightfallOnlyToALargeIslandOrASingleOne) {
  // Forces 40 nightfalls in a row and counts the steps that end with syncClientResourceSpawn set,
  // each adding 1.
  auto nightfalls = [&] {
    int traders = 0;
    for (int night = 0; night < 40; ++night) {
      clock->lightState = static_cast<int>(LightState::Dusk);
      clock->timer = 3600;
      clock->OnStep();
      traders += clock->syncClientResourceSpawn;
    }
    return traders;
  };
  EXPECT_EQ(nightfalls(), 0) << "a classic game with few lands";
  TheGame().gameMode = kModeSingleIsland;
  const int traders = nightfalls();
  // Half of 40 is 20; the limits 5 and 35 leave wide room for chance while still ruling out a
  // trader on no night or on every night.
  EXPECT_GT(traders, 5) << "about half the nights";
  EXPECT_LT(traders, 35);
}

TEST_F(DayNight, TheVoidHoldsTheNightWithoutItsArrivals) {
  TheMusicFader() = {};
  Ref<WorldControl> control = WorldControlCreate();
  TheGame().zoneCurrent = "void";
  // The clock starts by day, so this single step has to force the night and the void's own sky
  // colour.
  clock->OnStep();
  EXPECT_EQ(clock->lightState, static_cast<int>(LightState::Night));
  EXPECT_EQ(clock->currentSkyColor, clock->voidColor);
  EXPECT_TRUE(IsNight());
  EXPECT_EQ(TheMusicFader().trackTarget, musicNight) << "the void opens to the night's music";
  // Emptied so that the check below can tell whether the dawn that is put back asks for any music.
  TheMusicFader() = {};
  clock->timer = 7200;
  clock->OnStep();
  EXPECT_EQ(clock->lightState, static_cast<int>(LightState::Night)) << "dawn comes and is put back at once";
  EXPECT_EQ(clock->timer, 0);
  EXPECT_FALSE(control->nightBegin) << "the void's night brings no night-start effects";
  EXPECT_FALSE(TheMusicFader().trackTarget);

  TheGame().zoneCurrent = "main";
  control->cutscene = true;
  // The zone is the island again, so only the cutscene can keep the timer at 0 in this step.
  clock->OnStep();
  EXPECT_EQ(clock->timer, 0) << "a cutscene stops the clock";
  control->cutscene = false;
  clock->OnStep();
  EXPECT_EQ(clock->timer, 1) << "out of the void the night runs on where it stands";
  // Night blends from the dusk colour to the night colour over its 7200 steps. After one step the
  // share is 1 / 7200, and the void's colour is gone.
  EXPECT_EQ(clock->currentSkyColor, MergeColor(clock->duskColor, clock->nightColor, 1 / 7200.0));
}

TEST(MusicFader, ASecondTrackAskedForDuringTheFirstFadeInStillPlays) {
  TheMusicFader() = {};
  const SoundId first{1};
  const SoundId second{2};
  MusicFaderStep(0.25);
  PlayMusic(first);
  EXPECT_EQ(TheMusicFader().state, MusicState::FadingIn);
  // Thirty frames leave the first fade unfinished, as a full one takes about 60. The second
  // request therefore turns the fader round at partial gain, and the way down is about as long as
  // the way up was.
  for (int frame = 0; frame < 30; ++frame) MusicFaderStep(0.25);
  PlayMusic(second);
  EXPECT_EQ(TheMusicFader().state, MusicState::FadingOut);
  // Down from the gain reached, give or take a frame of rounding.
  for (int frame = 0; frame < 31; ++frame) MusicFaderStep(0.25);
  EXPECT_EQ(TheMusicFader().state, MusicState::FadingIn) << "not silence";
  EXPECT_EQ(TheMusicFader().trackTarget, second);
  for (int frame = 0; frame < 61; ++frame) MusicFaderStep(0.25);
  EXPECT_EQ(TheMusicFader().state, MusicState::Playing);
  EXPECT_EQ(TheMusicFader().gainMod, 1);
  // Asking again for the current track must not start a fade out, or repeated requests would keep
  // interrupting the music.
  PlayMusic(second);
  EXPECT_EQ(TheMusicFader().state, MusicState::Playing) << "the track that plays is left alone";
  TheMusicFader() = {};
}

}  // namespace
