#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../objects/objects_fixture.h"
#include "app/game_host.h"
#include "combat/damage.h"
#include "combat/objArrow.h"
#include "combat/objExplosion.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "crafting/machines/objPowerPlant.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "frontend/screenshot.h"
#include "input/logical_input.h"
#include "input/rumble_platform.h"
#include "mods/mod_events.h"
#include "net/session/roles.h"
#include "net/session/room_snapshot.h"
#include "objects/creatures/parAlly.h"
#include "objects/creatures/parCritter.h"
#include "objects/creatures/parEnemy.h"
#include "objects/creatures/parFamiliar.h"
#include "objects/creatures/parNPC.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parNatural.h"
#include "objects/placed/parResource.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/parStructure.h"
#include "player/objPlayer.h"
#include "resources/objTreasureChest.h"
#include "save/game_config.h"
#include "ui/speech_text.h"
#include "ui/ui_input.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/light_control.h"
#include "world/music_fader.h"
#include "world/time_control.h"
#include "world/weather_control.h"
#include "world/world_camera.h"
#include "world/world_control.h"

// The world controller's frame: which system phase culls what, the registry's queries and the frame
// seams, the camera, and the island room's start and end.

class tstWlStructure : public parStructure {};
TILLWICK_KIND(tstWlStructure, {.parent = "parStructure"});
class tstWlResource : public parResource {};
TILLWICK_KIND(tstWlResource, {.parent = "parResource"});
class tstWlAlly : public parAlly {};
TILLWICK_KIND(tstWlAlly, {.parent = "parAlly"});
class tstWlHerb : public parHerb {};
TILLWICK_KIND(tstWlHerb, {.parent = "parHerb"});
class tstWlEnemy : public parEnemy {};
TILLWICK_KIND(tstWlEnemy, {.parent = "parEnemy"});
class tstWlSpecial : public parSpecialObject {};
TILLWICK_KIND(tstWlSpecial, {.parent = "parSpecialObject"});
class tstWlNatural : public parNatural {};
TILLWICK_KIND(tstWlNatural, {.parent = "parNatural"});
class tstWlCritter : public parCritter {};
TILLWICK_KIND(tstWlCritter, {.parent = "parCritter"});
class tstWlNPC : public parNPC {};
TILLWICK_KIND(tstWlNPC, {.parent = "parNPC"});
class tstWlFamiliar : public parFamiliar {};
TILLWICK_KIND(tstWlFamiliar, {.parent = "parFamiliar"});

// Notes whether it was awake for its burn.
class tstWlEmber : public parStructure {
 public:
  bool awakeForBurn = false;
  void OnBurnTick() override {
    awakeForBurn = Active();
    burn -= 20;
  }
};
TILLWICK_KIND(tstWlEmber, {.parent = "parStructure"});

void GiveSquare(Instance& instance) { instance.SetSprite(SquareSprite("sprSquare16", 16)); }
TILLWICK_CREATION("tstWlSquare", GiveSquare);

namespace {

// Templates of a single chest ringed by ground, enough for every pool.
LandTemplates SmallTemplates() {
  LandTemplates templates;
  for (int t = 0; t < kLandTemplatesNeeded; ++t)
    templates.lands.push_back({.rows = {"....", ".?+.", ".++.", "...."}});
  return templates;
}

class WorldLoop : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RegistryClear();
    ResetGameWorld();
    TheGameWorld().templates = &templates_;
    TheCameraRect() = {};
    SetGuiSize(1280, 720);
    GameOptions() = Options{};
    GameOptions().zoom = 50;
  }
  void TearDown() override {
    SetModEventListener({});
    RegistryClear();
    ResetGameWorld();
    ObjectsTest::TearDown();
  }

  // A room of the name, the size of the island, with the island room's layers.
  static void MakeRoom(const std::string& name, std::vector<PlacedInstance> instances = {}) {
    RoomData room;
    room.instances = std::move(instances);
    room.name = name;
    room.width = room.height = kRoomSize;
    for (const char* layer : {"WaterEdges", "Floor", "Instances"}) room.layers.push_back({.name = layer});
    TheRooms().Add(room);
  }
  WorldControl& Start(const std::string& room) {
    MakeRoom(room);
    WorldControlCreate();
    EXPECT_TRUE(EnterRoom(room));
    return *TheWorldControl();
  }
  // Whether a tile map of the room's floor layer shows ground in the starting land's first ground cell.
  static bool FloorShowsStartLand() {
    const Layer* floor = TheWorld().GetLayers().Find("Floor");
    if (!floor) return false;
    for (const Tilemap& map : floor->tilemaps)
      if (map.Get(37, 37) != 0) return true;
    return false;
  }
  // The starting land's own chest would draw the view toward it.
  static void ClearChests() {
    std::vector<Ref<objTreasureChest>> chests;
    TheWorld().ForEach<objTreasureChest>([&](objTreasureChest& chest) { chests.emplace_back(chest); });
    for (const Ref<objTreasureChest>& chest : chests) DestroyInstance(*chest, false);
  }
  static void LookAt(double left, double top, double right, double bottom) {
    TheCameraRect() = {left, top, right, bottom};
  }

 private:
  LandTemplates templates_ = SmallTemplates();
};

TEST_F(WorldLoop, EachSystemPhaseCullsItsKindOnceInTwentyFrames) {
  WorldControl& control = Start("tstWlRoom");
  std::map<std::string, GameObject*> far = {{"structure", &Place<tstWlStructure>(1200, 1200)},
                                            {"resource", &Place<tstWlResource>(1200, 1200)},
                                            {"ally", &Place<tstWlAlly>(1200, 1200)},
                                            {"herb", &Place<tstWlHerb>(1200, 1200)},
                                            {"enemy", &Place<tstWlEnemy>(1200, 1200)},
                                            {"special", &Place<tstWlSpecial>(1200, 1200)},
                                            {"natural", &Place<tstWlNatural>(1200, 1200)},
                                            {"critter", &Place<tstWlCritter>(1200, 1200)},
                                            {"npc", &Place<tstWlNPC>(1200, 1200)},
                                            {"familiar", &Place<tstWlFamiliar>(1200, 1200)}};
  GameObject& nearby = Place<tstWlNatural>(40, 40);
  // A ground item without an item goes at once.
  static_cast<tstWlResource*>(far["resource"])->item = Item::Stone;
  for (auto& [name, object] : far) object->rainbow = 1000;
  std::vector<int> systemSteps;
  int current = 0;
  SetModEventListener([&](std::string_view name, const auto&) {
    if (name == "OnSystemStep") systemSteps.push_back(current);
  });

  std::map<std::string, int> culledAt;
  std::map<std::string, int> tickedAt;
  for (int frame = 0; frame < 20; ++frame) {
    current = frame;
    world().RunFrame();
    for (auto& [name, object] : far) {
      if (!object->Active() && !culledAt.contains(name)) culledAt[name] = frame;
      if (object->rainbow < 1000 && !tickedAt.contains(name)) tickedAt[name] = frame;
    }
  }
  const std::map<std::string, int> expected = {
      {"structure", 0}, {"resource", 1}, {"ally", 2},    {"herb", 3}, {"enemy", 6},
      {"special", 7},   {"natural", 8},  {"critter", 9}, {"npc", 11}, {"familiar", 12}};
  EXPECT_EQ(culledAt, expected);
  // Creatures tick at phase 16, placed things at 18, asleep or not, and are left asleep.
  for (const char* creature : {"ally", "enemy", "critter", "npc", "familiar"})
    EXPECT_EQ(tickedAt[creature], 16);
  for (const char* placed : {"structure", "special", "natural"}) EXPECT_EQ(tickedAt[placed], 18);
  for (auto& [name, object] : far) EXPECT_FALSE(object->Active()) << name;
  EXPECT_TRUE(nearby.Active()) << "what the camera sees stays awake";
  ASSERT_EQ(systemSteps.size(), 1u);
  EXPECT_EQ(systemSteps[0], 19) << "in the frame of phase 19";
  EXPECT_EQ(control.runSystemChecksTimer, 0);

  // The camera comes to them at phase 0; the next re-activation pass is phase 4.
  control.x = 1200;
  control.y = 1200;
  world().GetCamera().x = 1200 - world().GetCamera().width / 2;
  world().GetCamera().y = 1200 - world().GetCamera().height / 2;
  for (int frame = 0; frame < 5; ++frame) {
    world().RunFrame();
    EXPECT_EQ(far["natural"]->Active(), frame == 4) << frame;
  }
}

TEST_F(WorldLoop, TheSkillGridHoldsThePhasesWhereTheyStood) {
  WorldControl& control = Start("tstWlRoom");
  for (int frame = 0; frame < 7; ++frame) world().RunFrame();
  MakeRoom("rmSkillGrid");
  RoomGoto("rmSkillGrid");
  world().RunFrame();
  ASSERT_EQ(CurrentRoomName(), "rmSkillGrid");
  const int stood = control.runSystemChecksTimer;
  for (int frame = 0; frame < 30; ++frame) world().RunFrame();
  EXPECT_EQ(control.runSystemChecksTimer, stood);
  RoomGoto("tstWlRoom");
  world().RunFrame();
  world().RunFrame();
  EXPECT_EQ(control.runSystemChecksTimer, (stood + 1) % 20) << "one phase a frame once back";
}

TEST_F(WorldLoop, TheRegistryListsCulledInstancesAndWakesThemUntilTheSeam) {
  tstWlStructure& building = Place<tstWlStructure>(500, 500);
  LookAt(0, 0, 200, 200);
  CullObject(KindOf<parStructure>());
  ASSERT_FALSE(building.Active());
  EXPECT_EQ(CullCellCount(CullCellOf(500, 500)), 1);

  for (const KindId kind :
       {KindOf<tstWlStructure>(), KindOf<parStructure>(), KindOf<parObject>(), KindOf<parSolid>()}) {
    EXPECT_EQ(TrueInstanceNumber(kind), 1) << KindName(kind);
  }
  EXPECT_EQ(TrueInstanceNumber(KindOf<parNatural>()), 0);
  EXPECT_EQ(TrueInstanceFindSafe(KindOf<parObject>(), 0), nullptr) << "asleep right now";
  EXPECT_EQ(TrueInstanceFind(KindOf<parObject>(), 1), nullptr);

  EXPECT_EQ(TrueInstanceFind(KindOf<parObject>(), 0), &building);
  EXPECT_TRUE(building.Active());
  EXPECT_TRUE(building.tempActive);
  CullObject(KindOf<parStructure>());
  EXPECT_EQ(CullCellCount(CullCellOf(500, 500)), 1) << "woken for now, never culled twice";

  ClearTemporaryInstances();
  EXPECT_FALSE(building.Active());
  EXPECT_FALSE(building.tempActive);
  EXPECT_EQ(CullCellCount(CullCellOf(500, 500)), 1) << "its record waits in its cell";

  EXPECT_TRUE(TrueInstanceExists(Ref<GameObject>(building)));
  EXPECT_TRUE(building.Active());
  ClearTemporaryInstances();
  EXPECT_EQ(TrueInstanceNearest(KindOf<parSolid>(), 0, 0), &building);
  ClearTemporaryInstances();

  // Gone while woken for now: out of its cell and every list.
  TrueInstanceFind(KindOf<parSolid>(), 0);
  DestroyInstance(building);
  EXPECT_EQ(CullCellCount(CullCellOf(500, 500)), 0);
  EXPECT_EQ(DeactivatedCount(), 0);
  EXPECT_EQ(TrueInstanceNumber(KindOf<parSolid>()), 0);
  EXPECT_FALSE(TrueInstanceExists(KindOf<parSolid>()));
  ClearTemporaryInstances();
}

TEST_F(WorldLoop, TheStatusTickReachesCulledThingsAndWakesThoseItActsOn) {
  WorldControl& control = Start("tstWlRoom");
  tstWlStructure& quiet = Place<tstWlStructure>(1200, 1200);
  quiet.killedByPlayer = 30;
  tstWlEmber& ember = Place<tstWlEmber>(1240, 1200);
  ember.burn = 40;
  const Ref<tstWlStructure> doomed(Place<tstWlStructure>(1280, 1200));
  doomed->hp = 0;
  LookAt(0, 0, 200, 200);
  CullObject(KindOf<parStructure>());
  ASSERT_FALSE(quiet.Active());
  ASSERT_FALSE(ember.Active());

  control.RunSystemPhase(18);
  EXPECT_DOUBLE_EQ(quiet.killedByPlayer, 10);
  EXPECT_FALSE(quiet.Active());
  EXPECT_TRUE(ember.awakeForBurn);
  EXPECT_DOUBLE_EQ(ember.burn, 20);
  EXPECT_FALSE(ember.Active()) << "back to sleep after its tick";
  EXPECT_FALSE(doomed) << "a culled thing without hit points is destroyed";
  EXPECT_EQ(DeactivatedCount(), 2);
  ClearTemporaryInstances();
  EXPECT_FALSE(quiet.Active());
}

TEST_F(WorldLoop, APictureOfTheWholeRoomWakesEverythingAndPutsTheCulledBackToSleep) {
  tstWlStructure& building = Place<tstWlStructure>(500, 500);
  LookAt(0, 0, 200, 200);
  CullObject(KindOf<parStructure>());
  ASSERT_FALSE(building.Active());
  objScreenshot& tool = *ScreenshotCreate();
  tool.capturePath = "";
  world().RunUserEvent(tool, 0);
  ASSERT_TRUE(ScreenshotActive());
  EXPECT_TRUE(building.Active()) << "in the picture";
  TemporaryActivate(building);
  EXPECT_FALSE(building.tempActive) << "everything is awake already";
  world().RunUserEvent(tool, 1);
  EXPECT_FALSE(ScreenshotActive());
  EXPECT_FALSE(building.Active()) << "culled still, and its record still brings it back";
  EXPECT_EQ(CullCellCount(CullCellOf(500, 500)), 1);
  DestroyInstance(tool, false);
}

TEST_F(WorldLoop, AnInstanceWokenForNowAndBackOnScreenStaysAwake) {
  tstWlNatural& rock = Place<tstWlNatural>(500, 500);
  LookAt(0, 0, 200, 200);
  CullObject(KindOf<parNatural>());
  ASSERT_FALSE(rock.Active());
  TrueInstanceFind(KindOf<parNatural>(), 0);
  LookAt(400, 400, 700, 700);
  ProcessCulls();
  ClearTemporaryInstances();
  EXPECT_TRUE(rock.Active()) << "the seam must not put it to sleep with no record left to wake it";
  EXPECT_TRUE(rock.active);
  EXPECT_EQ(DeactivatedCount(), 0);
  EXPECT_EQ(rock.animTime, 100) << "back as it stood, without its appear animation";
}

TEST_F(WorldLoop, ThePaddedBoxCoversTheGlowAndFiveMorePixels) {
  struct Case {
    double lightRadius;
    int size;
    double pad;
  };
  for (const Case& c : {Case{0.1, 16, 9.8}, Case{0.1, 32, 5}, Case{1, 32, 117}}) {
    GameObject& rock = Place<tstWlNatural>(500, 500, c.size);
    rock.lightRadius = c.lightRadius;
    const double right = 500 + c.size + c.pad;
    // A box whose right edge equals the camera's left is off screen; a hair more and it is on.
    LookAt(right - 0.01, 0, right + 300, 1000);
    CullObject(KindOf<parNatural>());
    EXPECT_TRUE(rock.Active()) << c.lightRadius << " " << c.size;
    LookAt(right, 0, right + 300, 1000);
    CullObject(KindOf<parNatural>());
    EXPECT_FALSE(rock.Active()) << c.lightRadius << " " << c.size;
    DestroyInstance(rock);
  }
}

TEST_F(WorldLoop, ExemptInstancesAreNeverCulled) {
  GameObject& kept = Place<tstWlNatural>(900, 900);
  GameObject& targeted = Place<tstWlNatural>(900, 900);
  kept.antiCull = true;
  targeted.targetedByDroid = true;
  LookAt(0, 0, 100, 100);
  CullObject(KindOf<parNatural>());
  EXPECT_TRUE(kept.Active());
  EXPECT_TRUE(targeted.Active());
}

TEST_F(WorldLoop, ThePlayerStaysAwakeFarOutOfView) {
  objPlayer& player = Place<objPlayer>(900, 900);
  GameObject& companion = Place<tstWlAlly>(900, 900);
  LookAt(0, 0, 100, 100);
  CullObject(KindOf<parAlly>());
  EXPECT_FALSE(companion.Active()) << "another ally beside the player sleeps";
  EXPECT_TRUE(player.Active());
}

// The view stands on the player from a room's start, so the first culling passes leave what stands
// beside the player awake: on the island, whose player the room start makes, and in a room that places
// its own player.
TEST_F(WorldLoop, TheViewStandsOnThePlayerFromTheRoomsStart) {
  for (const bool island : {true, false}) {
    SCOPED_TRACE(island ? "island" : "room with its own player");
    if (island) {
      Start("rmGame");
    } else {
      MakeRoom("tstWlRoom", {{.id = 100002, .kind = "objPlayer", .x = 1100, .y = 1000}});
      RoomGoto("tstWlRoom");
      world().RunFrame();
    }
    const objPlayer* player = LocalPlayer();
    ASSERT_TRUE(player);
    const CameraRect& view = TheCameraRect();
    EXPECT_LT(view.left, player->x);
    EXPECT_GT(view.right, player->x);
    EXPECT_LT(view.top, player->y);
    EXPECT_GT(view.bottom, player->y);
    GameObject& companion = Place<tstWlAlly>(player->x + 24, player->y);
    for (int frame = 0; frame < 20; ++frame) {
      world().RunFrame();
      ASSERT_TRUE(companion.Active()) << "frame " << frame;
    }
  }
}

TEST_F(WorldLoop, TheReactivationPassLooksOnlyAtCellsTheWidenedViewTouches) {
  GameObject& lamp = Place<tstWlNatural>(200, 100, 16);
  lamp.lightRadius = 1;  // a box reaching 117 pixels to the left, into the first cell
  LookAt(1000, 1000, 1100, 1100);
  CullObject(KindOf<parNatural>());
  ASSERT_FALSE(lamp.Active());
  LookAt(0, 0, 150, 150);
  ProcessCulls();
  EXPECT_FALSE(lamp.Active()) << "its cell starts at 192, beyond the view widened by 25";
  LookAt(0, 0, 170, 150);
  ProcessCulls();
  EXPECT_TRUE(lamp.Active());
}

TEST_F(WorldLoop, TheCameraFollowsThePlayerAtTheZoomOfTheOptions) {
  WorldControl& control = Start("rmGame");
  // The island's own player gives way to one placed where the test wants it.
  if (objPlayer* islander = LocalPlayer()) DestroyInstance(*islander, false);
  Players().clear();
  ClearChests();
  tstWlAlly& player = Place<tstWlAlly>(700, 640);
  Players().push_back(Ref<parEntity>(player));
  Camera& camera = world().GetCamera();
  const double width = control.defaultZoomWidth;
  const double height = control.defaultZoomHeight;

  // Between the option's steps the controller's own zoom holds: 0.75 on entering the island.
  GameOptions().zoom = 60;
  control.UpdateCamera();
  EXPECT_NEAR(camera.width, width + 0.08 * (0.75 * width - width), 1e-9);

  GameOptions().zoom = 50;
  for (int frame = 0; frame < 400; ++frame) control.UpdateCamera();
  EXPECT_NEAR(camera.width, width, 1e-6);
  EXPECT_NEAR(camera.height, height, 1e-6);
  EXPECT_NEAR(control.x, 702, 1e-6) << "the point snaps to 6 pixels";
  EXPECT_NEAR(control.y, 642, 1e-6);
  EXPECT_NEAR(TheCameraRect().left, 702 - width / 2, 1);
  EXPECT_NEAR(TheCameraRect().right - TheCameraRect().left, width, 1);

  GameOptions().zoom = 0;
  const double before = camera.width;
  control.UpdateCamera();
  EXPECT_NEAR(camera.width, before + 0.08 * (1.75 * width - before), 1e-9);

  // Near the corner the view stays inside the room.
  GameOptions().zoom = 50;
  player.x = 10;
  player.y = 10;
  for (int frame = 0; frame < 400; ++frame) control.UpdateCamera();
  EXPECT_EQ(TheCameraRect().left, 0);
  EXPECT_EQ(TheCameraRect().top, 0);
  EXPECT_NEAR(TheCameraRect().right, width, 1e-6);
}

TEST_F(WorldLoop, TheCameraLeansTowardWhatThePlayerDealsWith) {
  WorldControl& control = Start("rmGame");
  if (objPlayer* islander = LocalPlayer()) DestroyInstance(*islander, false);
  Players().clear();
  ClearChests();
  tstWlAlly& player = Place<tstWlAlly>(600, 600);
  Players().push_back(Ref<parEntity>(player));
  const auto settle = [&] {
    for (int frame = 0; frame < 400; ++frame) control.UpdateCamera();
  };
  // The point is the mean of the player and three targets, snapped to 6 pixels.
  const auto expectPoint = [&](double px, double py, const char* what) {
    EXPECT_NEAR(control.x, std::round(px / 6) * 6, 1e-6) << what;
    EXPECT_NEAR(control.y, std::round(py / 6) * 6, 1e-6) << what;
  };

  // A chest within 128 pixels draws the view a quarter of the way; one at 130 is let be.
  Ref<objTreasureChest> chest = Create<objTreasureChest>(720, 600);
  settle();
  expectPoint(630, 600, "chest at 120 px");
  chest->x = 730;
  settle();
  expectPoint(600, 600, "chest at 130 px");
  DestroyInstance(*chest, false);

  // A flying arrow halfway, unless it is marked not to be followed or panning is off.
  GameOptions().cameraPan = true;
  Ref<objArrow> arrow = Create<objArrow>(600, 400);
  settle();
  expectPoint(600, 500, "arrow");
  arrow->dontFollow = true;
  settle();
  expectPoint(600, 600, "arrow not followed");
  arrow->dontFollow = false;
  GameOptions().cameraPan = false;
  settle();
  expectPoint(600, 600, "camera pan off");
  DestroyInstance(*arrow, false);

  // In a dialogue's cutscene the speaker takes three quarters of the view.
  tstWlNPC& speaker = Place<tstWlNPC>(680, 600);
  Ref<objText> bubble = Create<objText>(680, 560);
  bubble->owner = Ref<Instance>(speaker);
  control.cutscene = true;
  settle();
  expectPoint(660, 600, "speaker");
  control.cutscene = false;
  DestroyInstance(*bubble, false);
}

TEST_F(WorldLoop, WithoutScreenShakeHitsNeitherTurnNorZoomTheView) {
  WorldControl& control = Start("rmGame");
  Camera& camera = world().GetCamera();
  GameOptions().screenShake = false;
  for (int frame = 0; frame < 400; ++frame) control.UpdateCamera();
  const double settled = camera.width;
  control.shake = 3;
  control.hitZoom = -0.2;
  control.overlayAlpha = 1;
  control.UpdateCamera();
  EXPECT_EQ(camera.angle, 0);
  EXPECT_NEAR(camera.width, settled, 1e-6);
  EXPECT_NEAR(control.hitZoom, -0.19, 1e-9) << "the punch still wears off";
  EXPECT_NEAR(control.overlayAlpha, 0.975, 1e-9);

  GameOptions().screenShake = true;
  control.shake = 3;
  control.UpdateCamera();
  EXPECT_EQ(camera.angle, 3);
  EXPECT_NEAR(control.shake, 2.85, 1e-9);
}

TEST_F(WorldLoop, TheIslandRoomStartsANewGameOnTheStartingLand) {
  int newGames = 0;
  SetModEventListener([&](std::string_view name, const auto&) { newGames += name == "OnNewGame"; });
  // A solid the room places where the land's ground goes is cleared away.
  MakeRoom("rmGame", {{.id = 100001,
                       .kind = "tstWlNatural",
                       .x = 36 * kCellSize,
                       .y = 36 * kCellSize,
                       .creation = "tstWlSquare"}});
  WorldControlCreate();
  ASSERT_TRUE(EnterRoom("rmGame"));
  WorldControl& control = *TheWorldControl();
  EXPECT_FALSE(Ref<Instance>::FromId(100001));
  GameWorld& game = TheGameWorld();
  EXPECT_TRUE(game.terrain.lands.HasIsland(kStartLandColumn, kStartLandRow));
  EXPECT_EQ(game.terrain.lands.GetLandsOwned(), 1);
  EXPECT_EQ(newGames, 1);
  EXPECT_EQ(control.zoom, 0.75);
  EXPECT_EQ(control.currentDungeon, -4);
  EXPECT_EQ(control.Alarm(1), 480);
  EXPECT_TRUE(FloorShowsStartLand());
  EXPECT_TRUE(world().GetLayers().Find("WaterEdges")->afterDraw);
  EXPECT_TRUE(world().GetLayers().Find("Instances")->afterDraw);
  // The first minute of a new game is spent by day, in the light part of it.
  TimeControl* clock = TheTimeControl();
  ASSERT_TRUE(clock);
  EXPECT_TRUE(IsDay());
  EXPECT_GE(clock->timerMax[1] - clock->timer, 60 * 60);
  EXPECT_GE(clock->SkyColor().g, 180);
  EXPECT_TRUE(TheWeatherControl());
  EXPECT_EQ(world().Count(KindOf<LightControl>()), 1);

  // Leaving empties the registry; coming back shows the same island without a second start.
  Place<tstWlNatural>(1200, 1200);
  LookAt(0, 0, 100, 100);
  CullObject(KindOf<parNatural>());
  MakeRoom("tstWlRoom");
  RoomGoto("tstWlRoom");
  world().RunFrame();
  EXPECT_EQ(DeactivatedCount(), 0);
  EXPECT_EQ(TrueInstanceNumber(KindOf<parNatural>()), 0);
  EXPECT_EQ(CullCellCount(CullCellOf(1200, 1200)), 0);
  RoomGoto("rmGame");
  world().RunFrame();
  EXPECT_EQ(newGames, 1);
  EXPECT_EQ(game.terrain.lands.GetLandsOwned(), 1);
  EXPECT_TRUE(FloorShowsStartLand()) << "the new room's floor layer shows the island again";
  EXPECT_EQ(world().Count(KindOf<LightControl>()), 1) << "the light controller is kept, not made again";
}

// With the rainbow switch of the settings file the island's things shimmer for good and its creatures
// for five minutes; the player keeps its colours. Without it nothing changes.
TEST_F(WorldLoop, TheRainbowSwitchColoursTheIslandButThePlayer) {
  for (const double rainbows : {0.0, 1.0}) {
    SCOPED_TRACE(rainbows);
    TheGameConfig().switches.rainbows = rainbows;
    MakeRoom("rmGame", {{.id = 1, .kind = "tstWlStructure", .x = 600, .y = 600},
                        {.id = 2, .kind = "tstWlEnemy", .x = 640, .y = 600}});
    WorldControlCreate();
    ASSERT_TRUE(EnterRoom("rmGame"));
    GameObject* thing = nullptr;
    GameObject* creature = nullptr;
    world().ForEach<tstWlStructure>([&](tstWlStructure& s) { thing = &s; });
    world().ForEach<tstWlEnemy>([&](tstWlEnemy& e) { creature = &e; });
    ASSERT_TRUE(thing && creature);
    EXPECT_EQ(thing->rainbow, rainbows * 9999 * 60);
    EXPECT_EQ(creature->rainbow, rainbows * 300 * 60);
    ASSERT_TRUE(LocalPlayer());
    EXPECT_EQ(LocalPlayer()->rainbow, 0);
  }
  TheGameConfig().switches = {};
}

TEST_F(WorldLoop, APartnerJoiningLaysNoLandOfItsOwn) {
  int newGames = 0;
  SetModEventListener([&](std::string_view name, const auto&) { newGames += name == "OnNewGame"; });
  SetNetRole(NetRole::Client);
  Start("rmGame");
  EXPECT_EQ(TheGameWorld().terrain.lands.GetLandsOwned(), 0);
  EXPECT_EQ(newGames, 1);
}

// A partner asks the host for a land: only one beside the island and not owned yet is raised, with the
// biome of its place in the grid.
TEST_F(WorldLoop, APartnersLandIsRaisedOnlyBesideTheIslandAndByItsPlace) {
  Start("rmGame");
  SetNetRole(NetRole::Host);
  const LandGrid& lands = TheGameWorld().terrain.lands;
  EXPECT_FALSE(HostBuysLandForClient(LandCentre(kStartLandColumn), LandCentre(kStartLandRow))) << "owned";
  EXPECT_FALSE(HostBuysLandForClient(LandCentre(6), LandCentre(6))) << "not beside the island";
  EXPECT_FALSE(HostBuysLandForClient(LandCentre(3), -100)) << "off the grid";
  EXPECT_FALSE(HostBuysLandForClient(std::nan(""), LandCentre(3)));
  EXPECT_EQ(lands.GetLandsOwned(), 1);
  ASSERT_TRUE(HostBuysLandForClient(LandCentre(3), LandCentre(2)));
  ASSERT_TRUE(HostBuysLandForClient(LandCentre(3) + 50, LandCentre(1) - 70));
  EXPECT_TRUE(lands.HasIsland(3, 1));
  int snow = 0, grass = 0;
  for (int row = 12; row < 24; ++row) {
    for (int column = 36; column < 48; ++column) {
      snow += TheGameWorld().terrain.Floor(Biome::Snow).Get(column, row) != 0;
      grass += TheGameWorld().terrain.Floor(Biome::Grass).Get(column, row) != 0;
    }
  }
  EXPECT_GT(snow, 0) << "land (3, 1) lies in the snow";
  EXPECT_EQ(grass, 0);
  SetNetRole(NetRole::NotConnected);
}

// Last of the frame's drawing, the game's own pointer stands at the mouse while the mouse is the input.
TEST_F(WorldLoop, ThePointerIsDrawnAtTheMouseOnlyWhileTheMouseIsTheInput) {
  const std::filesystem::path assets = FindAssetsFolder();
  if (assets.empty() || !LoadSpriteBank(assets.string())) GTEST_SKIP() << "no baked assets";
  if (!StartHeadlessRenderer(64, 64)) GTEST_SKIP() << "no headless GL context on this machine";
  WorldControl& control = Start("tstWlRoom");
  SetGuiSize(64, 64);
  TheUiInput().pointer = {20, 20};
  // The tip's white just below the point, three GUI pixels a sprite pixel; nothing far to the right.
  const auto drawn = [&](InputMethod method) {
    GameOptions().inputMethod = method;
    const SurfaceId canvas = CreateSurface(64, 64);
    PushTarget(canvas);
    ClearTarget(colors::kBlack, 1);
    control.OnGuiEnd();
    PopTarget();
    const std::array<std::uint32_t, 2> pixels = {SurfaceGetPixel(canvas, 24, 33) & 0xffffff,
                                                 SurfaceGetPixel(canvas, 50, 21) & 0xffffff};
    FreeSurface(canvas);
    return pixels;
  };
  const auto mouse = drawn(InputMethod::KeyboardMouse);
  EXPECT_NE(mouse[0], 0u) << "the pointer";
  EXPECT_EQ(mouse[1], 0u);
  EXPECT_EQ(drawn(InputMethod::Touch)[0], 0u) << "no pointer under a finger";
  EXPECT_EQ(drawn(InputMethod::Gamepad1)[0], 0u);
  StopRenderer();
}

// The burning head of the portrait flickers through its ten frames on the island, and holds elsewhere.
TEST_F(WorldLoop, TheBurningHeadFlickersOnTheIslandOnly) {
  WorldControl& control = Start("rmGame");
  for (int frame = 0; frame < 36; ++frame) control.OnStep();
  EXPECT_EQ(control.fireHeadAnim, 9);
  control.OnStep();
  EXPECT_EQ(control.fireHeadAnim, 0) << "past the last frame it starts again";
  control.OnStep();
  MakeRoom("tstWlRoom");
  RoomGoto("tstWlRoom");
  world().RunFrame();
  const double held = control.fireHeadAnim;
  control.OnStep();
  EXPECT_EQ(control.fireHeadAnim, held);
}

// A new controller stops every sound; the fader must not go on thinking its track plays.
TEST_F(WorldLoop, ANewControllerSilencesTheMusicAndTheSameTrackStartsAgain) {
  TheMusicFader() = {};
  const SoundId track{1};
  PlayMusic(track);
  for (int frame = 0; frame < 61; ++frame) MusicFaderStep(0.25);
  ASSERT_EQ(TheMusicFader().state, MusicState::Playing);
  WorldControlCreate();
  EXPECT_EQ(TheMusicFader().state, MusicState::Silent);
  PlayMusic(track);
  EXPECT_EQ(TheMusicFader().state, MusicState::FadingIn) << "the track asked for sounds again";
  TheMusicFader() = {};
}

}  // namespace

namespace {

TEST_F(WorldLoop, EveryRoomFadesInFromBlackButTheModCompilersKeepsItsBlack) {
  WorldControl& control = Start("tstWlRoom");
  for (int frame = 0; frame < 49; ++frame) control.OnGui();
  EXPECT_GT(control.fadeIn, 0);
  control.OnGui();
  EXPECT_NEAR(control.fadeIn, 0, 1e-9) << "50 frames from 1 to 0";
  MakeRoom("rmModCompile");
  RoomGoto("rmModCompile");
  world().RunFrame();
  for (int frame = 0; frame < 60; ++frame) control.OnGui();
  EXPECT_EQ(control.fadeIn, 1);
}

}  // namespace

namespace {

TEST_F(WorldLoop, ThePlayTimeAndTheBookcasesRestCountFramesEverywhereButOnTheTitle) {
  TheGame().playTime = 0;
  TheGame().freeScrollTimer = 5;
  Start("tstWlRoom");
  for (int frame = 0; frame < 10; ++frame) world().RunFrame();
  EXPECT_EQ(TheGame().playTime, 10);
  EXPECT_EQ(TheGame().freeScrollTimer, 0) << "and no lower";
  MakeRoom("rmMainMenu");
  RoomGoto("rmMainMenu");
  world().RunFrame();
  const double before = TheGame().playTime;
  for (int frame = 0; frame < 10; ++frame) world().RunFrame();
  EXPECT_EQ(TheGame().playTime, before);
}

// The first pad in the player's hands, every rumble it is asked for kept, in the world loop's room;
// the input state comes back as it was.
class WorldLoopPad : public WorldLoop {
 protected:
  void SetUp() override {
    WorldLoop::SetUp();
    savedInput_ = GameInput();
    pads.Push(InputEvent::PadConnected(0, "pad"));
    pads.BeginFrame();
    GameInput() = InputGlobals{};
    GameInput().gamepadIndex = 0;
    Start("tstWlRoom");
    SetWorldInput(&pads);
    GameOptions().inputMethod = InputMethod::Gamepad1;
  }
  void TearDown() override {
    SetWorldInput(nullptr);
    GameInput() = savedInput_;
    WorldLoop::TearDown();
  }
  RumblePlatform platform;
  Input pads{&platform};

 private:
  InputGlobals savedInput_;
};

TEST_F(WorldLoopPad, APadRumbleLastsItsFramesAndTheKeyboardFeelsNone) {
  PadRumble(1, 0.25, 3);
  ASSERT_EQ(platform.rumbles.size(), 1u);
  EXPECT_DOUBLE_EQ(platform.rumbles[0].left, 1);
  EXPECT_DOUBLE_EQ(platform.rumbles[0].right, 0.25);
  for (int frame = 0; frame < 2; ++frame) world().RunFrame();
  EXPECT_EQ(platform.rumbles.size(), 1u) << "still running";
  world().RunFrame();
  ASSERT_EQ(platform.rumbles.size(), 2u);
  EXPECT_DOUBLE_EQ(platform.rumbles[1].left + platform.rumbles[1].right, 0) << "stopped after 3 frames";

  GameOptions().inputMethod = InputMethod::KeyboardMouse;
  PadRumble(1, 1);
  for (int frame = 0; frame < 20; ++frame) world().RunFrame();
  EXPECT_EQ(platform.rumbles.size(), 2u);

  // With no world controller nothing would stop the motors again, so they are not started.
  GameOptions().inputMethod = InputMethod::Gamepad1;
  DestroyInstance(*TheWorldControl(), false);
  world().RunFrame();
  ASSERT_EQ(TheWorldControl(), nullptr);
  PadRumble(1, 1);
  EXPECT_EQ(platform.rumbles.size(), 2u);
}

// A hurt player is felt in the hands at full strength, a creature's end at 0.8, and it jolts the view;
// a creature that goes without drops goes without either.
TEST_F(WorldLoopPad, AHurtPlayerAndACreaturesEndPulseThePad) {
  objPlayer& player = *Create<objPlayer>(100, 100);
  player.hp = player.hpMax = 6;
  ASSERT_TRUE(DmgPlayer(1));
  ASSERT_EQ(platform.rumbles.size(), 1u);
  EXPECT_DOUBLE_EQ(platform.rumbles[0].left, 1);
  EXPECT_DOUBLE_EQ(platform.rumbles[0].right, 1);
  for (int frame = 0; frame < 20; ++frame) world().RunFrame();

  TheWorldControl()->shake = 0;
  const std::size_t before = platform.rumbles.size();
  DestroyInstance(*Create<tstWlCritter>(200, 200));
  ASSERT_EQ(platform.rumbles.size(), before + 1);
  EXPECT_DOUBLE_EQ(platform.rumbles.back().left, 0.8);
  EXPECT_EQ(std::abs(TheWorldControl()->shake), 1);
  for (int frame = 0; frame < 20; ++frame) world().RunFrame();

  TheWorldControl()->shake = 0;
  const std::size_t quiet = platform.rumbles.size();
  Ref<tstWlCritter> gone = Create<tstWlCritter>(200, 200);
  gone->noDrops = true;
  DestroyInstance(*gone);
  EXPECT_EQ(platform.rumbles.size(), quiet);
  EXPECT_EQ(TheWorldControl()->shake, 0);
}

// A blast is felt in the hands, at full strength on both motors.
TEST_F(WorldLoopPad, ABlastPulsesThePad) {
  ExplosionCreate(200, 200, 64, false);
  world().RunFrame();
  ASSERT_FALSE(platform.rumbles.empty());
  EXPECT_DOUBLE_EQ(platform.rumbles[0].left, 1);
  EXPECT_DOUBLE_EQ(platform.rumbles[0].right, 1);
}

TEST_F(WorldLoop, TheFirstPadsSticksIgnoreAQuarterOfTheirTravel) {
  Input pads;
  pads.Push(InputEvent::PadConnected(0, "pad"));
  pads.Push(InputEvent::PadConnected(1, "pad"));
  pads.Push(InputEvent::PadAxis(0, pad::kLeftStickX, 0.2));
  pads.Push(InputEvent::PadAxis(1, pad::kLeftStickX, 0.2));
  pads.BeginFrame();
  SetWorldInput(&pads);
  WorldControlCreate();
  EXPECT_EQ(pads.PadAxis(0, pad::kLeftStickX), 0);
  EXPECT_DOUBLE_EQ(pads.PadAxis(1, pad::kLeftStickX), 0.2);
  SetWorldInput(nullptr);
}

// A structure's reach fades in round it while the player stands within it, as the settings allow, and
// a culled one is woken only for the drawing.
TEST_F(WorldLoop, AreaCirclesShowWhileThePlayerStandsWithinTheirReach) {
  Start("tstWlRoom");
  world().RunFrame();
  Players().clear();
  tstWlAlly& player = Place<tstWlAlly>(500, 500);
  Players().push_back(Ref<parEntity>(player));
  Ref<objPowerPlant> plant = Create<objPowerPlant>(560, 500);
  ASSERT_TRUE(plant);
  // Without the building table and the art it would have no hit points and no box.
  plant->hp = plant->hpMax = 100;
  plant->SetSprite(SquareSprite("sprSquare16", 16));
  const auto shown = [&] { return plant->aoeAlpha; };
  const auto run = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) world().RunFrame();
  };

  GameOptions().showAoe = AoeMode::No;
  run(30);
  EXPECT_EQ(shown(), 0);
  GameOptions().showAoe = AoeMode::BuildOnly;
  run(30);
  EXPECT_EQ(shown(), 0) << "nothing is being built";
  GameOptions().showAoe = AoeMode::Yes;
  run(30);
  EXPECT_NEAR(shown(), 0.125, 1e-9);

  // Far out of its reach and out of view, the circle fades and the plant sleeps on.
  player.x = 1200;
  TheCameraRect() = {1100, 1100, 1300, 1300};
  CullObject(KindOf<parStructure>());
  ASSERT_FALSE(plant->Active());
  run(3);
  EXPECT_NEAR(shown(), 0.125 - 3 * 0.009, 1e-9);
  EXPECT_FALSE(plant->Active());
}

}  // namespace
