/*
 * Tests collision shapes, which are masks placed with a position, scale and angle, against each
 * other and against points, rectangles, circles, ellipses and lines. One rule runs through the
 * overlap tests: a shape covers a pixel when the pixel's centre lies inside it, and two shapes
 * meet when they share such a pixel. Hand-worked cases pin the edges, and seeded random rounds
 * compare the results with a slow pixel-by-pixel calculation. Each random test also counts its
 * hits, so that it cannot pass on one kind of answer alone.
 */
#include "engine/runtime/collision/mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/seeded_draws.h"

namespace {

// The box covers the whole mask. Its right and bottom are the last pixels inside, hence the minus
// one: a width of 16 gives 0 to 15.
Mask Shaped(MaskShape shape, int width, int height, int originX = 0, int originY = 0) {
  return {.width = width,
          .height = height,
          .originX = originX,
          .originY = originY,
          .box = {0, 0, width - 1, height - 1},
          .shape = shape};
}

// A precise mask from rows of '#' (solid) and '.'; the box hugs the solid pixels.
struct Bitmap {
  // One byte per pixel, row after row from the top, which is the order Reference uses to look
  // pixels up.
  std::vector<std::uint8_t> bits;
  Mask mask;

  explicit Bitmap(const std::vector<std::string>& rows, int originX = 0, int originY = 0) {
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    // Starts inside out, so the first solid pixel sets all four sides. Rows without any '#' would
    // leave it that way, with right below left.
    Box box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool solid = rows[y][x] == '#';
        bits.push_back(solid ? 1 : 0);
        if (solid)
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                 std::max(box.bottom, y)};
      }
    }
    mask = {.width = width,
            .height = height,
            .originX = originX,
            .originY = originY,
            .box = box,
            .shape = MaskShape::Precise,
            .bits = bits};
  }
};

CollisionShape Place(const Mask& mask, double x, double y, double xscale = 1, double yscale = 1,
                     double angle = 0) {
  return CollisionShape(mask, {.x = x, .y = y, .xscale = xscale, .yscale = yscale, .angle = angle});
}

TEST(CollisionShape, BoundsCoverThePixelsWhoseCentresTheBoxHolds) {
  const Mask square = Shaped(MaskShape::Rectangle, 16, 16);
  const Mask centred = Shaped(MaskShape::Rectangle, 16, 16, 8, 8);
  const Mask bar = Shaped(MaskShape::Rectangle, 16, 8);
  // The left edge counts and the right edge does not. At x = 0.5, pixel 0 has its centre exactly
  // on the left edge and is in; at 0.6 it is out and the box becomes 1 to 16. Turned by 45
  // degrees, the centred square reaches 8 * sqrt(2), about 11.31, each way, so the centres from
  // -10.5 to 10.5 fit, which are pixels -11 to 10.
  const struct {
    const char* what;
    CollisionShape shape;
    Box expected;
  } cases[] = {
      {"plain", Place(square, 0, 0), {0, 0, 15, 15}},
      {"origin", Place(centred, 100, 50), {92, 42, 107, 57}},
      {"wide", Place(square, 0, 0, 2), {0, 0, 31, 15}},
      {"mirrored", Place(square, 16, 0, -1), {0, 0, 15, 15}},
      {"quarter turn", Place(bar, 0, 0, 1, 1, 90), {0, -16, 7, -1}},
      {"eighth turn", Place(centred, 0, 0, 1, 1, 45), {-11, -11, 10, 10}},
      {"half past", Place(square, 0.5, 0), {0, 0, 15, 15}},
      {"just after half", Place(square, 0.6, 0), {1, 0, 16, 15}},
      {"far away", Place(square, -1e6, 3e6), {-1000000, 3000000, -999985, 3000015}},
      // Beyond a billion pixels the edges are clipped, not wrapped past the int range.
      {"beyond reach", Place(square, 0, 0, 1e308, -1e308), {0, -1000000000, 999999999, -1}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shape.Bounds(), c.expected) << c.what;
}

TEST(CollisionShape, EmptyMasksMeetNothing) {
  const Mask square = Shaped(MaskShape::Rectangle, 16, 16);
  Mask boxless = square;
  boxless.box = {};
  // Five ways to cover nothing: no mask, a mask with an empty box, a scale of zero, a position
  // that is not a number and an infinite angle.
  const CollisionShape empties[] = {CollisionShape(), Place(boxless, 0, 0), Place(square, 0, 0, 0, 1),
                                    Place(square, NAN, 0), Place(square, 0, 0, 1, 1, INFINITY)};
  const CollisionShape solid = Place(square, 0, 0);
  for (const CollisionShape& empty : empties) {
    EXPECT_TRUE(empty.Empty());
    EXPECT_FALSE(Overlaps(empty, solid));
    // An empty shape does not even meet itself, so code that compares a shape with its own copy
    // cannot count on true.
    EXPECT_FALSE(Overlaps(empty, empty));
    EXPECT_FALSE(HitsPoint(empty, 0, 0));
    EXPECT_FALSE(HitsLine(empty, -100, -100, 100, 100));
  }
}

TEST(CollisionShape, PreciseMaskWithoutBitsCollidesAsItsBox) {
  Mask mask = Shaped(MaskShape::Precise, 4, 4);
  EXPECT_TRUE(HitsPoint(Place(mask, 0, 0), 0, 0));
  // The point falls in pixel 3, the last one of the four.
  EXPECT_TRUE(HitsPoint(Place(mask, 0, 0), 3.9, 3.9));
}

TEST(Overlaps, EveryPairingOfShapes) {
  const Mask rect = Shaped(MaskShape::Rectangle, 16, 16);
  const Mask small = Shaped(MaskShape::Rectangle, 4, 4);
  const Mask tiny = Shaped(MaskShape::Rectangle, 2, 2);
  const Mask dot = Shaped(MaskShape::Rectangle, 1, 1);
  const Mask ellipse = Shaped(MaskShape::Ellipse, 16, 16);
  const Mask diamond = Shaped(MaskShape::Diamond, 16, 16);
  const Mask bar = Shaped(MaskShape::Rectangle, 32, 4, 0, 2);
  const Bitmap corner({"....", "....", "....", "...#"});
  const Bitmap slash({"#...", ".#..", "..#.", "...#"});
  const Bitmap backslash({"...#", "..#.", ".#..", "#..."});
  // Boxes at 0 and 15 share pixel column 15, while at 16 they merely touch. The strokes cover (i,
  // i) and (3 - i, i), which would need 2i = 3 to coincide; moved one to the right they share (2,
  // 2). The diamonds reach 8 from their centres measured along the axes: at (9, 9) the centres are
  // 18 apart, more than 16, and at (7, 7) they are 14 apart.
  const struct {
    const char* what;
    CollisionShape a;
    CollisionShape b;
    bool meet;
  } cases[] = {
      {"boxes sharing an edge column", Place(rect, 0, 0), Place(rect, 15, 0), true},
      {"boxes side by side", Place(rect, 0, 0), Place(rect, 16, 0), false},
      {"boxes corner to corner", Place(rect, 0, 0), Place(rect, 15, 15), true},
      {"ellipse leaves its box's corner", Place(ellipse, 0, 0), Place(tiny, 0, 0), false},
      {"ellipse fills its top middle", Place(ellipse, 0, 0), Place(small, 6, 0), true},
      {"diamond leaves its box's corner", Place(diamond, 0, 0), Place(small, 0, 0), false},
      {"diamond reaches its top middle", Place(diamond, 0, 0), Place(small, 6, 0), true},
      {"circles side by side", Place(ellipse, 0, 0), Place(ellipse, 16, 0), false},
      {"circles one column deep", Place(ellipse, 0, 0), Place(ellipse, 15, 0), true},
      {"circles whose boxes overlap at a corner", Place(ellipse, 0, 0), Place(ellipse, 12, 12), false},
      {"diamonds whose boxes overlap at a corner", Place(diamond, 0, 0), Place(diamond, 9, 9), false},
      {"diamonds edge to edge", Place(diamond, 0, 0), Place(diamond, 7, 7), true},
      {"diamond and circle at a corner", Place(diamond, 0, 0), Place(ellipse, 10, 10), false},
      {"precise pixel missed", Place(corner.mask, 0, 0), Place(dot, 0, 0), false},
      {"precise pixel hit", Place(corner.mask, 0, 0), Place(dot, 3, 3), true},
      {"crossing strokes miss each other", Place(slash.mask, 0, 0), Place(backslash.mask, 0, 0), false},
      {"crossing strokes of odd length", Place(slash.mask, 0, 0), Place(backslash.mask, 1, 0), true},
      {"strokes side by side", Place(slash.mask, 0, 0), Place(slash.mask, 1, 0), false},
      {"precise and ellipse", Place(corner.mask, 0, 0), Place(ellipse, -12, -12), false},
      {"turned bar misses its box's corner", Place(bar, 0, 0, 1, 1, 45), Place(small, 0, -23), false},
      {"turned bar on its way", Place(bar, 0, 0, 1, 1, 45), Place(dot, 11, -12), true},
      {"mirrored precise mask", Place(corner.mask, 4, 0, -1), Place(dot, 0, 3), true},
      {"mirrored precise mask, old side", Place(corner.mask, 4, 0, -1), Place(dot, 3, 3), false},
      {"scaled precise pixel", Place(corner.mask, 0, 0, 2, 2), Place(dot, 7, 7), true},
      {"scaled precise pixel, outside", Place(corner.mask, 0, 0, 2, 2), Place(dot, 5, 5), false},
      {"turned precise pixel", Place(corner.mask, 0, 0, 1, 1, 90), Place(dot, 3, -4), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Overlaps(c.a, c.b), c.meet) << c.what;
    // The answer must not depend on the order, even where the two shapes are of different kinds.
    EXPECT_EQ(Overlaps(c.b, c.a), c.meet) << c.what << " (swapped)";
  }
}

// Whether the centre of a pixel lies in the placed mask, worked out directly from the geometry.
bool Reference(const Mask& mask, const MaskTransform& at, int px, int py) {
  // A pixel's centre is half a pixel in from its corner, and is taken here relative to the mask's
  // position.
  const double wx = px + 0.5 - at.x, wy = py + 0.5 - at.y;
  const double a = at.angle * std::acos(-1.0) / 180;
  // Undoes the placing in reverse: first the turn, then the scale, then the origin. Positive
  // angles turn counter-clockwise on a screen whose y grows downward. For example, at 90 degrees
  // the point (3.5, -3.5) comes back as (3.5, 3.5) in the mask.
  const double sx = wx * std::cos(a) - wy * std::sin(a);
  const double sy = wx * std::sin(a) + wy * std::cos(a);
  // Needs scales other than zero; a negative one mirrors the mask about its origin.
  const double lx = mask.originX + sx / at.xscale, ly = mask.originY + sy / at.yscale;
  // The box names the last pixel inside, so adding one gives its outer edge.
  const double left = mask.box.left, right = mask.box.right + 1.0;
  const double top = mask.box.top, bottom = mask.box.bottom + 1.0;
  // Scaled so that the box runs from -1 to 1 on both axes, which turns the ellipse into a unit
  // circle and the diamond into |x| + |y| <= 1.
  const double nx = (lx - (left + right) / 2) / ((right - left) / 2);
  const double ny = (ly - (top + bottom) / 2) / ((bottom - top) / 2);
  switch (mask.shape) {
    case MaskShape::Rectangle: return lx >= left && lx < right && ly >= top && ly < bottom;
    case MaskShape::Ellipse: return nx * nx + ny * ny <= 1;
    case MaskShape::Diamond: return std::abs(nx) + std::abs(ny) <= 1;
    case MaskShape::Precise:
      // The box check comes first, since it keeps the index below within the bitmap. It also rules
      // out negative values, for which the cast would round toward zero instead of down.
      return lx >= left && lx < right && ly >= top && ly < bottom &&
             mask.bits[static_cast<int>(ly) * mask.width + static_cast<int>(lx)] != 0;
  }
  return false;
}

TEST(Overlaps, AgreesWithPixelByPixelGeometryForTurnedAndScaledShapes) {
  // A fixed seed repeats the same rounds in every run, so a round number in a failure can be found
  // again.
  SeededDraws next(12345);
  const Bitmap ring({".##.", "#..#", "#..#", ".##."}, 2, 2);
  const Mask masks[] = {Shaped(MaskShape::Rectangle, 12, 7, 3, 2), Shaped(MaskShape::Ellipse, 15, 9, 7, 4),
                        Shaped(MaskShape::Diamond, 10, 14, 5, 7), ring.mask};
  int meetings = 0;
  for (int round = 0; round < 400; ++round) {
    MaskTransform at[2];
    const Mask* chosen[2];
    CollisionShape shapes[2];
    for (int i = 0; i < 2; ++i) {
      // Draws lie between 0 and 1, so this picks an index from 0 to 3.
      chosen[i] = &masks[static_cast<int>(next() * 4)];
      at[i] = {.x = next() * 24,
               .y = next() * 24,
               .xscale = (0.5 + next() * 2) * (next() < 0.3 ? -1 : 1),
               .yscale = 0.5 + next() * 2,
               .angle = next() * 360};
      shapes[i] = CollisionShape(*chosen[i], at[i]);
      const Box& box = shapes[i].Bounds();
      // Looks two pixels beyond the bounds on every side, so that pixels wrongly covered outside
      // the box are noticed as well.
      for (int py = box.top - 2; py <= box.bottom + 2; ++py) {
        for (int px = box.left - 2; px <= box.right + 2; ++px) {
          const bool inside = Reference(*chosen[i], at[i], px, py);
          ASSERT_EQ(shapes[i].ContainsPixel(px, py), inside)
              << "round " << round << " pixel " << px << "," << py;
          if (inside) {
            // The bounds must hold every covered pixel, or a check that rejects by bounds first
            // would miss real contacts.
            ASSERT_TRUE(box.Contains(px, py));
          }
        }
      }
    }
    bool shared = false;
    // Wide enough for any round: positions lie between 0 and 24, and the farthest mask corner, (9,
    // 5) from its origin at a scale of up to 2.5, is less than 26 pixels away. The scan stops at
    // the first shared pixel.
    for (int py = -60; py <= 90 && !shared; ++py) {
      for (int px = -60; px <= 90 && !shared; ++px) {
        shared = Reference(*chosen[0], at[0], px, py) && Reference(*chosen[1], at[1], px, py);
      }
    }
    meetings += shared;
    ASSERT_EQ(Overlaps(shapes[0], shapes[1]), shared) << "round " << round;
  }
  // The rounds must exercise both answers.
  EXPECT_GT(meetings, 40);
  // Together with the lower bound, this asks for at least 41 meetings and 41 misses out of 400
  // rounds.
  EXPECT_LT(meetings, 360);
}

TEST(Overlaps, BoxesAgainstLargeUnturnedPreciseMasksReadTheRightPixels) {
  const Bitmap ring({".##.", "#..#", "#..#", ".##."}, 1, 3);
  // A single pixel, which the scale below stretches into a box of between 1 and 7 pixels a side.
  const Mask square = Shaped(MaskShape::Rectangle, 1, 1);
  SeededDraws next(77);
  int meetings = 0;
  for (int round = 0; round < 300; ++round) {
    // Gives 0, 90, 180 or 270 degrees, so the mask's pixel rows stay parallel to the screen's
    // axes.
    const double angle = std::floor(next() * 4) * 90;
    const MaskTransform at{.x = 20 + next() * 10,
                           .y = 20 + next() * 10,
                           .xscale = (0.6 + next() * 4) * (next() < 0.5 ? -1 : 1),
                           .yscale = (0.6 + next() * 4) * (next() < 0.5 ? -1 : 1),
                           .angle = angle};
    const CollisionShape precise(ring.mask, at);
    const MaskTransform boxAt{
        .x = 8 + next() * 30, .y = 8 + next() * 30, .xscale = 1 + next() * 6, .yscale = 1 + next() * 6};
    const CollisionShape box(square, boxAt);
    bool shared = false;
    // An unturned rectangle fills its bounds, so it is enough to look for a solid mask pixel among
    // them.
    for (int py = box.Bounds().top; py <= box.Bounds().bottom && !shared; ++py) {
      for (int px = box.Bounds().left; px <= box.Bounds().right && !shared; ++px) {
        shared = Reference(ring.mask, at, px, py);
      }
    }
    meetings += shared;
    ASSERT_EQ(Overlaps(precise, box), shared) << "round " << round;
    // The precise mask must be handled alike whether it comes first or second.
    ASSERT_EQ(Overlaps(box, precise), shared) << "round " << round;
  }
  EXPECT_GT(meetings, 30);
  EXPECT_LT(meetings, 270);
}

TEST(AreaTests, EdgesAreInclusiveAndCornersMayComeInAnyOrder) {
  const CollisionShape box = Place(Shaped(MaskShape::Rectangle, 16, 16), 0, 0);
  EXPECT_TRUE(HitsPoint(box, 0, 0));
  // Points count by the pixel they fall in: 15.99 is still in pixel 15, while 16 is the first one
  // outside.
  EXPECT_TRUE(HitsPoint(box, 15.99, 15.99));
  EXPECT_FALSE(HitsPoint(box, 16, 8));
  EXPECT_FALSE(HitsPoint(box, -0.01, 8));
  EXPECT_TRUE(HitsRectangle(box, 15, 15, 30, 30));
  EXPECT_TRUE(HitsRectangle(box, 30, 30, 15, 15));
  EXPECT_FALSE(HitsRectangle(box, 16, 0, 30, 30));
  // Corners in reverse order and no height, but both x values fall in pixel 15, so the area still
  // covers one pixel of the box.
  EXPECT_TRUE(HitsRectangle(box, 15.7, 3, 15.2, 3));
}

TEST(AreaTests, CirclesEllipsesAndLines) {
  const CollisionShape box = Place(Shaped(MaskShape::Rectangle, 16, 16), 0, 0);
  const CollisionShape ellipse = Place(Shaped(MaskShape::Ellipse, 16, 16), 0, 0);
  // The corner pixel's centre is (15.5, 15.5), 1.5 diagonally from (16.5, 16.5).
  EXPECT_TRUE(HitsCircle(box, 16.5, 16.5, 1.42));
  EXPECT_FALSE(HitsCircle(box, 16.5, 16.5, 1.41));
  // A circle without a radius hits nothing, even with its centre inside the box.
  EXPECT_FALSE(HitsCircle(box, 8, 8, 0));
  // The centre is far outside, yet the circle swallows the whole box; looking for its outline
  // alone would miss this.
  EXPECT_TRUE(HitsCircle(box, 100, 8, 1000));
  // An ellipse drawn in the box around both shapes' corners reaches the box but not the round shape.
  EXPECT_TRUE(HitsEllipse(box, 14, 14, 17, 17));
  EXPECT_FALSE(HitsEllipse(ellipse, 14, 14, 17, 17));
  EXPECT_TRUE(HitsEllipse(ellipse, 0, 6, 3, 9));

  const Bitmap ring({"####", "#..#", "#..#", "####"});
  const CollisionShape hollow = Place(ring.mask, 0, 0);
  // The first diagonal passes the round shape's centre (8, 8) at 14 / sqrt(2), about 9.9, beyond
  // its radius of 8; the second passes at about 5.7. An end at 15.5 is in the box's last column
  // and one at 16.1 is past it. Inside the ring, 1.2 to 2.8 touches just the empty pixels 1 and 2,
  // while going down to 3.5 reaches the solid bottom row.
  const struct {
    const char* what;
    const CollisionShape& shape;
    double x1, y1, x2, y2;
    bool hits;
  } lines[] = {
      {"across the middle", box, -50, 8, 50, 8, true},
      {"under it", box, -50, 16.5, 50, 16.5, false},
      {"ending on its edge", box, 40, 3, 15.5, 3, true},
      {"ending short of it", box, 40, 3, 16.1, 3, false},
      {"a point inside", box, 4, 4, 4, 4, true},
      {"past the round corner", ellipse, -1, 3, 3, -1, false},
      {"through the round side", ellipse, -1, 9, 3, 5, true},
      {"steep, through a corner pixel", box, 15.9, 40, 15.9, -40, true},
      {"inside the hollow", hollow, 1.2, 1.2, 2.8, 2.8, false},
      {"out of the hollow", hollow, 1.5, 1.5, 1.5, 3.5, true},
      {"far outside", box, 1e9, 1e9, 2e9, -1e9, false},
  };
  for (const auto& line : lines) {
    EXPECT_EQ(HitsLine(line.shape, line.x1, line.y1, line.x2, line.y2), line.hits) << line.what;
    // Stepping along the line from the other end must visit the same pixels.
    EXPECT_EQ(HitsLine(line.shape, line.x2, line.y2, line.x1, line.y1), line.hits)
        << line.what << " reversed";
  }
}

TEST(AreaTests, LinesMeetAPlainBoxExactlyWhereTheyMeetItsPixels) {
  // The same box once as a plain rectangle and once as a precise mask with every pixel set, whose line
  // test walks pixel by pixel.
  const Bitmap full({"#####", "#####", "#####"});
  const CollisionShape plain = Place(Shaped(MaskShape::Rectangle, 5, 3), 10, 20, 2, 2);
  const CollisionShape walked = Place(full.mask, 10, 20, 2, 2);
  // Both shapes must cover the same area first, so that any later difference comes from the line
  // test.
  ASSERT_EQ(plain.Bounds(), walked.Bounds());
  SeededDraws next(5);
  // Ends on whole and half pixels, so lines also run along the edges and through the corners.
  const auto coordinate = [&](double from, double span) { return from + std::floor(next() * span * 2) / 2; };
  int hits = 0;
  for (int i = 0; i < 3000; ++i) {
    // Ends fall between 4 and 27.5 across and between 14 and 33.5 down, around a box covering
    // pixels 10 to 19 and 20 to 25, so lines can start inside it as well as on any side.
    const double x1 = coordinate(4, 24), y1 = coordinate(14, 20), x2 = coordinate(4, 24),
                 y2 = coordinate(14, 20);
    const bool hit = HitsLine(plain, x1, y1, x2, y2);
    // The slower walk serves as the measure for the direct calculation on the plain box.
    ASSERT_EQ(hit, HitsLine(walked, x1, y1, x2, y2)) << x1 << "," << y1 << " to " << x2 << "," << y2;
    hits += hit;
  }
  EXPECT_GT(hits, 300);
  EXPECT_LT(hits, 2700);
}

TEST(BoxDistance, MeasuresBetweenNearestPixels) {
  EXPECT_EQ(BoxDistance({0, 0, 15, 15}, {10, 10, 20, 20}), 0);
  EXPECT_EQ(BoxDistance({0, 0, 15, 15}, {16, 0, 31, 15}), 1);
  // The nearest pixels are 18 - 15 = 3 apart across and 19 - 15 = 4 down, which gives 5. By the
  // same measure neighbouring boxes are 1 apart, not 0.
  EXPECT_EQ(BoxDistance({0, 0, 15, 15}, {18, 19, 30, 30}), 5);
  EXPECT_EQ(BoxDistance({18, 19, 30, 30}, {0, 0, 15, 15}), 5);
  EXPECT_EQ(PointBoxDistance(8, 8, {0, 0, 15, 15}), 0);
  EXPECT_EQ(PointBoxDistance(-3, 19, {0, 0, 15, 15}), 5);
  // An empty box is infinitely far from everything, so it cannot come out as the nearest one.
  EXPECT_TRUE(std::isinf(BoxDistance({}, {0, 0, 1, 1})));
}

}  // namespace
