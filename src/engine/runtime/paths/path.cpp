/*
 * Turns a list of control points into a path that can be measured and followed. Pieces flattens
 * the points into straight pieces, each knowing its distance from the start, and keeps them until
 * an edit calls Invalidate. Position, direction and speed queries take a fraction of the whole
 * length and go through Locate to find the piece under it. PathStep moves a follower along by such
 * fractions and decides what happens at the ends, while PathFollowPoint turns its position into a
 * place in the world. The path itself is not changed by being followed.
 */
#include "engine/runtime/paths/path.h"

#include <algorithm>
#include <cmath>

namespace {

Vec2 Midpoint(const PathPoint& a, const PathPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Turns an offset counterclockwise by `angle` degrees, exactly on the axes.
Vec2 Turn(Vec2 offset, double angle) {
  const double c = LengthDirX(1, angle);
  const double s = -LengthDirY(1, angle);
  return {offset.x * c + offset.y * s, -offset.x * s + offset.y * c};
}

}  // namespace

Path::Path(std::vector<PathPoint> points, bool smooth, bool closed)
    : points_(std::move(points)), smooth_(smooth), closed_(closed) {}

PathPoint Path::Point(int index) const {
  if (index < 0 || index >= PointCount()) return {};
  return points_[index];
}

void Path::SetPrecision(int precision) {
  // Precision is an exponent: each curve is cut into 2 to this power pieces, so 4 gives 16 and
  // each step up doubles the work.
  precision_ = std::clamp(precision, 1, kMaxPrecision);
  Invalidate();
}

const std::vector<Path::Piece>& Path::Pieces() const {
  if (built_) return pieces_;
  // Set before the early returns, so that an empty result for fewer than two points is kept as
  // well.
  built_ = true;
  pieces_.clear();
  length_ = 0;
  const int count = PointCount();
  // The running length_ doubles as the start of the next piece: legs of 3 and 4 get starts 0 and 3
  // and leave a total of 7. Locate's binary search relies on these starts never decreasing.
  const auto add = [&](Vec2 from, Vec2 to, double speedFrom, double speedTo) {
    const double length = PointDistance(from.x, from.y, to.x, to.y);
    pieces_.push_back({from, to, speedFrom, speedTo, length_, length});
    length_ += length;
  };
  if (count < 2) return pieces_;

  // An open path of two points has no inner point to bend a curve, so the smooth branch would
  // yield nothing; it is laid straight instead.
  if (!smooth_ || (count == 2 && !closed_)) {
    // A closed path has one more leg, from the last point back to the first, which the modulo
    // below provides.
    const int legs = closed_ ? count : count - 1;
    for (int i = 0; i < legs; ++i) {
      const PathPoint& a = points_[i];
      const PathPoint& b = points_[(i + 1) % count];
      add({a.x, a.y}, {b.x, b.y}, a.speed, b.speed);
    }
    return pieces_;
  }

  // Each point bends a quadratic curve that runs from the middle of the leg before it to the middle of
  // the leg after it; an open path starts and ends on its end points instead of those middles.
  const int steps = 1 << precision_;
  const auto curve = [&](Vec2 from, double speedFrom, const PathPoint& control, Vec2 to, double speedTo) {
    Vec2 previous = from;
    double previousSpeed = speedFrom;
    for (int step = 1; step <= steps; ++step) {
      const double t = static_cast<double>(step) / steps;
      // The weights add up to 1; halfway they are 0.25, 0.5 and 0.25, so the curve is pulled
      // toward the control point without reaching it. At the last step they are 0, 0 and 1, which
      // ends the curve exactly on `to`, where the next one begins.
      const double a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, c = t * t;
      const Vec2 point{a * from.x + b * control.x + c * to.x, a * from.y + b * control.y + c * to.y};
      const double speed = a * speedFrom + b * control.speed + c * speedTo;
      add(previous, point, previousSpeed, speed);
      previous = point;
      previousSpeed = speed;
    }
  };
  if (closed_) {
    // A smooth closed path therefore starts midway between its last and first points, not on
    // points_[0].
    for (int i = 0; i < count; ++i) {
      const PathPoint& before = points_[(i + count - 1) % count];
      const PathPoint& at = points_[i];
      const PathPoint& after = points_[(i + 1) % count];
      curve(Midpoint(before, at), (before.speed + at.speed) / 2, at, Midpoint(at, after),
            (at.speed + after.speed) / 2);
    }
    return pieces_;
  }
  for (int i = 1; i + 1 < count; ++i) {
    const PathPoint& before = points_[i - 1];
    const PathPoint& at = points_[i];
    const PathPoint& after = points_[i + 1];
    // With three points both flags hold at once, and a single curve runs from end to end.
    const bool first = i == 1;
    const bool last = i + 2 == count;
    const Vec2 from = first ? Vec2{before.x, before.y} : Midpoint(before, at);
    const Vec2 to = last ? Vec2{after.x, after.y} : Midpoint(at, after);
    curve(from, first ? before.speed : (before.speed + at.speed) / 2, at, to,
          last ? after.speed : (at.speed + after.speed) / 2);
  }
  return pieces_;
}

double Path::Length() const {
  Pieces();
  return length_;
}

const Path::Piece* Path::Locate(double fraction, double& into) const {
  const std::vector<Piece>& pieces = Pieces();
  into = 0;
  if (pieces.empty()) return nullptr;
  // The self-comparison catches NaN, which is treated as the start of the path.
  const double distance = Clamp(fraction != fraction ? 0 : fraction, 0, 1) * length_;
  // The last piece starting at or before the distance, passing over pieces of no length.
  auto it = std::upper_bound(pieces.begin(), pieces.end(), distance,
                             [](double d, const Piece& piece) { return d < piece.start; });
  if (it != pieces.begin()) --it;
  while (it->length == 0 && it + 1 != pieces.end() && (it + 1)->start <= distance) ++it;
  // With legs of 3 and 4, fraction 0.5 is distance 3.5: the second piece, 0.5 into it. A distance
  // exactly on a joint belongs to the later piece.
  into = Clamp(distance - it->start, 0, it->length);
  return &*it;
}

Vec2 Path::PositionAt(double fraction) const {
  if (points_.empty()) return {};
  double into = 0;
  const Piece* piece = Locate(fraction, into);
  if (!piece) return {points_[0].x, points_[0].y};
  // A path that ends on a repeated point can yield a piece of no length at fraction 1, and the
  // division below would then be 0 / 0.
  if (piece->length == 0) return piece->from;
  const double t = into / piece->length;
  return {Lerp(piece->from.x, piece->to.x, t), Lerp(piece->from.y, piece->to.y, t)};
}

double Path::DirectionAt(double fraction) const {
  double into = 0;
  const Piece* piece = Locate(fraction, into);
  if (!piece) return 0;
  return PointDirection(piece->from.x, piece->from.y, piece->to.x, piece->to.y);
}

double Path::SpeedAt(double fraction) const {
  // Speeds are percentages of the follower's own speed, so 100 leaves it unchanged.
  if (points_.empty()) return 100;
  double into = 0;
  const Piece* piece = Locate(fraction, into);
  if (!piece) return points_[0].speed;
  if (piece->length == 0) return piece->speedFrom;
  return Lerp(piece->speedFrom, piece->speedTo, into / piece->length);
}

std::vector<Vec2> Path::Outline() const {
  const std::vector<Piece>& pieces = Pieces();
  std::vector<Vec2> outline;
  if (pieces.empty()) {
    if (!points_.empty()) outline.push_back({points_[0].x, points_[0].y});
    return outline;
  }
  // Pieces join end to end, so n pieces need n + 1 points; on a closed path the last repeats the
  // first.
  outline.reserve(pieces.size() + 1);
  outline.push_back(pieces.front().from);
  for (const Piece& piece : pieces) outline.push_back(piece.to);
  return outline;
}

// The middle of the box around the control points, not their average: x values 0, 0 and 10 give 5.
// Smooth curves are not measured. Mirror, Flip, Rescale and Rotate take it as their pivot, before
// they move any point.
Vec2 Path::Centre() const {
  if (points_.empty()) return {};
  double left = points_[0].x, right = left, top = points_[0].y, bottom = top;
  for (const PathPoint& point : points_) {
    left = std::min(left, point.x);
    right = std::max(right, point.x);
    top = std::min(top, point.y);
    bottom = std::max(bottom, point.y);
  }
  return {(left + right) / 2, (top + bottom) / 2};
}

void Path::AddPoint(double x, double y, double speed) { InsertPoint(PointCount(), x, y, speed); }

void Path::InsertPoint(int index, double x, double y, double speed) {
  // An index equal to the count is allowed here, since that is how AddPoint appends; ChangePoint
  // and DeletePoint reject it.
  if (index < 0 || index > PointCount()) return;
  points_.insert(points_.begin() + index, {x, y, speed});
  Invalidate();
}

void Path::ChangePoint(int index, double x, double y, double speed) {
  if (index < 0 || index >= PointCount()) return;
  points_[index] = {x, y, speed};
  Invalidate();
}

void Path::DeletePoint(int index) {
  if (index < 0 || index >= PointCount()) return;
  points_.erase(points_.begin() + index);
  Invalidate();
}

void Path::Clear() {
  points_.clear();
  Invalidate();
}

void Path::Reverse() {
  std::reverse(points_.begin(), points_.end());
  Invalidate();
}

void Path::Mirror() {
  const Vec2 centre = Centre();
  for (PathPoint& point : points_) point.x = 2 * centre.x - point.x;
  Invalidate();
}

void Path::Flip() {
  const Vec2 centre = Centre();
  for (PathPoint& point : points_) point.y = 2 * centre.y - point.y;
  Invalidate();
}

void Path::Shift(double dx, double dy) {
  for (PathPoint& point : points_) {
    point.x += dx;
    point.y += dy;
  }
  Invalidate();
}

void Path::Rescale(double xscale, double yscale) {
  const Vec2 centre = Centre();
  for (PathPoint& point : points_) {
    point.x = centre.x + (point.x - centre.x) * xscale;
    point.y = centre.y + (point.y - centre.y) * yscale;
  }
  Invalidate();
}

void Path::Rotate(double angle) {
  const Vec2 centre = Centre();
  for (PathPoint& point : points_) {
    const Vec2 turned = Turn({point.x - centre.x, point.y - centre.y}, angle);
    point.x = centre.x + turned.x;
    point.y = centre.y + turned.y;
  }
  Invalidate();
}

void Path::Append(const Path& other) {
  // Copied first because `other` may be this same path, and a vector cannot insert a range of its
  // own elements.
  const std::vector<PathPoint> added = other.points_;
  points_.insert(points_.end(), added.begin(), added.end());
  Invalidate();
}

// An absolute follower uses the path's own coordinates and ignores start, scale and orientation.
// Otherwise the offset from the path's start is scaled, turned and laid at the follower's start:
// an offset of (10, 0) at scale 2 and orientation 90 ends 20 above it.
Vec2 PathFollowPoint(const Path& path, const PathFollow& follow) {
  const Vec2 point = path.PositionAt(follow.position);
  if (follow.absolute) return point;
  const Vec2 start = path.PositionAt(0);
  const Vec2 laid = Turn((point - start) * follow.scale, follow.orientation);
  return {follow.startX + laid.x, follow.startY + laid.y};
}

PathStepResult PathStep(const Path& path, PathFollow& follow, double previousDirection) {
  PathStepResult result;
  const Vec2 before = PathFollowPoint(path, follow);
  result.point = before;
  result.direction = previousDirection;
  const double length = path.Length() * std::abs(follow.scale);
  // Point and direction are already filled in, so a follower that cannot move still reports where
  // it is. The negated test also turns away a NaN length, and a zero one that would be divided by
  // below.
  if (!(length > 0) || follow.speed == 0 || !std::isfinite(follow.speed)) return result;

  // Pixels become a fraction of the length: speed 4 at 50 percent on a length of 200 advances by
  // 0.01.
  double position = follow.position + follow.speed * (path.SpeedAt(follow.position) / 100) / length;
  // The sign of the speed matters, so that a follower setting out forward from 0 or backward from
  // 1 has not already ended.
  const bool pastEnd = position >= 1 && follow.speed > 0;
  const bool pastStart = position <= 0 && follow.speed < 0;
  if (pastEnd || pastStart) {
    result.reachedEnd = true;
    switch (follow.endAction) {
      case PathEndAction::Stop:
        position = pastEnd ? 1 : 0;
        // With no speed left, later steps return early and do not report the end again.
        follow.speed = 0;
        break;
      case PathEndAction::Continue:
      case PathEndAction::Restart: {
        // Whole laps passed; running backward onto the start counts as one lap back.
        const double laps = pastEnd ? std::floor(position) : std::ceil(position) - 1;
        // `laps` is negative when running backward, which shifts the start the other way. On a
        // closed path both ends coincide, so the offset is zero.
        if (follow.endAction == PathEndAction::Continue && !follow.absolute) {
          // Lay the path again from where it ended, so the follower carries on across it.
          const Vec2 offset =
              Turn((path.PositionAt(1) - path.PositionAt(0)) * follow.scale, follow.orientation);
          follow.startX += offset.x * laps;
          follow.startY += offset.y * laps;
        }
        // Forward, 1.25 is one lap and leaves 0.25. Backward, -0.25 is lap -1 and gives 0.75, and
        // exactly 0 gives 1, ready to run the path again from its end.
        position -= laps;
        break;
      }
      case PathEndAction::Reverse:
        // Folds the overshoot back onto the path: 1.25 becomes 0.75 and -0.25 becomes 0.25.
        position = std::abs(std::fmod(position, 2.0));
        if (position > 1) position = 2 - position;
        follow.speed = -follow.speed;
        break;
    }
  }
  follow.position = Clamp(position, 0, 1);
  result.point = PathFollowPoint(path, follow);
  result.moved = result.point != before;
  // Taken from the actual displacement, so it includes scale and orientation. Without movement
  // there is no direction to measure, and the previous one stands.
  if (result.moved) result.direction = PointDirection(before.x, before.y, result.point.x, result.point.y);
  return result;
}
