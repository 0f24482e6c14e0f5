#pragma once

#include <map>
#include <utility>

#include "core/game_state.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/input/vk.h"
#include "engine/runtime/room.h"
#include "menus/land_offer.h"
#include "menus/objPlayerMenu.h"
#include "player/player_fixture.h"
#include "ui/ui_input.h"
#include "world/game_world.h"
#include "world/objPurchaseLand.h"

// Templates of plain ground, so that a bought land rises without the island's objects.
inline LandTemplates GroundTemplates() {
  LandTemplates templates;
  for (int t = 0; t < kLandTemplatesNeeded; ++t) templates.lands.push_back({.rows = {"...."}});
  return templates;
}

// The island room with its starting land and the player on it, with a null renderer on a 480 x 270 GUI.
class MenuTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // A world reset frees menus without their clean-up, so a last test's menu may still be listed.
    LandOfferHosts().clear();
    ResetGameWorld();
    ResetGameState();
    templates_ = GroundTemplates();
    TheGameWorld().templates = &templates_;
    TheGameWorld().terrain.lands.owned.Set(3, 3, true);
    RoomData room;
    room.name = "rmGame";
    room.width = room.height = kRoomSize;
    TheRooms().Add(room);
    EnterRoom("rmGame");
    TheUiInput() = {};
    StartNullRenderer(480, 270);
    SetGuiSize(480, 270);
    world().GetCamera() = {.x = 0, .y = 0, .width = kRoomSize, .height = kRoomSize * 270.0 / 480};
    player = &Player(672, 672);
    player->coins = 100;
  }
  void TearDown() override {
    TheUiInput() = {};
    ResetGameWorld();
    ResetGameState();
    PlayerTest::TearDown();
    LandOfferHosts().clear();
  }
  // A frame whose menus read the devices, as in the game.
  void Step(std::initializer_list<InputEvent> events = {}) { MenuFrame(events); }
  // The window point over a room point, for the camera of the test.
  static InputEvent MouseAtRoom(double x, double y) {
    return InputEvent::MouseMove(x * 480 / kRoomSize, y * 480 / kRoomSize);
  }
  objPlayerMenu& OpenBuyLand() {
    objPlayerMenu& menu = *Create<objPlayerMenu>(0, 0, 0);
    menu.SelectTab(objPlayerMenu::kBuyLand, true);
    return menu;
  }
  // Live markers by land, with their prices.
  std::map<std::pair<int, int>, long long> Markers() {
    std::map<std::pair<int, int>, long long> found;
    world().ForEach<objPurchaseLand>([&](objPurchaseLand& marker) {
      if (!marker.kill) found[{LandOf(marker.x), LandOf(marker.y)}] = marker.cost;
    });
    return found;
  }
  int AllMarkers() { return world().Count(KindOf<objPurchaseLand>()); }

  objPlayer* player = nullptr;

 private:
  LandTemplates templates_;
};
