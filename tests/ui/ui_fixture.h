#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_options.h"
#include "core/options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/runtime/world.h"
#include "ui/ui_input.h"
#include "ui/ui_manager.h"

// A menu that writes down what reaches its hooks, as "hover NAME", "click NAME" or "event NAME".
class tstMenu : public uiManager {
 public:
  std::vector<std::string> log;
  // Where the entries go; a test that outlives the menu points it at a list of its own.
  std::vector<std::string>* journal = &log;
  std::function<void(tstMenu&)> onClick;
  std::function<void(tstMenu&)> onEvent;
  void OnMenuEvent() override {
    journal->push_back("event " + eventCurrent);
    if (onEvent) onEvent(*this);
  }
  void OnNodeHover() override { journal->push_back("hover " + eventNodeName); }
  void OnNodeClick() override {
    journal->push_back("click " + eventNodeName);
    if (onClick) onClick(*this);
  }
  void OnNodeDragRelease() override { journal->push_back("release " + eventNodeName); }
};

// A fresh world on a 1280 x 720 GUI that draws nothing, keyboard and mouse, bouncy animations on.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    StartNullRenderer(1280, 720);
    SetGuiSize(1280, 720);
    saved_ = GameOptions();
    GameOptions().inputMethod = InputMethod::KeyboardMouse;
    GameOptions().bouncyAnimations = true;
    TheUiInput() = {};
  }
  void TearDown() override {
    ResetWorld();
    GameOptions() = saved_;
    TheUiInput() = {};
  }
  tstMenu& NewMenu() { return *Create<tstMenu>(0, 0, 0); }
  // One whole frame with this input; by default the pointer rests off the GUI.
  void Frame(const UiInput& input = PointerAt(-50, -50, false)) {
    TheUiInput() = input;
    TheWorld().RunFrame();
  }
  static UiInput PointerAt(double x, double y, bool pressed = false) {
    UiInput input;
    input.pointer = {x, y};
    input.pointerPressed = pressed;
    input.pointerHeld = pressed;
    return input;
  }

 private:
  Options saved_;
};
