#pragma once

#include <string_view>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"

// What the two skill screens draw alike: the socket of each branch, and text ringed in black.

// The socket sprite of the skill's branch; its frames are dim, ready and learned.
SpriteId SkillBorderSprite(int skill);
// Text in `color` with a one-step black ring at `scale`, wrapped at `wrap` pixels when positive.
void DrawSkillText(double x, double y, std::string_view text, double scale, Color color, double alpha = 1,
                   double wrap = -1);
