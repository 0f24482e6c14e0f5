#pragma once

#include <string_view>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "engine/base/math.h"

// What the two skill screens draw alike: the socket of each branch, and text ringed in black; and where
// the skill and feats windows of a two-player game stand over the running game.

// A window's box in GUI pixels, fixed when the window is made.
struct GuiWindowBox {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;

  // Four fifths of the GUI each way, in whole tiles, centred.
  void PlaceCentred(double tile);
  bool InsideWindow(Vec2 p) const;
};

// The socket sprite of the skill's branch; its frames are dim, ready and learned.
SpriteId SkillBorderSprite(int skill);
// Text in `color` with a one-step black ring at `scale`, wrapped at `wrap` pixels when positive.
void DrawSkillText(double x, double y, std::string_view text, double scale, Color color, double alpha = 1,
                   double wrap = -1);
