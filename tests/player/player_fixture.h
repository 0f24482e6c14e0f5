#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/game_options.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "input/input_update.h"
#include "input/logical_input.h"
#include "input/touch_routing.h"
#include "objects/objects_fixture.h"
#include "objects/rewards.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/ui_input.h"

// A world with the input layer on a headless device set: each frame pushes engine events, runs the
// input update as the world loop's begin step does, then one world frame.
class PlayerTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    GameOptions() = Options{};
    GameOptions().inputMethod = InputMethod::KeyboardMouse;
    GameInput() = InputGlobals{};
    Mobile() = TouchController{};
    InputInit();
    devices.Push(InputEvent::WindowResized(480, 270));
    devices.SetGuiSize(480, 270);
    ThePlayerWorld() = PlayerWorld{};
    ThePlayerWorld().devices = &devices;
    SkillsNewGame();
    TheSkillWorld() = SkillWorld{};
  }
  void TearDown() override {
    ThePlayerWorld() = PlayerWorld{};
    SetXpReceiver(nullptr);
    SkillsNewGame();
    TheSkillWorld() = SkillWorld{};
    ObjectsTest::TearDown();
  }

  objPlayer& Player(double x, double y) {
    objPlayer& player = PlaceWith<objPlayer>(x, y, BoxSprite(8, 4));
    player.SetMask(BoxSprite(8, 4));
    player.facing = 1;
    return player;
  }

  void Frame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& event : events) devices.Push(event);
    devices.BeginFrame();
    InputUpdate(devices);
    world().RunFrame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // A frame whose menus read the devices too, as in the game.
  void MenuFrame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& event : events) devices.Push(event);
    devices.BeginFrame();
    InputUpdate(devices);
    TheUiInput() = UiInputFromDevices(devices);
    world().RunFrame();
  }

  Input devices;
};
