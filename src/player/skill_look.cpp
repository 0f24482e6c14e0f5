/*
 * Supplies the window box, branch socket and ringed text that the skill screens share, computing
 * each from its arguments and the current GUI size.
 */
#include "player/skill_look.h"

#include <cmath>
#include <utility>

#include "assets/art/ui.h"
#include "engine/graphics/draw.h"

void GuiWindowBox::PlaceCentred(double tile) {
  const double gw = GuiWidth();
  const double gh = GuiHeight();
  // Rounding down keeps whole tiles: a GUI 1280 wide with 48-pixel tiles gives 1024 / 48 = 21.3,
  // so 21 tiles, 1008 wide and 136 from the left.
  width = std::floor(gw * 0.8 / tile) * tile;
  height = std::floor(gh * 0.8 / tile) * tile;
  left = (gw - width) / 2;
  top = (gh - height) / 2;
}

bool GuiWindowBox::InsideWindow(Vec2 p) const {
  return p.x >= left && p.x <= left + width && p.y >= top && p.y <= top + height;
}

SpriteId SkillBorderSprite(int skill) {
  if (skill < 16) return sprSkillBorderIndustry;
  if (skill < 32) return sprSkillBorderEconomy;
  if (skill < 48) return sprSkillBorderForaging;
  return sprSkillBorderMagic;
}

void DrawSkillText(double x, double y, std::string_view text, double scale, Color color, double alpha,
                   double wrap) {
  SetAlpha(alpha);
  SetColor(colors::kBlack);
  for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
    DrawTextExtTransformed(x + dx * scale, y + dy * scale, text, 20, wrap, scale, scale, 0);
  }
  // The colour goes on last, over the four black copies.
  SetColor(color);
  DrawTextExtTransformed(x, y, text, 20, wrap, scale, scale, 0);
  SetColor(colors::kWhite);
  SetAlpha(1);
}
