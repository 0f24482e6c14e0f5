#include <gtest/gtest.h>

#include <algorithm>

#include "../crafting/crafting_fixture.h"
#include "input/logical_input.h"
#include "inventory/tools.h"
#include "objects/solid_grid.h"
#include "world/floors.h"
#include "world/objLocomotive.h"
#include "world/rails.h"
#include "world/terrain.h"

namespace {

constexpr double kCell = 16;
constexpr int kRail = static_cast<int>(FloorKind::Railroad);

double At(int cell) { return cell * kCell + 8; }

// Dry land over the first 40 by 40 cells, the player on it and a locomotive driven by held inputs.
class LocomotiveTest : public SpritedCraftingTest {
 protected:
  void SetUp() override {
    SpritedCraftingTest::SetUp();
    Terrain& terrain = TheGameWorld().terrain;
    for (double x = 0; x < 40 * kCell; x += kCell)
      for (double y = 0; y < 40 * kCell; y += kCell)
        terrain.AddTile(x, y, kFullTile, terrain.lands.GetBiome(x, y));
  }
  void TearDown() override {
    for (auto& status : GameInput().inputStatus) status = {InputState::Idle, InputState::Idle};
    SpritedCraftingTest::TearDown();
  }
  static void Lay(int column, int row) {
    CreateTile(At(column), At(row), kRail);
    TheFloors().EndFrame();
  }
  static void LayLoop(int left, int top, int right, int bottom) {
    for (int c = left; c <= right; ++c) {
      Lay(c, top);
      Lay(c, bottom);
    }
    for (int r = top + 1; r < bottom; ++r) {
      Lay(left, r);
      Lay(right, r);
    }
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) TheWorld().RunFrame();
  }
  // One step with the input pressed, as its first frame down.
  static void Press(LogicalInput input) {
    Status(input) = {InputState::Pressed, InputState::Idle};
    TheWorld().RunFrame();
    Status(input) = {InputState::Idle, InputState::Idle};
  }
  objLocomotive& Locomotive(int column, int row) { return *Create<objLocomotive>(At(column), At(row)); }
  static objPlayer& Player() { return *LocalPlayer(); }
};

// Boarded, a tap of a direction sends it round the loop, and at the end of each round it plans on the
// way it was sent, so it keeps circling with the player carried along unseen.
TEST_F(LocomotiveTest, ATapSendsItRoundALoopAgainAndAgain) {
  LayLoop(10, 10, 14, 13);
  objLocomotive& loco = Locomotive(12, 13);
  EXPECT_EQ(loco.hp, 10);
  loco.OnUserEvent(GameObject::kUse);
  EXPECT_EQ(Player().onMinecart.Get(), &loco);
  Frames(1);
  EXPECT_FALSE(loco.usable);
  EXPECT_FALSE(Player().canMove);
  Press(LogicalInput::Right);
  EXPECT_TRUE(loco.locoActive);
  EXPECT_EQ(WorldSolidGrid().Get(12, 13), kFreeCell) << "a moving locomotive holds no cell";
  double top = loco.y;
  double left = loco.x;
  bool headedUp = false;
  // A round is 14 cells at 2.25 pixels a step: about 100 steps. Three rounds.
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    top = std::min(top, loco.y.Get());
    left = std::min(left, loco.x.Get());
    headedUp = headedUp || loco.imageIndex == 3;
    ASSERT_TRUE(loco.locoActive || loco.locoDirection == kRailRight) << i;
  }
  EXPECT_EQ(top, At(10));
  EXPECT_EQ(left, At(10));
  EXPECT_TRUE(headedUp) << "the right side is driven up";
  EXPECT_NEAR(Player().x, loco.x, 1e-9);
  EXPECT_NEAR(Player().y, loco.y - 2, 1e-9);
  EXPECT_TRUE(loco.locoActive);
}

// At a dead end it stands and plans again every step; rails laid ahead take it on by itself. A way the
// piece under it does not run is refused and it stays.
TEST_F(LocomotiveTest, ADeadEndIsWaitedAtUntilTheTrackGoesOn) {
  for (int c = 10; c <= 13; ++c) Lay(c, 10);
  objLocomotive& loco = Locomotive(10, 10);
  loco.OnUserEvent(GameObject::kUse);
  Frames(1);
  Press(LogicalInput::Up);
  EXPECT_FALSE(loco.locoActive) << "straight rails run no way up";
  EXPECT_EQ(loco.x, At(10));
  Frames(20);
  Press(LogicalInput::Right);
  Frames(60);
  EXPECT_EQ(loco.x, At(13));
  EXPECT_FALSE(loco.locoActive);
  EXPECT_EQ(loco.locoDirection, kRailRight) << "planned again every step";
  Lay(14, 10);
  Lay(15, 10);
  Frames(20);
  EXPECT_EQ(loco.x, At(15));
}

// A held direction plans again every 15 steps from wherever the locomotive is, between two cells too,
// and it goes on from there without stepping back to the middle of the cell it stands on.
TEST_F(LocomotiveTest, AHeldDirectionDrivesOnSmoothly) {
  for (int c = 10; c <= 20; ++c) Lay(c, 10);
  objLocomotive& loco = Locomotive(10, 10);
  loco.OnUserEvent(GameObject::kUse);
  Frames(1);
  Status(LogicalInput::Right) = {InputState::Held, InputState::Idle};
  double last = loco.x;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    ASSERT_GE(loco.x, last) << i;
    last = loco.x;
  }
  EXPECT_GT(loco.x, At(16));
}

// Interact on the step of boarding does not set the player down; on a later step it does, on the
// first dry free cell below, right, above or left of the locomotive.
TEST_F(LocomotiveTest, LeavingSetsThePlayerOnTheFirstDryFreeCell) {
  for (int c = 10; c <= 12; ++c) Lay(c, 20);
  objLocomotive& loco = Locomotive(11, 20);
  Terrain& terrain = TheGameWorld().terrain;
  terrain.ZoneFloorTilemapFetch(At(11), At(21)).Set(11, 21, 0);
  ASSERT_TRUE(terrain.WaterCollision(At(11), At(21)));
  parObject& block = Place<parObject>(12 * kCell, 20 * kCell);
  ASSERT_EQ(WorldSolidGrid().Get(12, 20), block.Id());
  loco.OnUserEvent(GameObject::kUse);
  Press(LogicalInput::Interact);
  EXPECT_EQ(Player().onMinecart.Get(), &loco) << "the press that boarded it";
  Frames(1);
  Press(LogicalInput::Interact);
  EXPECT_FALSE(Player().onMinecart);
  EXPECT_TRUE(loco.usable);
  EXPECT_EQ(WorldSolidGrid().Get(11, 20), loco.Id());
  EXPECT_EQ(Player().x, At(11));
  EXPECT_EQ(Player().y, At(19)) << "below is water and to the right a block";
  EXPECT_TRUE(Player().visible);
}

// Broken while ridden, it lets its driver go beside it, gives its item back and no experience; with
// Architecture learned it stands twice the hits.
TEST_F(LocomotiveTest, ADestroyedLocomotiveSetsItsDriverDown) {
  Learn({Skill::Architecture});
  Lay(10, 10);
  objLocomotive& loco = Locomotive(10, 10);
  EXPECT_EQ(loco.hpMax, 20);
  loco.OnUserEvent(GameObject::kUse);
  Frames(1);
  const double xpBefore = Player().xp;
  loco.hp = 0;
  Frames(2);
  EXPECT_EQ(TheWorld().Count(KindOf<objLocomotive>()), 0);
  EXPECT_FALSE(Player().onMinecart);
  EXPECT_TRUE(Player().canMove);
  EXPECT_EQ(Player().x, At(10));
  EXPECT_EQ(Player().y, At(11));
  EXPECT_EQ(Player().xp, xpBefore);
  EXPECT_TRUE(std::find(drops_.begin(), drops_.end(), Drop{Item::Locomotive, 1, false}) != drops_.end());
}

// The hammer mends a building, the locomotive and a spike trap by 15 % of their most hit points, never
// past it, and the green of the mend wears off; anything else it strikes only tires the player, and a
// swing at nothing costs nothing.
TEST_F(LocomotiveTest, TheHammerMendsBuildingsTheLocomotiveAndSpikeTraps) {
  const auto spent = [](double& before) {
    const double now = Player().energy + Player().eat;
    const double cost = before - now;
    before = now;
    return cost;
  };
  double energy = Player().energy + Player().eat;
  struct Case {
    const char* kind;
    bool mended;
  };
  for (const Case c : {Case{"objLocomotive", true}, Case{"objFurnace", true}, Case{"objSpikes", true},
                       Case{"objRock", false}}) {
    auto* target = dynamic_cast<GameObject*>(TheWorld().Create(FindKind(c.kind), At(5), At(5)));
    ASSERT_NE(target, nullptr) << c.kind;
    target->hpMax = 20;
    target->hp = 4;
    Player().selectionData = {target->Id(), objPlayer::kSelStructure};
    EXPECT_EQ(UseHammer(ToId(Item::Hammer)), c.mended) << c.kind;
    EXPECT_NEAR(spent(energy), 0.35, 1e-9) << c.kind;
    EXPECT_EQ(target->hp, c.mended ? 7 : 4) << c.kind;
    EXPECT_EQ(target->blend, (c.mended ? Color{0, 255, 0} : colors::kWhite)) << c.kind;
    if (!c.mended) continue;
    EXPECT_EQ(target->flash, 8) << c.kind;
    target->hp = 19;
    UseHammer(ToId(Item::Hammer));
    EXPECT_EQ(target->hp, 20) << c.kind;
    spent(energy);
    // The spike trap fades its own tint; the buildings' parent fades theirs.
    const Ref<GameObject> kept(*target);
    Frames(120);
    if (std::string_view(c.kind) == "objSpikes") continue;
    ASSERT_TRUE(kept.Get()) << c.kind;
    EXPECT_EQ(kept->blend, colors::kWhite) << c.kind << " stays tinted";
    DestroyInstance(*kept.Get(), false);
  }
  Player().selectionData = {-4, objPlayer::kSelNothing};
  EXPECT_FALSE(UseHammer(ToId(Item::Hammer)));
  EXPECT_EQ(spent(energy), 0);
}

// The pickaxe lifts a rail without tiring the player and gives the rail back where it lay.
TEST_F(LocomotiveTest, ThePickaxeLiftsARailForNoEnergy) {
  const InputMethod method = GameOptions().inputMethod;
  GameOptions().inputMethod = InputMethod::Gamepad1;
  Player().x = At(2);
  Player().y = At(2);
  Player().facing = 1;
  Lay(3, 2);
  Player().selectionData = {-10, objPlayer::kSelFloor};
  const double energy = Player().energy + Player().eat;
  EXPECT_FALSE(UsePickaxe(ToId(Item::BasicPickaxe)));
  GameOptions().inputMethod = method;
  EXPECT_FALSE(CheckTilemap(At(3), At(2), kRail));
  EXPECT_EQ(Player().energy + Player().eat, energy);
  EXPECT_TRUE(std::find(drops_.begin(), drops_.end(), Drop{Item::Railroad, 1, true}) != drops_.end());
}

}  // namespace

namespace {

// The partner's copy takes the host's place, heading and route, and holds its cell once the host's
// stands again; a state that points off the room is refused and changes nothing.
TEST_F(LocomotiveTest, ThePartnersCopyFollowsTheHostsJourney) {
  for (int c = 10; c <= 20; ++c) Lay(c, 10);
  objLocomotive& host = Locomotive(10, 10);
  objLocomotive& copy = Locomotive(10, 12);
  host.OnUserEvent(GameObject::kUse);
  Frames(1);
  Press(LogicalInput::Right);
  Frames(10);
  NetMessage state;
  MessageWriter writer(state);
  host.write_to_buffer_of_synced_object(writer);
  MessageReader reader(state);
  copy.read_from_buffer_of_synced_object(reader, false);
  ASSERT_TRUE(reader.Complete());
  EXPECT_EQ(copy.x, host.x);
  EXPECT_EQ(copy.imageIndex, 2) << "heading right";
  EXPECT_TRUE(copy.locoActive);
  EXPECT_EQ(WorldSolidGrid().Get(10, 12), kFreeCell) << "the copy left its cell";
  Frames(120);
  EXPECT_EQ(copy.x, At(20)) << "along the host's route to its end";
  EXPECT_FALSE(copy.locoActive);

  NetMessage bad;
  MessageWriter badWriter(bad);
  badWriter(1e7f), badWriter(0.0f), badWriter(std::uint8_t{0}), badWriter(true), badWriter(std::uint8_t{0}),
      badWriter(0.0f);
  MessageReader badReader(bad);
  copy.read_from_buffer_of_synced_object(badReader, false);
  EXPECT_TRUE(badReader.Failed());
  EXPECT_EQ(copy.x, At(20));
}

}  // namespace
