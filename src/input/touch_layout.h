#pragma once

#include "core/options.h"
#include "input/touch_routing.h"

// Where the touch controls sit the first time the game runs: the stick in the lower left, the action
// and dash buttons in the lower right, those and the two prompt buttons above them clear of the display's
// notch. The layout lives in the option list, three presets of it, so the player's own arrangement is saved
// with the other settings; these defaults fill all three once and never again.

// The first-run record of one control for a GUI of that size; `notch` is the right safe-area inset in
// GUI pixels, 0 where the display has none.
TouchPlace TouchLayoutDefaults(TouchControl control, const TouchArt& art, double guiWidth, double guiHeight,
                               double notch);

// Lays out all three presets alike, floating stick, preset 1 active; only while no layout exists yet
// (active preset 0). Returns whether it did. Writing the configuration is left to the next save.
bool FirstRunTouchLayout(Options& options, const TouchArt& art, double guiWidth, double guiHeight,
                         double notch);
