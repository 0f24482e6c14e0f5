#pragma once

#include "core/options.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"
#include "input/logical_input.h"

class Input;

// The object of the input-select room, which the game passes at start-up and on every return to the
// title. Entering the room sets up a fresh game state; the object then settles the input method for
// the platform, writes the configuration and moves on to the next room. It offers no choice and shows
// nothing.
class objInputSelect : public Instance {
 public:
  // The work is done; it runs once a visit.
  bool init = false;

  void OnBeginStep() override;
  void OnDraw() override {}

  TILLWICK_FIELDS(objInputSelect, Instance, init)
};

// Keyboard and mouse on the desktops, touch everywhere else: phones, tablets and consoles, where a pad
// that turns up later takes over from touch.
InputMethod PlatformInputMethod(GamePlatform platform);
// What the pass sets: the platform's method, except on a console with a pad already connected, where
// the pad goes on driving the game. Phones keep touch until a pad is discovered again.
InputMethod InputMethodAtSelect(GamePlatform platform, const Input* devices);
