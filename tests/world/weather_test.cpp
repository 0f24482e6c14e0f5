/*
 * Drives a weather control by hand, one step and end step at a time, and checks what it does to
 * its list of records, its particle emitters and the world. A band's timer counts down to a spell,
 * the spell becomes a record with its own timer and strength, and the record's end sets the band's
 * timer anew. The band's running field holds its record's index while the spell lasts. The fixture
 * parks the band timers far from zero, so a test sees just the weather it starts. Camera, players,
 * zone and options are global state that the tests set up first.
 */
#include <gtest/gtest.h>

#include "../objects/objects_fixture.h"
#include "app/game_host.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/room.h"
#include "objects/creatures/parEntity.h"
#include "ui/effects/objLightUpSfx.h"
#include "world/day_weather_state.h"
#include "world/time_control.h"
#include "world/weather_control.h"
#include "world/world_camera.h"
#include "world/world_control.h"

// The bands' clocks, the life of a weather record, its stream of particles, and lightning.

class tstWeatherPlayer : public parEntity {};
TILLWICK_KIND(tstWeatherPlayer, {.parent = "parEntity"});

namespace {

class Weather : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RoomData room;
    room.name = "rmGame";
    room.width = room.height = 1344;
    TheRooms().Add(room);
    EnterRoom("rmGame");
    GameOptions() = Options{};
    control = Create<WeatherControl>(0, 0);
    // No band starts a spell of its own unless a test asks.
    control->snowTimer = control->dustTimer = control->rainTimer = control->smokeTimer = 1e9;
  }
  // The zone and the options are global and would outlast the test, so a test that enters the void
  // or turns weather off must not leak into the next one.
  void TearDown() override {
    TheGame().zoneCurrent = "main";
    GameOptions() = Options{};
    ObjectsTest::TearDown();
  }
  // Steps the control alone. Other instances, such as a bolt or the clock, do not move on with it,
  // so their fields stay as they were set.
  void Frame() {
    control->OnStep();
    control->OnEndStep();
  }
  // Looks the emitter up by the index kept in the record, not by the record's place in the list,
  // so it still finds the right one after an earlier record is removed. A bad index throws from
  // at().
  const ParticleEmitter& EmitterOf(const WeatherRecord& record) {
    return *world()
                .Particles()
                .System(control->particleSystem)
                .emitters.at(static_cast<std::size_t>(record.emitter.index));
  }
  Ref<WeatherControl> control;
};

TEST_F(Weather, EachBandStartsItsSpellOverItsOwnPartOfTheMap) {
  struct Case {
    // Pointers to members let one loop body check each band through its own timer and running
    // field.
    double WeatherControl::*timer;
    int WeatherControl::*running;
    WeatherType type;
    double x1, y1, x2, y2;
    double low, high;
  };
  // The four rectangles cover the 1344 by 1344 room without overlap: snow across the top down to
  // 384, rain and dust side by side split at x 960, smoke from 960 down.
  const Case cases[] = {
      {&WeatherControl::snowTimer, &WeatherControl::snowInst, WeatherType::Snow, 0, 0, 1344, 384, -10, -5},
      {&WeatherControl::dustTimer, &WeatherControl::dustInst, WeatherType::Dust, 960, 384, 1344, 960, -6, -4},
      {&WeatherControl::rainTimer, &WeatherControl::rainInst, WeatherType::Rain, 0, 384, 960, 960, -5, -3},
      {&WeatherControl::smokeTimer, &WeatherControl::smokeInst, WeatherType::Smoke, 0, 960, 1344, 1344, -6,
       -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    control->StopAll();
    (*control).*c.timer = 2;
    Frame();
    EXPECT_EQ((*control).*c.timer, 1);
    EXPECT_TRUE(control->instances.empty());
    Frame();
    ASSERT_EQ(control->instances.size(), 1u) << "the clock reaches 0 and the spell begins in the same step";
    const WeatherRecord& record = control->instances[0];
    EXPECT_EQ((*control).*c.running, 0);
    EXPECT_EQ(record.type, c.type);
    EXPECT_EQ(record.x1, c.x1);
    EXPECT_EQ(record.y1, c.y1);
    EXPECT_EQ(record.x2, c.x2);
    EXPECT_EQ(record.y2, c.y2);
    EXPECT_GE(record.strength, c.low);
    EXPECT_LE(record.strength, c.high);
    // A new record already ages in the frame that creates it, so a length of 7200 reads 7199 here.
    EXPECT_GE(record.timer, 7200 - 1);
    EXPECT_LE(record.timer, 21600);
    if (c.type == WeatherType::Rain) {
      // Adding 1 gives back the length the spell began with; the first strike is due 600 to 1200
      // frames into it.
      EXPECT_LE(control->lightningTargetTime, record.timer + 1 - 600);
      EXPECT_GE(control->lightningTargetTime, record.timer + 1 - 1200);
    }
    Frame();
    EXPECT_EQ(control->instances.size(), 1u) << "a band runs one spell at a time";
    (*control).*c.running = kNoWeather;
    (*control).*c.timer = 1e9;
  }
}

TEST_F(Weather, ARecordFadesInStreamsThinnerWhileFaintAndEndsOnExactlyZero) {
  // The arguments are type, strength, lifetime, rectangle and fade step. With a step of 0.5 the
  // record needs two frames to fade in or out.
  const int first = control->Create(WeatherType::Snow, -10, 3, 0, 0, 100, 100, 0.5);
  const int second = control->Create(WeatherType::Clear, 4, 10.5, 0, 0, 100, 100);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // Ties the handmade record to the snow band, so that its end must clear the flag and set a new
  // snow timer.
  control->snowInst = first;
  EXPECT_EQ(EmitterOf(control->instances[0]).streamCount, 0) << "a new record shows nothing yet";
  Frame();
  EXPECT_EQ(control->instances[0].currentStrength, 0.5);
  // A negative count means one particle in that many steps on average, so strength is divided by
  // the fade: -10 / 0.5 = -20.
  EXPECT_EQ(EmitterOf(control->instances[0]).streamCount, -20) << "half faded, half as many flakes";
  EXPECT_EQ(EmitterOf(control->instances[1]).streamCount, 0) << "clear weather shows nothing";
  Frame();
  EXPECT_EQ(control->instances[0].timer, 1);
  EXPECT_EQ(control->instances[0].currentStrength, 0) << "it fades out in its last frame";
  EXPECT_EQ(EmitterOf(control->instances[0]).streamCount, 0);
  Frame();
  ASSERT_EQ(control->instances.size(), 1u);
  EXPECT_EQ(control->instances[0].type, WeatherType::Clear) << "the next record moves down";
  EXPECT_EQ(control->snowInst, kNoWeather);
  EXPECT_GE(control->snowTimer, 54000);
  EXPECT_LE(control->snowTimer, 108000);
  // The timer of 10.5 stands at 7.5 here and passes from 0.5 to -0.5, so a test for exactly zero
  // misses it.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(control->instances.size(), 1u) << "a fractional timer never reaches exactly 0";

  const int positive = control->Create(WeatherType::Rain, 4, 100, 0, 0, 10, 10, 0.25);
  Frame();
  // A positive strength is multiplied by the fade instead: 4 * 0.25 = 1.
  EXPECT_EQ(EmitterOf(control->instances[static_cast<std::size_t>(positive)]).streamCount, 1);
}

TEST_F(Weather, TheOptionStopsTheWeatherAndTheVoidOnlyItsShow) {
  control->rainTimer = 50;
  control->Create(WeatherType::Fog, -5, 100, 0, 0, 10, 10);
  GameOptions().weather = false;
  Frame();
  EXPECT_EQ(control->rainTimer, 50);
  EXPECT_EQ(control->instances[0].timer, 100);
  EXPECT_FALSE(world().Particles().System(control->particleSystem).automaticDraw);

  TheGame().zoneCurrent = "void";
  Frame();
  EXPECT_EQ(control->rainTimer, 49) << "the void's clocks run whatever the option";
  EXPECT_EQ(control->instances[0].timer, 100) << "but its records neither age nor show";

  GameOptions().weather = true;
  TheGame().zoneCurrent = "main";
  Frame();
  EXPECT_EQ(control->instances[0].timer, 99) << "the record goes on where it stood";
  EXPECT_TRUE(world().Particles().System(control->particleSystem).automaticDraw);
}

TEST_F(Weather, StoppingABandsRecordKeepsTheBandQuietAndBadIndexesAreIgnored) {
  control->dustTimer = 0;
  Frame();
  ASSERT_EQ(control->dustInst, 0);
  WeatherInstanceStop(5);
  WeatherInstanceStop(-1);
  EXPECT_EQ(control->instances.size(), 1u);
  // Removing the record by index leaves dustInst as it was, unlike a record that runs out.
  WeatherInstanceStop(0);
  EXPECT_TRUE(control->instances.empty());
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(control->instances.empty()) << "its flag still stands, so no new spell begins";
  EXPECT_EQ(WeatherInstanceCreate(static_cast<WeatherType>(9), 1, 1, 0, 0, 1, 1), -1);
  EXPECT_EQ(WeatherInstanceCreate(WeatherType::CoinRain, 1, 100, 0, 0, 1, 1), 0);
}

TEST_F(Weather, StrongRainStrikesAndTheBoltFlashesByItsNearness) {
  Ref<WorldControl> screen = WorldControlCreate();
  tstWeatherPlayer& player = Place<tstWeatherPlayer>(500, 500);
  Players().push_back(Ref<parEntity>(&player));
  TheCameraRect() = {400, 400, 600, 600};
  control->Create(WeatherType::Rain, -3, 1000, 450, 450, 550, 550, 0.5);
  // The timer goes from 1000 to 999 and then 998, so the target is met in the second frame, when
  // the fade has also reached 1.
  control->lightningTargetTime = 998;
  Frame();
  EXPECT_EQ(TheWorld().Count(KindOf<objLightning>()), 0) << "not while the rain is still faint";
  Frame();
  ASSERT_EQ(TheWorld().Count(KindOf<objLightning>()), 1);
  // The next target lies 450 to 900 frames further down the record's timer.
  EXPECT_LE(control->lightningTargetTime, 998 - 450);
  EXPECT_GE(control->lightningTargetTime, 998 - 900);
  const auto* bolt = static_cast<objLightning*>(TheWorld().Nth(KindOf<objLightning>(), 0));
  EXPECT_GE(bolt->x.Get(), 450);
  EXPECT_LE(bolt->y.Get(), 630) << "it strikes no lower than just below the view";
  EXPECT_GT(screen->overlayAlpha, 0.8);

  Ref<objLightning> near = Create<objLightning>(500, 500);
  EXPECT_EQ(screen->overlayAlpha, 1) << "a bolt at the player's feet flashes in full";
  // A new bolt sets the overlay outright, so a distant one replaces the full flash before it.
  Create<objLightning>(1500, 500);
  EXPECT_EQ(screen->overlayAlpha, 0) << "one 1000 pixels off ends the flash";
  EXPECT_EQ(LightningNearness(1200), -0.2);
  EXPECT_GE(near->boltLife, 20);
  EXPECT_LE(near->boltLife, 40);
}

// The weather's bolt is the game's lightning drawn thick: where it ends, above the view, it leaves the
// flash that lights up the dark, once however many frames it shows.
TEST_F(Weather, TheBoltIsDrawnAsLightningAndLightsUpWhereItEnds) {
  const auto assets = FindAssetsFolder();
  ASSERT_TRUE(!assets.empty() && LoadSpriteBank(assets.string()));
  StartNullRenderer(200, 200);
  TheCameraRect() = {400, 400, 600, 600};
  Ref<objLightning> bolt = Create<objLightning>(500, 500);
  bolt->xoff = 6;
  bolt->boltLife = 2;
  bolt->OnDraw();
  ASSERT_EQ(TheWorld().Count(KindOf<objLightUpSfx>()), 1);
  const Instance* flash = TheWorld().Nth(KindOf<objLightUpSfx>(), 0);
  // The end is the bolt's x plus xoff, 500 + 6, and 10 pixels above the view's top edge at 400.
  EXPECT_EQ(flash->x.Get(), 506);
  EXPECT_EQ(flash->y.Get(), 390);
  bolt->OnDraw();
  EXPECT_EQ(TheWorld().Count(KindOf<objLightUpSfx>()), 1) << "the flash already there covers the end";
  bolt->OnDraw();
  EXPECT_FALSE(bolt) << "its frames are spent";
  StopRenderer();
}

TEST_F(Weather, ABandSavedInItsSpellStartsANewOneAfterTheLoad) {
  control->rainTimer = 0;
  Frame();
  Ref<TimeControl> clock = Create<TimeControl>(0, 0);
  clock->lightState = static_cast<int>(LightState::Dusk);
  clock->timer = 123;
  const DayAndWeather saved = CurrentDayAndWeather({});
  // The rain timer stays at 0 while its spell runs, and that zero is what makes the band start
  // again after a load.
  EXPECT_EQ(saved.rainTimer, 0);
  EXPECT_EQ(saved.lightState, 2);
  EXPECT_EQ(saved.timer, 123);

  DestroyInstance(*control);
  DestroyInstance(*clock);
  EXPECT_EQ(CurrentDayAndWeather(saved).timer, 123) << "outside the island the stored values stand";
  clock = Create<TimeControl>(0, 0);
  control = Create<WeatherControl>(0, 0);
  control->snowTimer = control->dustTimer = control->smokeTimer = 1e9;
  // The rain timer is left at its default while the other bands are parked, so rain alone may
  // begin in the next frame.
  RestoreDayAndWeather({.timer = 50, .lightState = 3, .snowTimer = 1e9, .smokeTimer = 1e9, .dustTimer = 1e9});
  EXPECT_EQ(clock->lightState, 3);
  EXPECT_EQ(clock->timer, 50);
  Frame();
  EXPECT_EQ(control->rainInst, 0);
}

}  // namespace
