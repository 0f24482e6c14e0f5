#pragma once

#include "core/options.h"

// Where the touch controls sit the first time the game runs: the stick in the lower left, the action
// and dash buttons in the lower right, the two prompt buttons above them clear of the display's notch.
// The layout lives in the option list, three presets of it, so the player's own arrangement is saved
// with the other settings; these defaults fill all three once and never again.

// The image sizes that the first-run positions are worked out from, in GUI pixels.
struct TouchLayoutArt {
  double stickWidth = 0;
  double stickHeight = 0;
  // The round face behind the action button.
  double buttonWidth = 0;
  double glyphWidth = 0;
  double glyphHeight = 0;
};

TouchLayoutArt TouchLayoutArtFromSprites();

// The first-run record of one control for a GUI of that size; `notch` is the right safe-area inset in
// GUI pixels, 0 where the display has none.
TouchPlace TouchLayoutDefaults(TouchControl control, const TouchLayoutArt& art, double guiWidth,
                               double guiHeight, double notch);

// Lays out all three presets alike, floating stick, preset 1 active; only while no layout exists yet
// (active preset 0). Returns whether it did. Writing the configuration is left to the next save.
bool FirstRunTouchLayout(Options& options, const TouchLayoutArt& art, double guiWidth, double guiHeight,
                         double notch);
