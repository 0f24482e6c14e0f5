/*
 * Keeps a trail's points in order and turns them into a tapering ribbon. TrailCalculate shifts the
 * history back one place and writes the new head, whose length builds on the point before it.
 * DrawTrailExt passes the strip from TrailStrip to the renderer and draws nothing until two points
 * exist.
 */
#include "ui/effects/trail.h"

#include <algorithm>

#include "engine/base/math.h"

void TrailCalculate(Trail& trail, double x, double y, int maxLength) {
  std::vector<TrailPoint>& points = trail.points;
  const std::size_t before = points.size();
  const std::size_t kept = std::min<std::size_t>(before, std::size_t(std::max(maxLength, 0)));
  if (kept == before) points.emplace_back();
  // Runs from the tail forward, so each point is copied on before it is overwritten. With
  // `maxLength` 2 and three points, `kept` is 2, nothing is added and the oldest point is lost.
  for (std::size_t column = kept; column >= 1; --column) points[column] = points[column - 1];
  points[0].x = x;
  points[0].y = y;
  // The first two points both start the length at 0.
  points[0].length = before > 1 ? PointDistance(x, y, points[1].x, points[1].y) + points[1].length : 0;
}

void DrawTrailExt(const Trail& trail, double width, Color color, SpriteId texture, double slim,
                  double alpha) {
  const std::vector<Vertex> strip = TrailStrip(trail, width, color, slim, alpha);
  if (!strip.empty()) DrawPrimitive(Primitive::TriangleStrip, strip, texture, 0);
}

std::vector<Vertex> TrailStrip(const Trail& trail, double width, Color color, double slim, double alpha) {
  const std::vector<TrailPoint>& points = trail.points;
  if (points.size() < 2) return {};
  const int last = int(points.size()) - 1;
  std::vector<Vertex> strip;
  strip.reserve(std::size_t(last) * 2);
  double direction = 0;
  for (int i = 0; i < last; ++i) {
    const TrailPoint& here = points[std::size_t(i)];
    const TrailPoint& older = points[std::size_t(i) + 1];
    // A point repeated while the owner stood still keeps the direction of the newer pair.
    if (here.x != older.x || here.y != older.y) direction = PointDirection(here.x, here.y, older.x, older.y);
    // With width 12, `slim` 1 and four points, `last` is 3 and the half widths run 4, 2, 0.
    const double half = width / 2 - double(i + 1) / last * width / 2 * slim;
    const double offsetX = LengthDirX(half, direction + 90);
    const double offsetY = LengthDirY(half, direction + 90);
    // Twice the alpha at the head, falling away toward the tail.
    const double opacity = std::min(1.0, (last - i) / (last / 2.0) * alpha);
    const double u = here.length / width;
    strip.push_back({here.x + offsetX, here.y + offsetY, color, opacity, u, 0});
    strip.push_back({here.x - offsetX, here.y - offsetY, color, opacity, u, 1});
  }
  return strip;
}
