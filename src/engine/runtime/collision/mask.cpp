#include "engine/runtime/collision/mask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kFarthestPixel = 1e9;

// A set of reals along a row, each end open or closed.
struct Interval {
  double low = -kInfinity;
  bool lowOpen = false;
  double high = kInfinity;
  bool highOpen = false;
  bool empty = false;

  void RaiseLow(double value, bool open) {
    if (value > low || (value == low && open)) {
      low = value;
      lowOpen = open;
    }
  }
  void LowerHigh(double value, bool open) {
    if (value < high || (value == high && open)) {
      high = value;
      highOpen = open;
    }
  }
  // Keeps the u where lo <= p + q u < hi (`closedHigh` makes the upper end closed too).
  void Keep(double p, double q, double lo, double hi, bool closedHigh) {
    if (q == 0) {
      if (p < lo || p > hi || (p == hi && !closedHigh)) empty = true;
      return;
    }
    const double a = (lo - p) / q;
    const double b = (hi - p) / q;
    if (q > 0) {
      RaiseLow(a, false);
      LowerHigh(b, !closedHigh);
    } else {
      RaiseLow(b, !closedHigh);
      LowerHigh(a, false);
    }
  }
  // Keeps the u where p + q u <= limit.
  void KeepAtMost(double p, double q, double limit) {
    if (q == 0) {
      if (p > limit) empty = true;
      return;
    }
    const double bound = (limit - p) / q;
    if (q > 0) {
      LowerHigh(bound, false);
    } else {
      RaiseLow(bound, false);
    }
  }
};

// The pixel columns whose centres, less `offset`, lie in the interval.
bool Columns(const Interval& span, double offset, int& first, int& last) {
  if (span.empty) return false;
  const double low = span.low + offset - 0.5;
  const double high = span.high + offset - 0.5;
  first = span.lowOpen ? Floor(low) + (low < INT32_MAX ? 1 : 0) : Ceil(low);
  last = span.highOpen ? Ceil(high) - (high > INT32_MIN ? 1 : 0) : Floor(high);
  return first <= last;
}

}  // namespace

Mask Mask::FromSprite(const SpriteInfo& sprite) {
  return {.width = sprite.width,
          .height = sprite.height,
          .originX = sprite.originX,
          .originY = sprite.originY,
          .box = sprite.box,
          .shape = sprite.shape,
          .bits = sprite.mask};
}

CollisionShape::CollisionShape(const Mask& mask, const MaskTransform& transform) {
  Box box = mask.box;
  kind_ = mask.shape;
  if (kind_ == MaskShape::Precise) {
    const bool sized = mask.width > 0 && mask.height > 0 &&
                       mask.bits.size() == static_cast<std::size_t>(mask.width) * mask.height;
    if (sized) {
      box.left = std::max(box.left, 0);
      box.top = std::max(box.top, 0);
      box.right = std::min(box.right, mask.width - 1);
      box.bottom = std::min(box.bottom, mask.height - 1);
      bits_ = mask.bits;
      maskWidth_ = mask.width;
      maskHeight_ = mask.height;
    } else {
      kind_ = MaskShape::Rectangle;
    }
  }
  const double xscale = transform.xscale;
  const double yscale = transform.yscale;
  const bool usable = std::isfinite(transform.x) && std::isfinite(transform.y) && std::isfinite(xscale) &&
                      std::isfinite(yscale) && std::isfinite(transform.angle) && xscale != 0 && yscale != 0;
  if (box.Empty() || !usable) return;

  left_ = box.left;
  top_ = box.top;
  right_ = box.right + 1.0;
  bottom_ = box.bottom + 1.0;
  x_ = transform.x;
  y_ = transform.y;
  originX_ = mask.originX;
  originY_ = mask.originY;
  // Exact on the axes, so a quarter turn keeps a box a box. Most shapes are not turned at all, and get
  // the values the turn would give without working them out.
  const bool turned = transform.angle != 0;
  const double c = turned ? LengthDirX(1, transform.angle) : 1.0;
  const double s = turned ? -LengthDirY(1, transform.angle) : -0.0;
  m00_ = c / xscale;
  m01_ = -s / xscale;
  m10_ = s / yscale;
  m11_ = c / yscale;
  axisAligned_ = c == 0 || s == 0;

  // Room corners of the local box: room = position + R S (local - origin).
  double minX = kInfinity, maxX = -kInfinity, minY = kInfinity, maxY = -kInfinity;
  for (const double lx : {left_, right_}) {
    for (const double ly : {top_, bottom_}) {
      const double sx = (lx - originX_) * xscale;
      const double sy = (ly - originY_) * yscale;
      const double wx = x_ + c * sx + s * sy;
      const double wy = y_ - s * sx + c * sy;
      minX = std::min(minX, wx);
      maxX = std::max(maxX, wx);
      minY = std::min(minY, wy);
      maxY = std::max(maxY, wy);
    }
  }
  // Pixels within a billion of the origin: a mask scaled or placed absurdly far (1e308, as mod code may
  // ask) is clipped there, so that the edges below stay whole numbers.
  const auto pixel = [](double edge) {
    return Ceil(std::clamp(edge - 0.5, -kFarthestPixel, kFarthestPixel));
  };
  bounds_ = {pixel(minX), pixel(minY), pixel(maxX) - 1, pixel(maxY) - 1};
  if (bounds_.Empty() || kind_ != MaskShape::Rectangle || !axisAligned_) return;
  // An unturned box is its bounds, once a mirrored edge that passes exactly through pixel centres has
  // been left out; then every test on it is a box test.
  int first = 0, last = 0;
  while (!bounds_.Empty() && !RowSpan(bounds_.top, first, last)) ++bounds_.top;
  while (!bounds_.Empty() && !RowSpan(bounds_.bottom, first, last)) --bounds_.bottom;
  if (bounds_.Empty() || !RowSpan(bounds_.top, first, last)) {
    bounds_ = {};
    return;
  }
  bounds_.left = first;
  bounds_.right = last;
  exactBox_ = true;
}

CollisionShape CollisionShape::Region(MaskShape kind, double x1, double y1, double x2, double y2) {
  if (!(x2 > x1) || !(y2 > y1)) return {};
  const Mask unit{.width = 1,
                  .height = 1,
                  .box = {0, 0, 0, 0},
                  .shape = kind == MaskShape::Precise ? MaskShape::Rectangle : kind};
  return CollisionShape(unit, {.x = x1, .y = y1, .xscale = x2 - x1, .yscale = y2 - y1});
}

void CollisionShape::ToLocal(double px, double py, double& lx, double& ly) const {
  const double wx = px - x_;
  const double wy = py - y_;
  lx = originX_ + m00_ * wx + m01_ * wy;
  ly = originY_ + m10_ * wx + m11_ * wy;
}

bool CollisionShape::Solid(int px, int py) const {
  double lx = 0, ly = 0;
  ToLocal(px + 0.5, py + 0.5, lx, ly);
  const int column = std::clamp(Floor(lx), 0, maskWidth_ - 1);
  const int row = std::clamp(Floor(ly), 0, maskHeight_ - 1);
  return bits_[static_cast<std::size_t>(row) * maskWidth_ + column] != 0;
}

bool CollisionShape::RowSpan(int py, int& first, int& last) const {
  if (Empty() || py < bounds_.top || py > bounds_.bottom) return false;
  // Along the row, local = base + slope u with u = room x - position x.
  const double wy = py + 0.5 - y_;
  const double baseX = originX_ + m01_ * wy;
  const double baseY = originY_ + m11_ * wy;
  const double slopeX = m00_;
  const double slopeY = m10_;
  // The row in the box's own frame, centred with both half-sizes 1: (p1 + q1 u, p2 + q2 u).
  const auto unitLine = [&] {
    const double radiusX = (right_ - left_) / 2;
    const double radiusY = (bottom_ - top_) / 2;
    return std::array{(baseX - (left_ + radiusX)) / radiusX, slopeX / radiusX,
                      (baseY - (top_ + radiusY)) / radiusY, slopeY / radiusY};
  };
  Interval span;
  switch (kind_) {
    case MaskShape::Precise:
    case MaskShape::Rectangle:
      span.Keep(baseX, slopeX, left_, right_, false);
      span.Keep(baseY, slopeY, top_, bottom_, false);
      break;
    case MaskShape::Ellipse: {
      const auto [p1, q1, p2, q2] = unitLine();
      const double a = q1 * q1 + q2 * q2;
      const double b = p1 * q1 + p2 * q2;
      const double c = p1 * p1 + p2 * p2 - 1;
      if (a == 0) {
        span.empty = c > 0;
        break;
      }
      const double discriminant = b * b - a * c;
      if (discriminant < 0) return false;
      const double root = std::sqrt(discriminant);
      span.RaiseLow((-b - root) / a, false);
      span.LowerHigh((-b + root) / a, false);
      break;
    }
    case MaskShape::Diamond: {
      const auto [p1, q1, p2, q2] = unitLine();
      for (const double sx : {-1.0, 1.0}) {
        for (const double sy : {-1.0, 1.0}) span.KeepAtMost(sx * p1 + sy * p2, sx * q1 + sy * q2, 1);
      }
      break;
    }
  }
  if (span.low > span.high || (span.low == span.high && (span.lowOpen || span.highOpen))) return false;
  if (!Columns(span, x_, first, last)) return false;
  first = std::max(first, bounds_.left);
  last = std::min(last, bounds_.right);
  return first <= last;
}

bool CollisionShape::ContainsPixel(int px, int py) const {
  if (!bounds_.Contains(px, py)) return false;
  if (exactBox_) return true;
  int first = 0, last = 0;
  if (!RowSpan(py, first, last) || px < first || px > last) return false;
  return Convex() || Solid(px, py);
}

bool CollisionShape::SolidWithin(const Box& region, bool& answered) const {
  answered = false;
  // Only an unturned mask scaled up (or not at all) samples every mask pixel of the rectangle that the
  // region's corners fall on; a mask scaled down skips some, and is small on screen anyway.
  if (kind_ != MaskShape::Precise || !axisAligned_ || std::abs(m00_) > 1 || std::abs(m01_) > 1 ||
      std::abs(m10_) > 1 || std::abs(m11_) > 1) {
    return false;
  }
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ToLocal(region.left + 0.5, region.top + 0.5, x1, y1);
  ToLocal(region.right + 0.5, region.bottom + 0.5, x2, y2);
  const int firstColumn = std::max(Floor(std::min(x1, x2)), ToInt(left_));
  const int lastColumn = std::min(Floor(std::max(x1, x2)), ToInt(right_) - 1);
  const int firstRow = std::max(Floor(std::min(y1, y2)), ToInt(top_));
  const int lastRow = std::min(Floor(std::max(y1, y2)), ToInt(bottom_) - 1);
  answered = true;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (bits_[static_cast<std::size_t>(row) * maskWidth_ + column] != 0) return true;
    }
  }
  return false;
}

bool Overlaps(const CollisionShape& a, const CollisionShape& b) {
  if (a.Empty() || b.Empty() || !a.Bounds().Overlaps(b.Bounds())) return false;
  if (a.exactBox_ && b.exactBox_) return true;
  const Box& boxA = a.Bounds();
  const Box& boxB = b.Bounds();
  const int top = std::max(boxA.top, boxB.top);
  const int bottom = std::min(boxA.bottom, boxB.bottom);
  const int left = std::max(boxA.left, boxB.left);
  const int right = std::min(boxA.right, boxB.right);
  // A box against solid pixels reads the mask pixels under the overlap once each, however large the
  // mask is drawn.
  if (a.exactBox_ || b.exactBox_) {
    const CollisionShape& other = a.exactBox_ ? b : a;
    bool answered = false;
    const bool solid = other.SolidWithin({left, top, right, bottom}, answered);
    if (answered) return solid;
  }
  for (int py = top; py <= bottom; ++py) {
    int firstA = 0, lastA = 0, firstB = 0, lastB = 0;
    if (!a.RowSpan(py, firstA, lastA) || !b.RowSpan(py, firstB, lastB)) continue;
    const int first = std::max({firstA, firstB, left});
    const int last = std::min({lastA, lastB, right});
    if (first > last) continue;
    if (a.Convex() && b.Convex()) return true;
    for (int px = first; px <= last; ++px) {
      if ((a.Convex() || a.Solid(px, py)) && (b.Convex() || b.Solid(px, py))) return true;
    }
  }
  return false;
}

bool HitsPoint(const CollisionShape& shape, double x, double y) {
  return shape.ContainsPixel(Floor(x), Floor(y));
}

namespace {

CollisionShape PixelRegion(MaskShape kind, double x1, double y1, double x2, double y2) {
  const double left = Floor(std::min(x1, x2));
  const double top = Floor(std::min(y1, y2));
  const double right = Floor(std::max(x1, x2)) + 1.0;
  const double bottom = Floor(std::max(y1, y2)) + 1.0;
  return CollisionShape::Region(kind, left, top, right, bottom);
}

}  // namespace

bool HitsRectangle(const CollisionShape& shape, double x1, double y1, double x2, double y2) {
  return Overlaps(shape, PixelRegion(MaskShape::Rectangle, x1, y1, x2, y2));
}

bool HitsEllipse(const CollisionShape& shape, double x1, double y1, double x2, double y2) {
  return Overlaps(shape, PixelRegion(MaskShape::Ellipse, x1, y1, x2, y2));
}

bool HitsCircle(const CollisionShape& shape, double x, double y, double radius) {
  if (!(radius > 0)) return false;
  return Overlaps(shape,
                  CollisionShape::Region(MaskShape::Ellipse, x - radius, y - radius, x + radius, y + radius));
}

namespace {

// Narrows [t0, t1] to the part of the segment from (x1, y1) along (dx, dy) inside the closed rectangle
// from (left, top) to (right, bottom); false when no part is.
bool ClipSegment(double x1, double y1, double dx, double dy, double left, double top, double right,
                 double bottom, double& t0, double& t1) {
  const double edges[4][2] = {{-dx, x1 - left}, {dx, right - x1}, {-dy, y1 - top}, {dy, bottom - y1}};
  for (const auto& [p, q] : edges) {
    if (p == 0) {
      if (q < 0) return false;
      continue;
    }
    const double t = q / p;
    if (p < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  return t0 <= t1;
}

// Whether the segment from (x1, y1) along (dx, dy) has a point in the pixels of `box`: the box's
// region without its far edges.
bool LineMeetsBox(const Box& box, double x1, double y1, double dx, double dy) {
  double t0 = 0, t1 = 1;
  if (!ClipSegment(x1, y1, dx, dy, box.left, box.top, box.right + 1.0, box.bottom + 1.0, t0, t1))
    return false;
  // The part inside the closed box is a segment; it misses the pixels only when it runs along a far
  // edge, and then so does its middle.
  const double t = (t0 + t1) / 2;
  const double x = x1 + dx * t, y = y1 + dy * t;
  return x < box.right + 1.0 && y < box.bottom + 1.0;
}

}  // namespace

bool HitsLine(const CollisionShape& shape, double x1, double y1, double x2, double y2) {
  if (shape.Empty()) return false;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
  const Box& box = shape.Bounds();
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (shape.exactBox_) return LineMeetsBox(box, x1, y1, dx, dy);
  // Only the part of the segment over the shape's box can hit it: clip to the box, a pixel wider.
  double t0 = 0, t1 = 1;
  if (!ClipSegment(x1, y1, dx, dy, box.left - 1.0, box.top - 1.0, box.right + 2.0, box.bottom + 2.0, t0,
                   t1)) {
    return false;
  }
  // The ends of the clipped part; whole ends stay exact.
  const double sx = t0 == 0 ? x1 : x1 + dx * t0, sy = t0 == 0 ? y1 : y1 + dy * t0;
  const double ex = t1 == 1 ? x2 : x1 + dx * t1, ey = t1 == 1 ? y2 : y1 + dy * t1;
  int px = Floor(sx), py = Floor(sy);
  const int endX = Floor(ex), endY = Floor(ey);
  const int stepX = Sign(dx), stepY = Sign(dy);
  const double spanX = std::abs(dx), spanY = std::abs(dy);
  // Each move brings one coordinate a pixel nearer its end, so this many visits reach it.
  int budget = std::abs(endX - px) + std::abs(endY - py) + 1;
  while (budget-- > 0) {
    if (shape.ContainsPixel(px, py)) return true;
    if (px == endX && py == endY) break;
    // Which pixel edge the line crosses first, compared on the whole segment without a running sum,
    // so lines through pixel corners are seen as such. An axis already in its last column or row does
    // not step again.
    const bool moreX = px != endX, moreY = py != endY;
    const double crossX = moreX ? std::abs((stepX > 0 ? px + 1.0 : px) - x1) * spanY : kInfinity;
    const double crossY = moreY ? std::abs((stepY > 0 ? py + 1.0 : py) - y1) * spanX : kInfinity;
    // A pixel's far edges are not its own: moving up or left, a line on the edge is still inside, so
    // on a tie the axis that steps forward crosses first.
    const bool tie = crossX == crossY;
    if (crossX < crossY || (tie && stepX > 0 && stepY < 0)) {
      px += stepX;
    } else if (crossY < crossX || (tie && stepY > 0 && stepX < 0)) {
      py += stepY;
    } else {
      // Through a corner: the line touches the two pixels beside it only at a point.
      px += stepX;
      py += stepY;
      --budget;
    }
  }
  return false;
}

double BoxDistance(const Box& a, const Box& b) {
  if (a.Empty() || b.Empty()) return kInfinity;
  const double dx = std::max({0, b.left - a.right, a.left - b.right});
  const double dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
  return std::sqrt(dx * dx + dy * dy);
}

double PointBoxDistance(double x, double y, const Box& box) {
  if (box.Empty()) return kInfinity;
  const double dx = Max(0, Max(box.left - x, x - box.right));
  const double dy = Max(0, Max(box.top - y, y - box.bottom));
  return std::sqrt(dx * dx + dy * dy);
}
