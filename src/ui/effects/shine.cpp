#include "ui/effects/shine.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"

namespace {

// Across the band, in pixels counted along the sprite's rows and columns together.
constexpr int kBandWidth = 3;

}  // namespace

void DrawSpriteShine(SpriteId sprite, double frame, double x, double y, double xscale, double yscale,
                     double sweep, double alpha) {
  const SpriteInfo& info = GetSprite(sprite);
  if (info.width <= 0 || info.height <= 0 || alpha <= 0) return;
  // A pixel (column, row) lies on the band when column + (rows below it) falls inside it.
  const int first = static_cast<int>(std::ceil(2 * sweep - kBandWidth / 2.0));
  SetFlatColor(colors::kWhite);
  for (int row = 0; row < info.height; ++row) {
    const int from = first - (info.height - 1 - row);
    const int left = std::max(from, 0);
    const int right = std::min(from + kBandWidth, info.width);
    if (right <= left) continue;
    DrawSpritePart(sprite, frame, left, row, right - left, 1, x + (left - info.originX) * xscale,
                   y + (row - info.originY) * yscale, xscale, yscale, colors::kWhite, alpha);
  }
  SetFlatColor(std::nullopt);
}
