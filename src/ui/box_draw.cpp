#include "ui/box_draw.h"

#include <cmath>
#include <vector>

#include "assets/art/effects.h"
#include "engine/base/math.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "ui/draw_state.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180;
// The crafting pie over stations and machines, in pixels.
constexpr double kTimerRadius = 8;

}  // namespace

void DrawBoxExt(SpriteId sprite, double frame, double x1, double y1, double x2, double y2, double alpha,
                Color color) {
  const int c = GetSprite(sprite).width / 3;
  const double w = x2 - x1;
  const double h = y2 - y1;
  // A box smaller than its two corners squeezes the corners rather than turning the middle inside out.
  const double cx = std::min<double>(c, w / 2);
  const double cy = std::min<double>(c, h / 2);
  const double sx = c > 0 ? cx / c : 0;
  const double sy = c > 0 ? cy / c : 0;
  const double midW = w - 2 * cx;
  const double midH = h - 2 * cy;
  SetAlpha(alpha);
  auto piece = [&](int left, int top, int width, int height, double x, double y, double xscale,
                   double yscale) {
    if (xscale <= 0 || yscale <= 0) return;
    DrawSpritePart(sprite, frame, left, top, width, height, x, y, xscale, yscale, color, alpha);
  };
  piece(c, c, 1, 1, x1 + cx, y1 + cy, midW, midH);
  piece(0, 0, c, c, x1, y1, sx, sy);
  piece(2 * c, 0, c, c, x1 + w - cx, y1, sx, sy);
  piece(0, 2 * c, c, c, x1, y1 + h - cy, sx, sy);
  piece(2 * c, 2 * c, c, c, x1 + w - cx, y1 + h - cy, sx, sy);
  piece(0, c, c, 1, x1, y1 + cy, sx, midH);
  piece(2 * c, c, c, 1, x1 + w - cx, y1 + cy, sx, midH);
  piece(c, 0, 1, c, x1 + cx, y1, midW, sy);
  piece(c, 2 * c, 1, c, x1 + cx, y1 + h - cy, midW, sy);
  SetAlpha(1);
}

void DrawBox(SpriteId sprite, double frame, double x1, double y1, double x2, double y2, double alpha) {
  DrawBoxExt(sprite, frame, x1, y1, x2, y2, alpha, colors::kWhite);
}

void DrawTimerFast(double x, double y, Color color, double angle) {
  if (angle > 0) {
    // The circle is cut to the pie as sh_circlefill cuts it, from 12 o'clock turning clockwise, but in
    // the batch of the sprites around it: a station's sprite, pie, icon and count are one draw call.
    const double sweep = std::min(angle, 360.0);
    const double scale = kTimerRadius * 2 / std::max(1, GetSprite(sprCircle).width);
    DrawSpriteSector(sprCircle, 0, x, y, scale, scale, color, 0.75, 90 - sweep, sweep);
  }
  DrawReset();
}

void DrawSector(double x, double y, double value, double maximum, Color color, double radius, double alpha) {
  if (value <= 0) return;
  const Color saved = GetColor();
  const double sections = maximum != 0 ? value / maximum * 64 : 0;
  if (sections > 1) {
    std::vector<Vertex> fan{{.x = x, .y = y, .color = color, .alpha = alpha}};
    for (int i = 0; i <= sections; ++i) {
      const double a = (180 + 5.625 * i) * kDegrees;
      fan.push_back(
          {.x = x - radius * std::sin(a), .y = y + radius * std::cos(a), .color = color, .alpha = alpha});
    }
    DrawPrimitive(Primitive::TriangleFan, fan);
  }
  SetColor(saved);
  SetAlpha(1);
}
