/*
 * Turns a path's outline into one line strip, moved as a whole so that its first corner lands on
 * (x, y) unless absolute.
 */
#include <vector>

#include "engine/graphics/draw.h"
#include "engine/runtime/paths/path.h"

void DrawPath(const Path& path, double x, double y, bool absolute) {
  const std::vector<Vec2> outline = path.Outline();
  // A line needs two corners; leaving here also keeps front() off an empty outline.
  if (outline.size() < 2) return;
  const Vec2 start = outline.front();
  const Vec2 shift = absolute ? Vec2{} : Vec2{x - start.x, y - start.y};
  std::vector<Vertex> strip;
  strip.reserve(outline.size());
  const Color color = GetColor();
  const double alpha = GetAlpha();
  for (const Vec2& point : outline) {
    strip.push_back({.x = point.x + shift.x, .y = point.y + shift.y, .color = color, .alpha = alpha});
  }
  DrawPrimitive(Primitive::LineStrip, strip);
}
