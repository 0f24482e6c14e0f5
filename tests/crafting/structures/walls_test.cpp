/*
 * Runs walls, gates and bridges in the game world and checks their joining, hit points, drops and
 * passability. Wall creates an instance and sets its material afterwards, and the first frame then
 * works out its picture and hit points, so tests call Frames before reading them. Destruction acts
 * at once: neighbours let go and drops arrive without another frame. Bridges reuse the same
 * helpers but start with their hit points ready.
 */
#include <gtest/gtest.h>

#include "../crafting_fixture.h"
#include "app/game_host.h"
#include "assets/art/structures.h"
#include "crafting/structures/objBridge.h"
#include "crafting/structures/objFence.h"
#include "crafting/structures/wall_material.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/world.h"
#include "world/game_world.h"

namespace {

constexpr double kCell = 16;
constexpr int kWood = static_cast<int>(StructureType::Base);
constexpr int kStone = static_cast<int>(StructureType::Stone);

// Gives the centre of a cell, so cell 5 is at 5 * 16 + 8 = 88.
double At(int cell) { return cell * kCell + 8; }

// The game's own sprites, since the fences find each other by their boxes.
class WallsTest : public SpritedCraftingTest {
 protected:
  // A wall of the material at the cell, set up by its first step.
  template <class T = objFence>
  T& Wall(int column, int row, int type, int facedir = 1) {
    // Material and facing are written after creation but before any frame runs, which is what lets
    // the first step see them.
    Ref<T> made = Create<T>(At(column), At(row));
    made->type = type;
    made->facedir = facedir;
    return *made.Get();
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) TheWorld().RunFrame();
  }
  std::vector<Drop> DropsOf(Item item) const {
    std::vector<Drop> found;
    for (const Drop& drop : drops_)
      if (drop.item == item) found.push_back(drop);
    return found;
  }
};

TEST_F(WallsTest, FencesJoinTheirOwnMaterialOnly) {
  objFence& middle = Wall(5, 5, kWood);
  objFence& left = Wall(4, 5, kWood);
  objFence& right = Wall(6, 5, kWood);
  // Stands directly above the middle fence, so only the difference in material keeps the two
  // apart.
  objFence& stone = Wall(5, 4, kStone);
  Frames(1);
  EXPECT_EQ(middle.imageIndex, objFence::kLeft | objFence::kRight);
  EXPECT_EQ(left.imageIndex, objFence::kRight);
  EXPECT_EQ(right.imageIndex, objFence::kLeft);
  EXPECT_EQ(stone.imageIndex, 0) << "a stone wall does not join wood";
  EXPECT_EQ(stone.Sprite(), sprStoneFence);
  EXPECT_EQ(middle.Sprite(), sprFence);
}

TEST_F(WallsTest, AFenceBetweenTwoJoinsBothAndLetsGoWhenDestroyed) {
  // Columns 8 and 10 leave one empty cell between them, so neither joins until the middle fence
  // fills it.
  objFence& left = Wall(8, 8, kWood);
  objFence& right = Wall(10, 8, kWood);
  Frames(1);
  ASSERT_EQ(left.imageIndex, 0);
  objFence& middle = Wall(9, 8, kWood);
  Frames(1);
  EXPECT_EQ(left.imageIndex, objFence::kRight);
  EXPECT_EQ(right.imageIndex, objFence::kLeft);
  EXPECT_EQ(middle.imageIndex, objFence::kLeft | objFence::kRight);
  DestroyInstance(middle);
  // Read without running a frame: destroying the middle fence must itself refresh both neighbours.
  EXPECT_EQ(left.imageIndex, 0);
  EXPECT_EQ(right.imageIndex, 0);
  EXPECT_EQ(DropsOf(Item::Fence).size(), 1u) << "the fence comes back";
}

TEST_F(WallsTest, AGateTurnsWithItsNeighboursAndSwingsOnUse) {
  struct Case {
    bool across;
    int facedir;
    int shut;
  };
  // A gate between left and right neighbours rests at picture 0. Between upper and lower ones it
  // rests at 4 or 8, depending on facedir. The open picture is the next one, for example 5 after
  // 4.
  const Case cases[] = {{true, 1, 0}, {false, 1, 4}, {false, -1, 8}};
  int column = 10;
  for (const Case& c : cases) {
    // Steps of four give columns 14, 18 and 22, which leaves a gap between one case's walls and
    // the next.
    column += 4;
    auto& gate = Wall<objGate>(column, 20, kWood, c.facedir);
    if (c.across) {
      Wall(column - 1, 20, kWood);
      Wall(column + 1, 20, kWood);
    } else {
      Wall(column, 19, kWood);
      Wall(column, 21, kWood);
    }
    Frames(1);
    EXPECT_EQ(gate.imageIndex, c.shut) << column;
    EXPECT_EQ(gate.PassableFor(gate), false);
    gate.OnUserEvent(GameObject::kUse);
    Frames(1);
    EXPECT_EQ(gate.imageIndex, c.shut + 1) << column;
    EXPECT_EQ(gate.PassableFor(gate), true) << "creatures pass an open gate";
    gate.OnUserEvent(GameObject::kUse);
    Frames(1);
    EXPECT_EQ(gate.imageIndex, c.shut);
  }
}

TEST_F(WallsTest, HitPointsFollowTheMaterialAndDoubleWithArchitecture) {
  struct Case {
    int type;
    double plain;
  };
  const Case cases[] = {{kWood, 10}, {kStone, 15}, {static_cast<int>(StructureType::Cosmic), 65}};
  for (bool architecture : {false, true}) {
    Learn(architecture ? std::initializer_list<Skill>{Skill::Architecture} : std::initializer_list<Skill>{});
    // The walls of the first round stay standing, so the second gets its own row. The column step
    // of two per type keeps neighbours from touching.
    int row = architecture ? 30 : 40;
    for (const Case& c : cases) {
      objFence& wall = Wall(30 + 2 * c.type, row, c.type);
      Frames(1);
      EXPECT_EQ(wall.hpMax, c.plain * (architecture ? 2 : 1)) << c.type;
      EXPECT_EQ(wall.hp, wall.hpMax);
    }
  }
}

TEST_F(WallsTest, AGateGivesBackAGateAndAnUnknownMaterialNothing) {
  auto& gate = Wall<objGate>(50, 50, kStone);
  // Type 40 matches no material: the fence falls back to the wooden picture, yet gives no item
  // back.
  objFence& odd = Wall(60, 60, 40);
  Frames(1);
  EXPECT_EQ(odd.Sprite(), sprFence);
  DestroyInstance(gate);
  DestroyInstance(odd);
  EXPECT_EQ(DropsOf(Item::StoneGate).size(), 1u);
  EXPECT_TRUE(DropsOf(Item::StoneWall).empty());
  EXPECT_TRUE(DropsOf(Item::Fence).empty());
}

TEST(WallMaterialTest, WordsOfTheMaterials) {
  EXPECT_EQ(GetTypeName(0), "");
  EXPECT_EQ(GetTypeName(1), "Stone");
  EXPECT_EQ(GetTypeName(8), "Electronic");
  EXPECT_EQ(GetTypeName(11), "Void");
  // Numbers just past either end, 12 and -1, give an empty word like the base material.
  EXPECT_EQ(GetTypeName(12), "");
  EXPECT_EQ(GetTypeName(-1), "");
}

// --- Bridges -----------------------------------------------------------------------------------------

class BridgeTest : public WallsTest {
 protected:
  objBridge& Bridge(int column, int row) { return *Create<objBridge>(At(column), At(row)).Get(); }
};

TEST_F(BridgeTest, ThreeBlowsWhateverTheDamageAndWholeAgainAfterARest) {
  objBridge& bridge = Bridge(20, 20);
  // The plain reference can't be used once the bridge is gone, while the Ref then yields null and
  // can be tested.
  const Ref<objBridge> ref(bridge);
  bridge.OnHit();
  EXPECT_EQ(bridge.hp, 2);
  // Five seconds of rest, then 34 steps of healing.
  Frames(299);
  EXPECT_EQ(bridge.hp, 2);
  Frames(33);
  EXPECT_LT(bridge.hp, 3);
  Frames(1);
  EXPECT_EQ(bridge.hp, 3);
  // No frame runs between the blows, so no healing can come in between; the bridge goes in the
  // frame after the third.
  for (int blow = 0; blow < 3; ++blow) bridge.OnHit();
  Frames(1);
  EXPECT_EQ(ref.Get(), nullptr) << "three blows break it";
}

TEST_F(BridgeTest, SomeoneStandingOnItKeepsItWhole) {
  objBridge& bridge = Bridge(22, 20);
  LocalPlayer()->x = bridge.x;
  LocalPlayer()->y = bridge.y;
  bridge.OnHit();
  EXPECT_EQ(bridge.hp, 3);
  // The blow is ignored altogether: it doesn't start the rest before healing either.
  EXPECT_EQ(bridge.regenDelay, 0);
}

TEST_F(BridgeTest, ABrokenBridgeGivesBackTodaysPrice) {
  AddItem(Item::Wood, 1, {}, {Skill::Architecture, Skill::Carpentry});
  struct Case {
    std::initializer_list<Skill> skills;
    bool builder;
    int wood;
  };
  // From a base of 4 wood, each of the two skills takes off a quarter of the base, 4 - 1 - 1 = 2,
  // and the builder halves the rest to 1. The builder alone also gives 2.
  const Case cases[] = {{{}, false, 4},
                        {{Skill::Architecture, Skill::Carpentry}, false, 2},
                        {{}, true, 2},
                        {{Skill::Architecture, Skill::Carpentry}, true, 1}};
  for (const Case& c : cases) {
    // Learn replaces the skills of the previous case, so an empty list brings back the full price.
    Learn(c.skills);
    builder_ = c.builder;
    drops_.clear();
    DestroyInstance(Bridge(24, 24));
    EXPECT_EQ(DropsOf(Item::Wood), (std::vector<Drop>{{Item::Wood, c.wood, false}})) << c.wood;
  }
}

TEST_F(BridgeTest, ABridgeBelowLandGivesTheCliffFootBack) {
  Terrain& terrain = TheGameWorld().terrain;
  // Puts land in the cell directly above the first bridge. Only that bridge restores an edge, at
  // its cell's corner (480, 480) and not its centre (488, 488); the one at (40, 40) adds none.
  terrain.AddTile(At(30), At(29), kFullTile, terrain.lands.GetBiome(At(30), At(29)));
  DestroyInstance(Bridge(30, 30));
  DestroyInstance(Bridge(40, 40));
  EXPECT_EQ(TheGameWorld().waterEdges, (std::vector<Vec2>{{30 * kCell, 30 * kCell}}));
}

}  // namespace
