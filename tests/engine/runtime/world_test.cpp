#include "engine/runtime/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/base/format.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/fixture.h"
#include "engine/runtime/random.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes down every event it gets, as "label event".
class tstRecorder : public Instance {
 public:
  std::string label;

  void Note(std::string_view event) { Journal().push_back(label + " " + std::string(event)); }
  void OnCreate() override { Note("create"); }
  void OnDestroy() override { Note("destroy"); }
  void OnCleanUp() override { Note("clean-up"); }
  void OnAsync(const AsyncEvent&) override { Note("async"); }
  void OnBeginStep() override { Note("begin"); }
  void OnAlarm(int index) override { Note("alarm" + std::to_string(index)); }
  void OnGesture(const Gesture&) override { Note("input"); }
  void OnStep() override { Note("step"); }
  void OnEndStep() override { Note("end"); }
  void OnDrawBegin() override { Note("draw-begin"); }
  void OnDraw() override { Note("draw"); }
  void OnDrawEnd() override { Note("draw-end"); }
  void OnPostDraw() override { Note("post-draw"); }
  void OnGuiBegin() override { Note("gui-begin"); }
  void OnGui() override { Note("gui"); }
  void OnGuiEnd() override { Note("gui-end"); }
};
TILLWICK_KIND(tstRecorder, {});

// Asks for its begin step before everyone else's.
class tstController : public Instance {
 public:
  void OnBeginStep() override { Journal().push_back("controller begin"); }
};
TILLWICK_KIND(tstController, {.beginStepFirst = true});

// Handles no event at all.
class tstIdle : public Instance {};
TILLWICK_KIND(tstIdle, {});

tstRecorder& Recorder(std::string label, double depth) {
  Journal().clear();
  Ref<tstRecorder> made = Create<tstRecorder>(0, 0, depth);
  made->label = std::move(label);
  return *made;
}

TEST_F(RuntimeTest, OneFrameRunsItsPhasesInOrderAndDrawsByFallingDepth) {
  tstRecorder& front = Recorder("A", 0);
  tstRecorder& back = Recorder("B", 10);
  Create<tstController>(0, 0);
  // Set in the other order: alarms still run in creation order.
  back.SetAlarm(3, 1);
  front.SetAlarm(0, 1);
  world().PostAsync({.kind = AsyncKind::Http});
  world().SetInputSource([](World& w) { w.DeliverInput({}); });
  Journal().clear();
  world().RunFrame();
  EXPECT_THAT(Journal(), ElementsAre("A async", "B async", "controller begin", "A begin", "B begin",
                                     "A alarm0", "B alarm3", "A input", "B input", "A step", "B step",
                                     "A end", "B end", "B draw-begin", "A draw-begin", "B draw", "A draw",
                                     "B draw-end", "A draw-end", "B post-draw", "A post-draw", "B gui-begin",
                                     "A gui-begin", "B gui", "A gui", "B gui-end", "A gui-end"));
  // Async results are delivered once; the alarms went idle.
  Journal().clear();
  world().SetInputSource({});
  world().RunFrame();
  EXPECT_EQ(Journal().front(), "controller begin");
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A async"), 0);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A alarm0"), 0);
}

// Its step destroys the instance after it, makes a new one and destroys itself, then goes on.
class tstMeddler : public Instance {
 public:
  Ref<Instance> victim;

  void OnStep() override {
    Journal().push_back("meddler step");
    if (victim) DestroyInstance(*victim);
    Create<tstRecorder>(0, 0)->label = "newcomer";
    DestroyInstance(*this);
    // The memory stays until the frame ends, so the event may go on.
    Journal().push_back(Exists() ? "meddler still here" : "meddler step goes on");
  }
};
TILLWICK_KIND(tstMeddler, {});

TEST_F(RuntimeTest, WalksSurviveCreationAndDestructionInTheirMidst) {
  Ref<tstMeddler> meddler = Create<tstMeddler>(0, 0);
  tstRecorder& doomed = Recorder("doomed", 0);
  tstRecorder& survivor = Recorder("survivor", 0);
  meddler->victim = doomed;
  Journal().clear();
  world().RunFrame();
  std::vector<std::string> steps;
  for (const std::string& line : Journal()) {
    for (std::string_view end : {" step", " destroy", " clean-up", " create", " goes on"}) {
      if (line.ends_with(end)) steps.push_back(line);
    }
  }
  // The newcomer was made during the walk and waits for the next one; the doomed one went before its
  // turn.
  EXPECT_THAT(steps, ElementsAre("meddler step", "doomed destroy", "doomed clean-up", " create",
                                 "meddler step goes on", "survivor step"));
  EXPECT_FALSE(meddler);
  EXPECT_EQ(world().Count(KindOf<tstRecorder>()), 2);
  EXPECT_EQ(world().Nth(KindOf<tstRecorder>(), 0), &survivor);
  EXPECT_EQ(world().InstanceCount(), 2);
}

// Many instances of which a few, scattered, go in one frame: every walk and phase afterwards holds
// exactly the survivors, in creation order.
TEST_F(RuntimeTest, AFewDestroyedAmongManyLeaveEveryListInOrder) {
  std::vector<tstRecorder*> made;
  for (int i = 0; i < 12; ++i) {
    made.push_back(&Recorder(std::to_string(i), 0));
    if (i != 2) made.back()->SetAlarm(0, 5);
  }
  Create<tstIdle>(0, 0);
  // One joins the alarms' list behind later ones, and a late one goes in the same frame it came.
  made[2]->SetAlarm(0, 5);
  made[3]->SetAlarm(1, 5);
  for (int doomed : {0, 5, 6, 11}) DestroyInstance(*made[doomed]);
  DestroyInstance(Recorder("late", 0));
  world().RunFrame();
  // And one more once the lists are back in order.
  DestroyInstance(*made[8]);
  world().RunFrame();
  std::vector<std::string> left;
  world().ForEach<tstRecorder>([&](tstRecorder& recorder) { left.push_back(recorder.label); });
  EXPECT_THAT(left, ElementsAre("1", "2", "3", "4", "7", "9", "10"));
  EXPECT_EQ(world().InstanceCount(), 8);
  Journal().clear();
  for (int frame = 0; frame < 3; ++frame) world().RunFrame();
  std::vector<std::string> alarms;
  for (const std::string& line : Journal()) {
    if (line.ends_with("alarm0") || line.ends_with("alarm1")) alarms.push_back(line);
  }
  EXPECT_THAT(alarms, ElementsAre("1 alarm0", "2 alarm0", "3 alarm0", "3 alarm1", "4 alarm0", "7 alarm0",
                                  "9 alarm0", "10 alarm0"));
}

// Wakes one instance and puts another to sleep in its step.
class tstWaker : public Instance {
 public:
  Ref<Instance> wake, sleep;
  void OnStep() override {
    Journal().push_back("waker step");
    if (wake) TheWorld().Activate(*wake);
    if (sleep) TheWorld().Deactivate(*sleep);
  }
};
TILLWICK_KIND(tstWaker, {});

// With most of the world asleep, a phase still goes as a walk of every instance would: one woken by an
// earlier one gets its turn in the same phase, one put to sleep before its turn does not.
TEST_F(RuntimeTest, APhaseAmongManySleepersVisitsWhatWakesAheadOfIt) {
  std::vector<tstRecorder*> sleepers;
  for (int i = 0; i < 40; ++i) {
    sleepers.push_back(&Recorder("sleeper" + std::to_string(i), 0));
    world().Deactivate(*sleepers.back());
  }
  Recorder("early", 0);
  Ref<tstWaker> waker = Create<tstWaker>(0, 0);
  tstRecorder& later = Recorder("later", 0);
  world().Activate(*sleepers[3]);
  waker->wake = *sleepers[30];
  waker->sleep = later;
  Journal().clear();
  world().RunFrame();
  std::vector<std::string> steps;
  for (const std::string& line : Journal()) {
    if (line.ends_with(" step")) steps.push_back(line);
  }
  // The woken sleeper was made before the waker, so its turn had passed; the one put to sleep is
  // skipped.
  EXPECT_THAT(steps, ElementsAre("sleeper3 step", "early step", "waker step"));
  // Then the other way round: the waker wakes one made after it.
  tstRecorder& last = Recorder("last", 0);
  world().Deactivate(last);
  waker->wake = last;
  waker->sleep = Ref<Instance>();
  Journal().clear();
  world().RunFrame();
  steps.clear();
  for (const std::string& line : Journal()) {
    if (line.ends_with(" step")) steps.push_back(line);
  }
  EXPECT_THAT(steps, ElementsAre("sleeper3 step", "sleeper30 step", "early step", "waker step", "last step"));
}

class tstSelfCounter : public Instance {
 public:
  void OnDestroy() override {
    Journal().push_back("count " + std::to_string(TheWorld().Count(KindOf<tstSelfCounter>())));
    Journal().push_back(Ref<tstSelfCounter>(this) ? "reachable" : "absent");
    // Destroying again from inside changes nothing.
    DestroyInstance(*this);
  }
};
TILLWICK_KIND(tstSelfCounter, {});

TEST_F(RuntimeTest, RefsReadAbsentOnceGoneAndIdsAreNeverReused) {
  Ref<tstSelfCounter> first = Create<tstSelfCounter>(5, 5);
  const int firstId = first.Id();
  EXPECT_GE(firstId, kFirstInstanceId);
  Journal().clear();
  DestroyInstance(*first);
  // It counted, and was reachable, during its own destroy event.
  EXPECT_THAT(Journal(), ElementsAre("count 1", "reachable"));
  EXPECT_FALSE(first);
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_THROW(first->x = 3, MissingInstance);
  world().CollectGarbage();
  Ref<tstSelfCounter> second = Create<tstSelfCounter>(5, 5);
  EXPECT_GT(second.Id(), firstId);
  EXPECT_FALSE(first);

  // A room that places a new instance under an old fixed id does not bring old refs back.
  Instance* placed = world().Create(KindOf<tstIdle>(), 0, 0, 0, 123456);
  Ref<Instance> old(placed);
  world().Destroy(*placed, false);
  world().CollectGarbage();
  Instance* again = world().Create(KindOf<tstIdle>(), 0, 0, 0, 123456);
  EXPECT_EQ(again->Id(), 123456);
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<Instance>::FromId(123456));
  // Checked casts.
  EXPECT_FALSE(Ref<Instance>(again).As<tstSelfCounter>());
  EXPECT_TRUE(Ref<Instance>(second).As<tstSelfCounter>());
}

class tstAlarmed : public Instance {
 public:
  void OnAlarm(int index) override {
    Journal().push_back("alarm" + std::to_string(index) + " at " + std::to_string(TheWorld().Frame()));
    if (index == 1) SetAlarm(1, 2);
  }
};
TILLWICK_KIND(tstAlarmed, {});

TEST_F(RuntimeTest, AlarmsCountDownTruncatedWithOrWithoutAHandler) {
  Journal().clear();
  Ref<tstAlarmed> alarmed = Create<tstAlarmed>(0, 0);
  Ref<tstIdle> idle = Create<tstIdle>(0, 0);
  alarmed->SetAlarm(0, 2.9);
  alarmed->SetAlarm(1, 1);
  alarmed->SetAlarm(2, -5);
  idle->SetAlarm(11, 3);
  EXPECT_EQ(alarmed->Alarm(0), 2);
  EXPECT_EQ(alarmed->Alarm(12), -1);
  for (int frame = 0; frame < 5; ++frame) world().RunFrame();
  // Alarm 1 re-arms itself every second frame; alarm 2 never runs.
  EXPECT_THAT(Journal(), ElementsAre("alarm1 at 1", "alarm0 at 2", "alarm1 at 3", "alarm1 at 5"));
  EXPECT_EQ(idle->Alarm(11), 0);
  EXPECT_EQ(alarmed->Alarm(2), -5);
}

class tstAnimated : public Instance {
 public:
  int ends = 0;
  void OnAnimationEnd() override { ++ends; }
};
TILLWICK_KIND(tstAnimated, {});

TEST_F(RuntimeTest, FrameIndexesRunBothWaysAndRaiseAnimationEnd) {
  const SpriteId sprite = SquareSprite("sprFourFrames", 8, 4);
  struct Case {
    double start;
    double speed;
    int frames;
    double index;
    int ends;
  };
  for (const Case& test : {Case{0, 1.5, 2, 3, 0}, Case{0, 1.5, 3, 0.5, 1}, Case{0.5, -1, 1, 3.5, 1},
                           Case{1, -0.25, 4, 0, 0}, Case{0, 9, 1, 1, 1}}) {
    Ref<tstAnimated> animated = Create<tstAnimated>(0, 0);
    animated->SetSprite(sprite);
    animated->imageIndex = test.start;
    animated->imageSpeed = test.speed;
    for (int frame = 0; frame < test.frames; ++frame) world().RunFrame();
    EXPECT_DOUBLE_EQ(animated->imageIndex, test.index) << test.start << " " << test.speed;
    EXPECT_EQ(animated->ends, test.ends) << test.start << " " << test.speed;
    DestroyInstance(*animated);
  }
}

// Watches what the runtime draws.
class RecordingPainter : public Painter {
 public:
  std::vector<std::string> drawn;
  void BeginWorld(double x, double y, double width, double height, double) override {
    drawn.push_back(Format("view {} {} {} {}", x, y, width, height));
  }
  void BeginGui() override { drawn.push_back("gui"); }
  void FinishFrame() override { drawn.push_back("done"); }
  void DrawSprite(SpriteId, double, double x, double, double, double, double, Color, double) override {
    drawn.push_back(Format("sprite {}", x));
  }
  void DrawTiles(std::span<const Tilemap* const> maps) override {
    for (const Tilemap* map : maps)
      drawn.push_back(Format("tiles {}", map->cells.empty() ? 0 : map->cells[0]));
  }
  void DrawBackground(SpriteId, Color, bool, double, double, std::span<const Tilemap* const> above) override {
    std::string maps;
    for (const Tilemap* map : above) maps += Format(" {}", map->Get(0, 0));
    drawn.push_back("background" + maps);
  }
  void DrawParticles(const ParticleStore&, ParticleSystemId) override { drawn.push_back("particles"); }
};

TEST_F(RuntimeTest, DepthTiesDrawInCreationOrderWithLayersAmongThem) {
  RecordingPainter painter;
  world().SetPainter(&painter);
  world().GetCamera() = {.x = 4, .y = 2, .width = 320.5, .height = 180};
  const SpriteId sprite = SquareSprite("sprDot", 1);
  for (double x : {1, 2, 3}) Create<tstIdle>(x, 0, 5)->SetSprite(sprite);
  Create<tstIdle>(4, 0, 100)->SetSprite(sprite);
  Create<tstIdle>(5, 0, -100)->SetSprite(sprite);
  // An invisible one and one without a sprite draw nothing.
  Create<tstIdle>(6, 0, 5)->visible = false;
  Create<tstIdle>(7, 0, 5);
  Layer& floor = world().GetLayers().Create("Floor", 5, world().TakeOrder());
  world().GetLayers().AddTilemap(floor.id, {}, 1, 1)->Set(0, 0, 7);
  world().GetLayers().AddTilemap(floor.id, {}, 1, 1)->Set(0, 0, 8);
  Create<tstIdle>(9, 0, 5)->SetSprite(sprite);
  world().RunFrame();
  // Of two tile maps on a layer the first made lies on top, so it is drawn last.
  EXPECT_THAT(painter.drawn, ElementsAre("view 4 2 320.5 180", "sprite 4", "sprite 1", "sprite 2", "sprite 3",
                                         "tiles 8", "tiles 7", "sprite 9", "sprite 5", "gui", "done"));
}

TEST_F(RuntimeTest, ATiledBackgroundIsToldOfTheTileMapsDrawnOverItOnly) {
  RecordingPainter painter;
  world().SetPainter(&painter);
  world().GetCamera() = {.x = 0, .y = 0, .width = 320, .height = 180};
  Layers& layers = world().GetLayers();
  const auto layer = [&](double depth, std::uint16_t tile) {
    Layer& made = layers.Create("L" + std::to_string(tile), depth, world().TakeOrder());
    layers.AddTilemap(made.id, {}, 1, 1)->Set(0, 0, tile);
    return &made;
  };
  layer(20, 1);
  Layer* sea = layer(10, 2);
  sea->background = Background{.tiled = true};
  layer(5, 3);
  layer(-5, 4)->visible = false;
  world().RunFrame();
  // Its own map and the one after it cover it; the map under it is drawn before it and the hidden
  // layer not at all.
  EXPECT_THAT(painter.drawn, ElementsAre("view 0 0 320 180", "tiles 1", "background 2 3", "tiles 2",
                                         "tiles 3", "gui", "done"));
}

class tstFaulty : public Instance {
 public:
  void OnStep() override { throw std::runtime_error("the rope snapped"); }
};
TILLWICK_KIND(tstFaulty, {});

TEST_F(RuntimeTest, AnExceptionLeavingAnEventIsCaughtWithKindAndEvent) {
  Create<tstFaulty>(0, 0);
  tstRecorder& after = Recorder("after", 0);
  (void)after;
  Journal().clear();
  world().RunFrame();
  ASSERT_EQ(world().Errors().Count(), 1);
  EXPECT_THAT(world().Errors().Texts()[0], HasSubstr("tstFaulty"));
  EXPECT_THAT(world().Errors().Texts()[0], HasSubstr("step"));
  EXPECT_THAT(world().Errors().Texts()[0], HasSubstr("the rope snapped"));
  // The frame went on for everyone else.
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "after step"), Journal().end());
  // Using an absent instance through a Ref is such an error too.
  Ref<tstIdle> gone = Create<tstIdle>(0, 0);
  DestroyInstance(*gone);
  world().Guard(*Create<tstIdle>(0, 0), Event::Step, [&] { gone->x = 1; });
  EXPECT_EQ(world().Errors().Count(), 2);
}

TEST_F(RuntimeTest, DeactivatedInstancesGetNoEventsButKeepTheirFields) {
  tstRecorder& sleeper = Recorder("sleeper", 0);
  sleeper.SetAlarm(0, 1);
  world().Deactivate(sleeper);
  Journal().clear();
  world().RunFrame();
  EXPECT_TRUE(Journal().empty());
  Ref<tstRecorder> ref(sleeper);
  EXPECT_EQ(ref->label, "sleeper");
  EXPECT_EQ(world().Count(KindOf<tstRecorder>()), 0);
  // Its alarm waited.
  world().Activate(sleeper);
  world().RunFrame();
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "sleeper alarm0"), Journal().end());
}

TEST_F(RuntimeTest, BuiltInMotionKeepsSpeedAndVelocityInStep) {
  Ref<tstIdle> mover = Create<tstIdle>(0, 0);
  mover->SetMotion(90, 2);
  EXPECT_NEAR(mover->Hspeed(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(mover->Vspeed(), -2);
  mover->SetHspeed(2);
  EXPECT_DOUBLE_EQ(mover->Direction(), 45);
  EXPECT_NEAR(mover->Speed(), std::sqrt(8), 1e-12);
  mover->SetSpeed(0);
  EXPECT_DOUBLE_EQ(mover->Direction(), 45);

  mover->SetMotion(0, 3);
  mover->SetFriction(1);
  world().RunFrame();
  EXPECT_DOUBLE_EQ(mover->x, 2);
  EXPECT_DOUBLE_EQ(mover->xprevious, 0);
  world().RunFrame();
  world().RunFrame();
  world().RunFrame();
  // Friction stops it; it does not turn it round.
  EXPECT_DOUBLE_EQ(mover->x, 3);
  EXPECT_DOUBLE_EQ(mover->Speed(), 0);

  mover->SetFriction(0);
  mover->SetGravity(0.5);
  world().RunFrame();
  world().RunFrame();
  EXPECT_DOUBLE_EQ(mover->Vspeed(), 1);
  EXPECT_DOUBLE_EQ(mover->y, 1.5);
}

class tstWalker : public Instance {
 public:
  int ends = 0;
  void OnPathEnd() override { ++ends; }
};
TILLWICK_KIND(tstWalker, {});

TEST_F(RuntimeTest, PathsAreFollowedAfterTheStepAndEndWithAnEvent) {
  Ref<tstWalker> walker = Create<tstWalker>(10, 10);
  walker->StartPath(Path({{0, 0}, {4, 0}}), 2, PathEndAction::Stop, false);
  world().RunFrame();
  EXPECT_DOUBLE_EQ(walker->x, 12);
  EXPECT_TRUE(walker->OnPath());
  world().RunFrame();
  EXPECT_DOUBLE_EQ(walker->x, 14);
  EXPECT_EQ(walker->ends, 1);
  EXPECT_FALSE(walker->OnPath());
  world().RunFrame();
  EXPECT_DOUBLE_EQ(walker->x, 14);
}

TEST(Random, OneSeedGivesOneResult) {
  auto draw = [](std::uint64_t seed) {
    RandomSource source(seed);
    std::vector<double> values;
    for (int i = 0; i < 5; ++i) values.push_back(source.Real(10));
    values.push_back(static_cast<double>(source.Int(6)));
    values.push_back(static_cast<double>(source.IntRange(-3, 3)));
    std::vector<int> deck = {1, 2, 3, 4, 5, 6};
    source.Shuffle(deck);
    for (int card : deck) values.push_back(card);
    return values;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
  RandomSource source(7);
  for (int i = 0; i < 1000; ++i) {
    const double real = source.Range(2, -2);
    ASSERT_TRUE(real >= -2 && real < 2);
    const std::int64_t whole = source.Int(-3);
    ASSERT_TRUE(whole >= -3 && whole <= 0);
  }
  const int values[] = {4, 8, 15};
  const int picked = source.Choose(std::span<const int>(values));
  EXPECT_TRUE(picked == 4 || picked == 8 || picked == 15);
}

TEST_F(RuntimeTest, TheClockCountsFramesAndDerivesMillisecondsFromThem) {
  Clock().SetMode(ClockMode::Frames);
  Clock().Reset();
  for (int frame = 0; frame < 6; ++frame) world().RunFrame();
  EXPECT_EQ(Clock().Frames(), 6u);
  EXPECT_DOUBLE_EQ(Clock().Milliseconds(), 100);
}

}  // namespace

namespace {

class tstDrifter : public Instance {
 public:
  int turns = 0;
  TILLWICK_FIELDS(tstDrifter, Instance, turns)
  void OnStep() override {
    if (IRandom(3) == 0) {
      SetMotion(RandomRange(0, 360), RandomRange(0.5, 2));
      ++turns;
    }
  }
};
TILLWICK_KIND(tstDrifter, {});

std::vector<double> Drift(std::uint64_t seed) {
  ResetWorld();
  SetRandomSeed(seed);
  for (int i = 0; i < 20; ++i) Create<tstDrifter>(i * 10.0, 0);
  for (int frame = 0; frame < 60; ++frame) TheWorld().RunFrame();
  std::vector<double> places;
  TheWorld().ForEach(kAnyKind, [&](Instance& instance) {
    places.push_back(instance.x);
    places.push_back(instance.y);
  });
  return places;
}

TEST_F(RuntimeTest, OneSeedGivesOneWorld) {
  const std::vector<double> first = Drift(99);
  EXPECT_EQ(first.size(), 40u);
  EXPECT_EQ(first, Drift(99));
  EXPECT_NE(first, Drift(100));
}

TEST_F(RuntimeTest, CopiesTakeListedFieldsBuiltInsAlarmsAndModVariables) {
  Ref<tstDrifter> original = Create<tstDrifter>(3, 4, 7);
  original->turns = 5;
  original->SetMotion(90, 2);
  original->SetAlarm(2, 30);
  original->xscale = -1;
  original->SetExtraText("owner", "modA");
  auto* copy = dynamic_cast<tstDrifter*>(world().Copy(*original, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->Id(), original->Id());
  EXPECT_EQ(copy->turns, 5);
  EXPECT_DOUBLE_EQ(copy->Vspeed(), -2);
  EXPECT_DOUBLE_EQ(copy->y, 4);
  EXPECT_DOUBLE_EQ(copy->depth, 7);
  EXPECT_DOUBLE_EQ(copy->xscale, -1);
  EXPECT_EQ(copy->Alarm(2), 30);
  EXPECT_EQ(copy->FindExtra("owner")->text, "modA");
  // Copies come after their originals in creation order.
  EXPECT_EQ(world().Nth(kAnyKind, 1), copy);
}

TEST_F(RuntimeTest, LayersGiveADepthToCreateAtAndASeamInTheDrawing) {
  Layer& instances = world().GetLayers().Create("Instances", 40, world().TakeOrder());
  tstRecorder& above = Recorder("above", 50);
  tstRecorder& below = Recorder("below", 30);
  (void)above;
  (void)below;
  instances.afterDraw = [] { Journal().push_back("seam"); };
  EXPECT_DOUBLE_EQ(world().CreateOnLayer(KindOf<tstIdle>(), 0, 0, "Instances")->depth, 40);
  EXPECT_EQ(world().CreateOnLayer(KindOf<tstIdle>(), 0, 0, "Nowhere"), nullptr);
  Journal().clear();
  world().RunFrame();
  std::vector<std::string> draws;
  for (const std::string& line : Journal()) {
    if (line.ends_with(" draw") || line == "seam") draws.push_back(line);
  }
  EXPECT_THAT(draws, ElementsAre("above draw", "seam", "below draw"));
}

}  // namespace

namespace {

struct Harvest {
  int amount = 0;
};

// Names its user events and hears async results of one payload type.
class tstNamedEvents : public Instance {
 public:
  enum UserEvent { OnHit = 0, OnUse = 1 };
  int hits = 0;
  int uses = 0;
  int harvested = 0;
  void OnUserEvent(int number) override {
    if (number == OnHit) ++hits;
    if (number == OnUse) ++uses;
  }
  void OnAsync(const AsyncEvent& event) override {
    if (const Harvest* harvest = event.Payload<Harvest>()) harvested += harvest->amount;
  }
};
TILLWICK_KIND(tstNamedEvents, {});

TEST_F(RuntimeTest, UserEventsAndAsyncResultsReachTheirHandlers) {
  Ref<tstNamedEvents> target = Create<tstNamedEvents>(0, 0);
  world().RunUserEvent(*target, tstNamedEvents::OnHit);
  world().RunUserEvent(*target, tstNamedEvents::OnHit);
  world().RunUserEvent(*target, tstNamedEvents::OnUse);
  EXPECT_EQ(target->hits, 2);
  EXPECT_EQ(target->uses, 1);
  // A deactivated instance hears nothing.
  world().Deactivate(*target);
  world().RunUserEvent(*target, tstNamedEvents::OnHit);
  EXPECT_EQ(target->hits, 2);
  world().Activate(*target);

  world().PostAsync({.kind = AsyncKind::SaveLoad, .request = 3, .payload = Harvest{5}});
  world().PostAsync({.kind = AsyncKind::Http, .payload = std::string("not a harvest")});
  EXPECT_EQ(target->harvested, 0);
  world().RunFrame();
  EXPECT_EQ(target->harvested, 5);
  world().RunFrame();
  EXPECT_EQ(target->harvested, 5);
}

}  // namespace

namespace {

TEST_F(RuntimeTest, AResetWorldGoesOnCountingSoKeptRefsStayAbsent) {
  Ref<tstIdle> kept = Create<tstIdle>(0, 0);
  const int id = kept.Id();
  ResetWorld();
  EXPECT_FALSE(kept);
  Ref<tstIdle> fresh = Create<tstIdle>(0, 0);
  EXPECT_GT(fresh.Id(), id);
  EXPECT_FALSE(kept);
}

}  // namespace

namespace {

// A store that kinds of several parents share, as a second C++ base beside Instance.
class tstStore {
 public:
  virtual ~tstStore() = default;
  int held = 0;
};
class tstCrate : public Instance {};
TILLWICK_KIND(tstCrate, {});
class tstBarrel : public tstCrate, public tstStore {};
TILLWICK_KIND(tstBarrel, {.parent = "tstCrate"});
// A child kind by data whose class is no crate.
class tstCrateLabel : public Instance {};
TILLWICK_KIND(tstCrateLabel, {.parent = "tstCrate"});

TEST_F(RuntimeTest, CastsAndKindWalksAgreeWithTheClassesWhateverComesFirst) {
  Ref<tstCrate> crate = Create<tstCrate>(0, 0);
  Ref<tstBarrel> barrel = Create<tstBarrel>(0, 0);
  Ref<tstCrateLabel> label = Create<tstCrateLabel>(0, 0);
  Ref<tstIdle> idle = Create<tstIdle>(0, 0);
  // A loader may register an instance of another class under a kind; the remembered answer for the
  // kind must not carry over to it.
  Instance& stranger = world().Register(std::make_unique<tstIdle>(), KindOf<tstBarrel>(), 0, 0, 0);
  for (int round = 0; round < 2; ++round) {
    for (Instance* instance :
         {static_cast<Instance*>(crate.Get()), static_cast<Instance*>(barrel.Get()),
          static_cast<Instance*>(label.Get()), static_cast<Instance*>(idle.Get()), &stranger}) {
      SCOPED_TRACE(Format("{} in round {}", instance->KindName(), round));
      EXPECT_EQ(Cast<tstCrate>(instance), dynamic_cast<tstCrate*>(instance));
      EXPECT_EQ(Cast<tstBarrel>(instance), dynamic_cast<tstBarrel*>(instance));
      EXPECT_EQ(Cast<tstStore>(instance), dynamic_cast<tstStore*>(instance));
    }
  }
  EXPECT_EQ(Cast<tstStore>(barrel.Get()), static_cast<tstStore*>(barrel.Get()));
  EXPECT_EQ(Cast<tstCrate>(nullptr), nullptr);

  // The walk of a class's kind sees the inactive ones too, skips the destroyed and the label.
  world().Deactivate(*crate);
  Ref<tstBarrel> doomed = Create<tstBarrel>(0, 0);
  DestroyInstance(*doomed);
  std::vector<Instance*> crates;
  world().ForEachInstanceOf<tstCrate>([&](tstCrate& each) { crates.push_back(&each); });
  EXPECT_THAT(crates, ElementsAre(crate.Get(), barrel.Get()));
  std::vector<Instance*> stores;
  world().ForEachInstanceOf<tstStore>(
      [&](tstStore& each) { stores.push_back(dynamic_cast<Instance*>(&each)); });
  EXPECT_THAT(stores, ElementsAre(barrel.Get())) << "a class that is no kind walks every instance";
}

}  // namespace
