#pragma once

#include "engine/graphics/draw.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "player/player_fixture.h"
#include "ui/ui_input.h"

// The player's full-screen windows on a 1280 x 720 GUI, with a session manager to ask; the frames run
// on the GUI input alone.
class PlayerWindowTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    EnsureNetManager();
    oldWidth_ = GuiWidth();
    oldHeight_ = GuiHeight();
    SetGuiSize(1280, 720);
  }
  void TearDown() override {
    SetNetRole(NetRole::NotConnected);
    TheUiInput() = UiInput{};
    SetGuiSize(oldWidth_, oldHeight_);
    PlayerTest::TearDown();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world().RunFrame();
  }

 private:
  int oldWidth_ = 0;
  int oldHeight_ = 0;
};
