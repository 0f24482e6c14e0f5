#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_state.h"
#include "engine/runtime/fixture.h"
#include "engine/runtime/paths/path_grid.h"
#include "net/session/kill_credit.h"
#include "net/session/roles.h"
#include "objects/path_rebuild.h"
#include "objects/player_find.h"
#include "objects/rewards.h"
#include "objects/solid_grid.h"
#include "objects/world_flags.h"
#include "player/progress_queries.h"
#include "player/skills.h"
#include "world/instance_registry.h"

// The player's gear as a test sets it: the demon pickaxe in hand.
class DemonPickaxeInHand : public ProgressSource {
 public:
  bool HasBuff(Buff) const override { return false; }
  bool HasGear(Item item) const override { return item == Item::DemonPickaxe; }
  double AmuletCalculate(double count) const override { return count; }
};

// A fresh world with empty grids, no players and no session for every test.
class ObjectsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Reset();
    world().SetRoomSize(kSolidGridCells * kSolidCellSize, kSolidGridCells * kSolidCellSize);
  }
  void TearDown() override {
    Reset();
    RuntimeTest::TearDown();
  }

  // Places an instance with a square mask of `size` pixels, its origin at the top left, and only then
  // runs its create event, as a room file's instances are made.
  template <class T>
  T& Place(double x, double y, int size = 16) {
    return PlaceWith<T>(x, y, SquareSprite("sprSquare" + std::to_string(size), size));
  }
  template <class T>
  T& PlaceWith(double x, double y, SpriteId sprite) {
    Instance& made = world().Register(std::make_unique<T>(), KindOf<T>(), x, y, 0);
    made.SetSprite(sprite);
    made.OnCreate();
    return static_cast<T&>(made);
  }
  // A sprite of `width` by `height` pixels, all of it collision box, origin at the top left.
  static SpriteId BoxSprite(int width, int height) {
    const std::string name = "sprBox" + std::to_string(width) + "x" + std::to_string(height);
    if (SpriteId found = FindSprite(name)) return found;
    SpriteInfo info;
    info.name = name;
    info.width = width;
    info.height = height;
    info.frames.assign(1, SpriteFrame{.width = width, .height = height});
    info.box = {0, 0, width - 1, height - 1};
    info.shape = MaskShape::Rectangle;
    return AddSprite(info);
  }

 private:
  static void Reset() {
    ClearSolidGrid();
    // The world is freed without each instance's clean-up: the kinds' lists start empty again.
    RegistryClear();
    Players().clear();
    // A world reset frees the player without its clean-up, so nothing else forgets it as the receiver.
    SetXpReceiver(nullptr);
    SetNetRole(NetRole::NotConnected);
    SetOwnRelayId(0);
    SetGainXpTarget(std::nullopt);
    SetDropItemRecord(std::nullopt);
    TheWorldFlags() = {};
    // Nothing learned or chosen in one test carries into the next.
    SkillsNewGame();
    ResetGameState();
    ResizePathGrid(kSolidGridCells * kSolidCellSize, kSolidGridCells * kSolidCellSize);
    WorldPathGrid().Refresh();
  }
};
