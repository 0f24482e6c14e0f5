#pragma once

#include <string_view>

#include "engine/input/input.h"
#include "input/logical_input.h"

// Rebinding takes two steps: catch the next key, mouse button, pad button or stick direction the
// player uses, then store it in one slot of one table, moving it away from whatever held it before.

// The code used this frame, or kUnbound. Listens to keyboard and mouse with that input method and to
// the chosen pad otherwise. The first keyboard call of a capture ignores what is already down or
// typed, so the press that opened the capture is not taken as the new binding.
int InputDetect(Input& devices);

// Puts `bind` in the slot; any other input holding it gets the slot's old code in its place. The pad's
// start button cannot be given away. The fixed inputs keep their defaults, and the configuration is
// written. `type` "keyboard" means the keyboard table, anything else the pad table.
void InputReassign(LogicalInput input, int slot, int bind, std::string_view type);
