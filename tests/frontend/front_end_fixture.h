#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/game_host.h"
#include "core/game_state.h"
#include "engine/graphics/sprite.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "engine/runtime/room.h"
#include "input/logical_input.h"
#include "save/game_config.h"
#include "ui/ui_fixture.h"

// The front end's screens on a 1280 x 720 GUI, with the baked sprites (their sizes lay the screens out),
// a data folder of their own and the rooms they go between.
class FrontEndTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    const std::filesystem::path assets = FindAssetsFolder();
    if (assets.empty() || !LoadSpriteBank(assets.string()))
      GTEST_SKIP() << "no baked assets beside the tests";
    ASSERT_TRUE(FilesOpen(folder_.Path() / "data", folder_.Path() / "assets"));
    TheRooms().Clear();
    for (const char* name :
         {"rmLoading", "rmSaveExplain", "rmInputSelect", "rmMainMenu", "rmGame", "rmOther"}) {
      TheRooms().Add(RoomData{.name = name, .width = 320, .height = 180});
    }
    TheGame() = GameState{};
    TheGameEntry() = GameEntry{};
    savedConfig_ = TheGameConfig();
  }
  void TearDown() override {
    // Starting a game reads the settings files of this folder; the next test starts from the old ones.
    TheGameConfig() = savedConfig_;
    GameInput().saveConfig = nullptr;
    UiTest::TearDown();
    TheRooms().Clear();
  }
  // Frames until `done` holds, at most `limit`; the number of frames run.
  template <class Done>
  int FramesUntil(Done done, int limit = 1000) {
    for (int frame = 1; frame <= limit; ++frame) {
      Frame();
      if (done()) return frame;
    }
    return -1;
  }
  // Presses and lets go at a GUI point, after the pointer has rested there (a hover comes first).
  void Click(Vec2 at) {
    Frame(PointerAt(at.x, at.y));
    Frame(PointerAt(at.x, at.y, true));
    Frame(PointerAt(at.x, at.y));
  }
  static Vec2 Centre(const uiNode& node) {
    return {(node.bbox.left + node.bbox.right) / 2, (node.bbox.top + node.bbox.bottom) / 2};
  }

  TempFolder folder_;
  GameConfig savedConfig_;
};
