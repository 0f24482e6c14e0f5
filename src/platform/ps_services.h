#pragma once

#include <array>
#include <map>

#include "engine/runtime/reflection.h"

// The PlayStation 4's own start-up: the network-platform libraries with the title's credentials, the
// table of trophies, and on every system notice the pad that drives the game, its light bar, its
// trophies and its speakers.

struct PsGlobals {
  // The light-bar colour of the active pad: pure blue (blue is the high byte).
  int NEUTRAL_GAMEPAD_COLOR = 16711680;
  std::array<int, 4> PS4_GAMEPAD_SOUND_EMITTERS{-1, -1, -1, -1};
  TILLWICK_FIELDS(PsGlobals, NoFields, NEUTRAL_GAMEPAD_COLOR)
};
PsGlobals& ThePs();

// Feat number to trophy number.
const std::map<int, int>& Ps4AchievementMap();

void PSInit();
void PSInitGraphics();
void PSGetGamepadID();
void PSInitGamepadSpeakers();
void PSFreeGamepadSpeakers();
// What the file queue's handler of system notices calls on this console, for every notice.
void PSSystemEvent();
