#pragma once

#include <cstdint>
#include <span>

#include "engine/base/math.h"
#include "engine/graphics/sprite.h"

// The shape an instance collides with: its mask sprite's collision box, taken as a rectangle, an
// ellipse or a diamond inscribed in it, or the sprite's own solid pixels, then scaled, mirrored and
// turned about the origin and put at the instance's position.
//
// Everything is measured on the pixel grid. A pixel belongs to a shape when the centre of that pixel
// lies inside it, so an unturned 16 x 16 box at (0, 0) covers pixels 0 to 15 on both axes, its bounding
// box says exactly that, and two shapes meet when they share at least one pixel. A mask of no size, or
// one scaled to nothing, is empty: it has an empty box and meets nothing, not even itself.

// What a mask sprite gives to collisions. `bits` is read, not copied: it belongs to the sprite and a
// shape made from it lives no longer than the sprite does.
struct Mask {
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;
  // The collision box, counted from the top-left pixel of the frame; both edges belong to it.
  Box box;
  MaskShape shape = MaskShape::Rectangle;
  // For a precise mask: width x height bytes, row by row, not 0 where the mask is solid. A precise mask
  // whose bits are missing or of the wrong size collides as its rectangle.
  std::span<const std::uint8_t> bits;

  static Mask FromSprite(const SpriteInfo& sprite);
};

// Where and how a mask is placed; the angle turns counterclockwise, negative scales mirror.
struct MaskTransform {
  double x = 0;
  double y = 0;
  double xscale = 1;
  double yscale = 1;
  double angle = 0;
};

class CollisionShape {
 public:
  // The empty shape.
  CollisionShape() = default;
  CollisionShape(const Mask& mask, const MaskTransform& transform);

  // A rectangle, ellipse or diamond filling the real rectangle from (x1, y1) up to, not including,
  // (x2, y2); the region the area tests below use. A precise kind gives a rectangle.
  static CollisionShape Region(MaskShape kind, double x1, double y1, double x2, double y2);

  bool Empty() const { return bounds_.Empty(); }
  // The pixels whose centres lie within the turned and scaled collision box: the instance's bounding
  // box. Every pixel of the shape lies in it.
  const Box& Bounds() const { return bounds_; }
  // Whether pixel (px, py) belongs to the shape.
  bool ContainsPixel(int px, int py) const;
  // The pixels of row `py` that may belong to the shape, as [first, last]; every pixel of a rectangle,
  // ellipse or diamond between them does, a precise mask still has to be read pixel by pixel. False when
  // the row holds none.
  bool RowSpan(int py, int& first, int& last) const;
  // Whether every pixel of the span is in the shape without reading bits.
  bool Convex() const { return kind_ != MaskShape::Precise; }

 private:
  friend bool Overlaps(const CollisionShape& a, const CollisionShape& b);
  friend bool HitsLine(const CollisionShape& shape, double x1, double y1, double x2, double y2);

  // The point of the mask's own pixels that a room point falls on.
  void ToLocal(double px, double py, double& lx, double& ly) const;
  // Whether the precise bit under pixel (px, py) is set.
  bool Solid(int px, int py) const;
  // Whether any pixel of `region` (inside the bounds) is solid, read from the mask pixels beneath it;
  // `answered` is false when this mask cannot be read that way.
  bool SolidWithin(const Box& region, bool& answered) const;

  Box bounds_;
  MaskShape kind_ = MaskShape::Rectangle;
  // Local region: [left, right) x [top, bottom) in the mask's own pixels.
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  // World to local: local = origin + M * (world - position).
  double x_ = 0, y_ = 0, originX_ = 0, originY_ = 0;
  double m00_ = 1, m01_ = 0, m10_ = 0, m11_ = 1;
  bool axisAligned_ = true;
  // The shape is exactly its bounds.
  bool exactBox_ = false;
  int maskHeight_ = 0;
  std::span<const std::uint8_t> bits_;
  int maskWidth_ = 0;
};

// Whether the two shapes share a pixel. Two unturned boxes cost one comparison, a box and an unturned
// precise mask the mask pixels under their overlap; otherwise cost grows with the rows they share, and
// with the pixels they share when one of them is precise.
bool Overlaps(const CollisionShape& a, const CollisionShape& b);
// The pixel under the point, (floor x, floor y).
bool HitsPoint(const CollisionShape& shape, double x, double y);
// The rectangle of whole pixels from (floor x1, floor y1) to (floor x2, floor y2), both corners
// included, whichever order the corners come in.
bool HitsRectangle(const CollisionShape& shape, double x1, double y1, double x2, double y2);
// The pixels whose centres lie within `radius` of (x, y).
bool HitsCircle(const CollisionShape& shape, double x, double y, double radius);
// The ellipse inscribed in the rectangle that HitsRectangle takes.
bool HitsEllipse(const CollisionShape& shape, double x1, double y1, double x2, double y2);
// Every pixel that the segment from (x1, y1) to (x2, y2) passes through, both ends included; against an
// unturned box a single clip, otherwise a walk over the pixels of the segment within the shape's box.
bool HitsLine(const CollisionShape& shape, double x1, double y1, double x2, double y2);

// How far apart two boxes are, between their nearest pixels: 0 when they overlap, 1 for neighbours.
double BoxDistance(const Box& a, const Box& b);
// From a point to the nearest point of a box; 0 inside it.
double PointBoxDistance(double x, double y, const Box& box);
