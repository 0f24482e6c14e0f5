#pragma once

#include "core/options.h"

// The one option list of the process, made with its defaults at start-up and never destroyed.
Options& GameOptions();

// Whether the player plays by keyboard and mouse, so that the pointer is what aims and chooses.
inline bool PointerMode() { return GameOptions().inputMethod == InputMethod::KeyboardMouse; }
// Whether the player plays by touch, on a phone or a console's screen.
inline bool TouchMode() { return GameOptions().inputMethod == InputMethod::Touch; }
