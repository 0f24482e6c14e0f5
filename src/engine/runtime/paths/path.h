#pragma once

#include <vector>

#include "engine/base/math.h"

// A path: a list of points that instances follow, made in rooms, by the grid path search and by mods.
// Each point carries a speed factor in percent (100 is the follower's own speed). A straight path runs
// from point to point; a smooth one curves through the midpoints of its legs, bending toward each
// point, and an open smooth path still starts on its first point and ends on its last. A closed path
// comes back to its first point.
//
// Positions along a path are fractions of its length, 0 at the start and 1 at the end. A path of one
// point sits on that point; a path of none sits at (0, 0).

struct PathPoint {
  double x = 0;
  double y = 0;
  double speed = 100;
  friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

class Path {
 public:
  // How finely a smooth path is cut into straight pieces: 2^precision pieces a leg.
  static constexpr int kDefaultPrecision = 4;
  static constexpr int kMaxPrecision = 8;

  Path() = default;
  explicit Path(std::vector<PathPoint> points, bool smooth = false, bool closed = false);

  const std::vector<PathPoint>& Points() const { return points_; }
  int PointCount() const { return static_cast<int>(points_.size()); }
  // Out of range reads as a point at (0, 0) with speed 100.
  PathPoint Point(int index) const;
  bool Smooth() const { return smooth_; }
  bool Closed() const { return closed_; }
  // Clamped to 1..kMaxPrecision.
  void SetPrecision(int precision);

  double Length() const;
  // On the path at a fraction of its length; fractions outside 0..1 are clamped.
  Vec2 PositionAt(double fraction) const;
  // The heading there in degrees, counterclockwise from the right: the direction of the piece the
  // position lies on (toward the next one at a corner).
  double DirectionAt(double fraction) const;
  // The speed factor there in percent, blended between the points around it.
  double SpeedAt(double fraction) const;
  // The corners of the straight pieces the path is made of, in order: a smooth path as its curve is
  // followed, a closed one ending back on its start.
  std::vector<Vec2> Outline() const;
  // The centre of the box around the points; the pivot of Mirror, Flip, Rescale and Rotate.
  Vec2 Centre() const;

  // Editing. An index out of range changes nothing; InsertPoint at PointCount() appends.
  void AddPoint(double x, double y, double speed = 100);
  void InsertPoint(int index, double x, double y, double speed = 100);
  void ChangePoint(int index, double x, double y, double speed);
  void DeletePoint(int index);
  void Clear();
  void Reverse();
  // Left to right about the centre.
  void Mirror();
  // Top to bottom about the centre.
  void Flip();
  void Shift(double dx, double dy);
  void Rescale(double xscale, double yscale);
  // Counterclockwise about the centre.
  void Rotate(double angle);
  // Adds the other path's points after this one's; its kind and ends stay this path's.
  void Append(const Path& other);

  friend bool operator==(const Path& a, const Path& b) {
    return a.points_ == b.points_ && a.smooth_ == b.smooth_ && a.closed_ == b.closed_ &&
           a.precision_ == b.precision_;
  }

 private:
  struct Piece {
    Vec2 from;
    Vec2 to;
    double speedFrom = 100;
    double speedTo = 100;
    double start = 0;  // distance along the path where the piece begins
    double length = 0;
  };
  void Invalidate() { built_ = false; }
  const std::vector<Piece>& Pieces() const;
  // The piece holding a distance along the path, and how far into it.
  const Piece* Locate(double fraction, double& into) const;

  std::vector<PathPoint> points_;
  bool smooth_ = false;
  bool closed_ = false;
  int precision_ = kDefaultPrecision;
  mutable std::vector<Piece> pieces_;
  mutable double length_ = 0;
  mutable bool built_ = false;
};

// What a follower does on reaching an end of its path.
enum class PathEndAction { Stop, Restart, Continue, Reverse };

// An instance on its way along a path. A relative path is laid so that its start lies at `startX`,
// `startY` (where the follower stood when it began), turned by `orientation` about that start and
// scaled by `scale`; an absolute one is followed where its points are.
struct PathFollow {
  double position = 0;
  // Pixels a step at a speed factor of 100; negative runs backward.
  double speed = 0;
  double scale = 1;
  double orientation = 0;
  bool absolute = false;
  double startX = 0;
  double startY = 0;
  PathEndAction endAction = PathEndAction::Stop;
};

// Where a follower stands for its current position.
Vec2 PathFollowPoint(const Path& path, const PathFollow& follow);

struct PathStepResult {
  Vec2 point;
  // The heading from the follower's old point to the new one; unchanged when it did not move.
  double direction = 0;
  bool moved = false;
  // The follower reached an end in this step (the path end event). With Stop it stays there and its
  // speed becomes 0.
  bool reachedEnd = false;
};

// One step along the path: position advances by speed times the speed factor where the follower is,
// divided by the path's laid length; at an end the end action applies. `previousDirection` is kept
// as the result's direction when the follower does not move.
PathStepResult PathStep(const Path& path, PathFollow& follow, double previousDirection = 0);

// Draws the path as a line in the current colour, laid at (x, y) like a relative path started there,
// or where its points are when `absolute`.
void DrawPath(const Path& path, double x, double y, bool absolute);
