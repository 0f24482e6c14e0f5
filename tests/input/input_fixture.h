#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/game_options.h"
#include "engine/input/input.h"
#include "input/input_update.h"
#include "input/logical_input.h"
#include "input/touch_routing.h"

// A fresh input layer on a headless device set, with frames that push engine events and run the
// input update, as the world controller's begin step does.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameOptions() = Options{};
    GameInput() = InputGlobals{};
    Mobile() = TouchController{};
    InputInit();
  }

  void UseMethod(InputMethod method) { GameOptions().inputMethod = method; }

  void Frame(std::initializer_list<InputEvent> events = {}, const InputFrameFacts& facts = {}) {
    for (const InputEvent& event : events) devices.Push(event);
    devices.BeginFrame();
    InputUpdate(devices, facts);
  }

  static InputState Slot(LogicalInput input, int slot) { return Status(input)[slot]; }

  Input devices;
};
