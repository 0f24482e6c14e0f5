/*
 * Turns each shape call into coloured triangles and hands them to the render queue in one
 * submission. The public functions read the current colour and alpha, work out the geometry in
 * doubles and let the small Add helpers append to a vector that the call owns. The single-colour
 * versions mostly pass their work to the versions with several colours. Rectangles, buttons and
 * health bars take both corner pixels as included, so they add one to the larger coordinate.
 * DrawPie alone builds no triangles and sends a bounding square with its angles instead.
 */
#include <algorithm>
#include <vector>

#include "engine/graphics/draw.h"
#include "engine/graphics/render_queue.h"

// Shapes are triangles on the white texel, so that any number of them in a row is one draw call.

namespace {

// Shared by ellipses, circles and the corners of round rectangles; a change touches only the
// shapes drawn after it. SetCirclePrecision keeps it between 4 and 256.
int circleSegments = 24;

using gfx::RawVertex;

// Read when the shape is drawn, so later changes of colour or alpha leave vertices already built
// as they are.
std::uint32_t DrawColor() { return gfx::PackColor(GetColor(), GetAlpha()); }

RawVertex At(double x, double y, std::uint32_t color) { return {float(x), float(y), 0, 0, color}; }

void SubmitTriangles(const std::vector<RawVertex>& triangles) { gfx::Submit({}, triangles); }

// The corners must follow one another around the edge, since the quad is split along the line from
// a to c. With four different colours the blend also breaks along that diagonal, so starting from
// another corner can change the look.
void AddQuad(std::vector<RawVertex>& out, RawVertex a, RawVertex b, RawVertex c, RawVertex d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

// Here x2 and y2 are the far edges, not the last pixels: a caller that means pixels 10 to 12
// passes 10 and 13.
void AddBar(std::vector<RawVertex>& out, double x1, double y1, double x2, double y2, std::uint32_t color) {
  AddQuad(out, At(x1, y1, color), At(x2, y1, color), At(x2, y2, color), At(x1, y2, color));
}

// A band `width` wide centred on the segment.
void AddLine(std::vector<RawVertex>& out, double x1, double y1, double x2, double y2, double width,
             std::uint32_t color1, std::uint32_t color2) {
  // The offset (nx, ny) is the unit normal times half the width. From (0, 0) to (10, 0) with width
  // 4 it is (0, 2), so the band runs from y = -2 to y = 2.
  const double length = PointDistance(x1, y1, x2, y2);
  // Two equal points have no direction, and going on would divide by zero.
  if (length <= 0) return;
  const double nx = -(y2 - y1) / length * width / 2;
  const double ny = (x2 - x1) / length * width / 2;
  AddQuad(out, At(x1 + nx, y1 + ny, color1), At(x2 + nx, y2 + ny, color2), At(x2 - nx, y2 - ny, color2),
          At(x1 - nx, y1 - ny, color1));
}

// A closed outline one pixel wide through the points, with pixel centres on the points.
void AddOutline(std::vector<RawVertex>& out, const std::vector<Vec2>& points, std::uint32_t color) {
  // The remainder joins the last point to the first. Equal neighbours do no harm, as AddLine drops
  // segments without length.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vec2 a = points[i] + Vec2{0.5, 0.5};
    const Vec2 b = points[(i + 1) % points.size()] + Vec2{0.5, 0.5};
    AddLine(out, a.x, a.y, b.x, b.y, 1, color, color);
  }
}

// Makes one triangle for each rim point, wrapping at the end, with the colour blending from inner
// at the centre to outer at the rim. The centre must see the whole rim in straight lines, which
// holds for the convex shapes built here.
void AddFan(std::vector<RawVertex>& out, Vec2 centre, const std::vector<Vec2>& rim, std::uint32_t inner,
            std::uint32_t outer) {
  for (std::size_t i = 0; i < rim.size(); ++i) {
    const Vec2 a = rim[i];
    const Vec2 b = rim[(i + 1) % rim.size()];
    out.insert(out.end(), {At(centre.x, centre.y, inner), At(a.x, a.y, outer), At(b.x, b.y, outer)});
  }
}

std::vector<Vec2> EllipsePoints(double cx, double cy, double rx, double ry, int segments) {
  std::vector<Vec2> points;
  // The point at 360 degrees is left out because AddOutline and AddFan close the ring themselves.
  // With 24 segments the points stand 15 degrees apart.
  for (int i = 0; i < segments; ++i) {
    const double angle = 360.0 * i / segments;
    points.push_back({cx + LengthDirX(rx, angle), cy + LengthDirY(ry, angle)});
  }
  return points;
}

}  // namespace

void SetCirclePrecision(int segments) { circleSegments = std::clamp(segments, 4, 256); }

void DrawRectangle(double x1, double y1, double x2, double y2, bool outline) {
  const std::uint32_t c = DrawColor();
  const Color(&same)[4] = {GetColor(), GetColor(), GetColor(), GetColor()};
  if (!outline) {
    std::vector<RawVertex> out;
    AddBar(out, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1, c);
    SubmitTriangles(out);
    return;
  }
  DrawRectangleColors(x1, y1, x2, y2, same, true);
}

void DrawRectangleColors(double x1, double y1, double x2, double y2, const Color (&colors)[4], bool outline) {
  if (!gfx::Active()) return;
  // The corners may come in any order. Adding one includes the far pixels: x from 10 to 12 spans
  // 10 to 13, three pixels.
  const double left = std::min(x1, x2), top = std::min(y1, y2);
  const double right = std::max(x1, x2) + 1, bottom = std::max(y1, y2) + 1;
  std::uint32_t c[4];
  // The colours go top left, top right, bottom right, bottom left.
  for (int i = 0; i < 4; ++i) c[i] = gfx::PackColor(colors[i], GetAlpha());
  std::vector<RawVertex> out;
  if (!outline) {
    AddQuad(out, At(left, top, c[0]), At(right, top, c[1]), At(right, bottom, c[2]), At(left, bottom, c[3]));
  } else {
    // Four one-pixel strips inside the rectangle, so that the outline covers exactly its edge pixels.
    AddQuad(out, At(left, top, c[0]), At(right, top, c[1]), At(right, top + 1, c[1]),
            At(left, top + 1, c[0]));
    AddQuad(out, At(left, bottom - 1, c[3]), At(right, bottom - 1, c[2]), At(right, bottom, c[2]),
            At(left, bottom, c[3]));
    // The side strips leave out the top and bottom rows, so in a rectangle at least two pixels
    // high a translucent outline does not darken at the corners by being drawn twice.
    AddQuad(out, At(left, top + 1, c[0]), At(left + 1, top + 1, c[0]), At(left + 1, bottom - 1, c[3]),
            At(left, bottom - 1, c[3]));
    AddQuad(out, At(right - 1, top + 1, c[1]), At(right, top + 1, c[1]), At(right, bottom - 1, c[2]),
            At(right - 1, bottom - 1, c[2]));
  }
  SubmitTriangles(out);
}

void DrawRoundRectangle(double x1, double y1, double x2, double y2, double radius, bool outline) {
  if (!gfx::Active()) return;
  const double left = std::min(x1, x2), top = std::min(y1, y2);
  const double right = std::max(x1, x2), bottom = std::max(y1, y2);
  // The radius stops at half the shorter side, or the corner arcs would run into each other: a box
  // 40 by 20 with radius 15 gets 10.
  const double r = std::clamp(radius, 0.0, std::min(right - left, bottom - top) / 2);
  const int steps = std::max(1, circleSegments / 4);
  std::vector<Vec2> rim;
  // The order must match the angles below, which start at the right and run counterclockwise:
  // corner 0 covers 0 to 90 degrees at the top right. In another order the rim would cross itself.
  const Vec2 centres[4] = {
      {right - r, top + r}, {left + r, top + r}, {left + r, bottom - r}, {right - r, bottom - r}};
  for (int corner = 0; corner < 4; ++corner) {
    // Both ends of each arc are included, so the straight sides appear as the links between one
    // arc and the next. Six steps give seven points for a corner.
    for (int i = 0; i <= steps; ++i) {
      const double angle = corner * 90 + 90.0 * i / steps;
      rim.push_back({centres[corner].x + LengthDirX(r, angle), centres[corner].y + LengthDirY(r, angle)});
    }
  }
  std::vector<RawVertex> out;
  const std::uint32_t c = DrawColor();
  if (outline) {
    AddOutline(out, rim, c);
  } else {
    // The filled shape reaches one pixel further, as a filled rectangle includes both corners.
    for (Vec2& p : rim) {
      // Only points beyond the middle move. With left 10 and right 20, those past 15 shift by one,
      // so the shape ends at 21 and its centre lies at 15.5.
      p.x += p.x > (left + right) / 2 ? 1 : 0;
      p.y += p.y > (top + bottom) / 2 ? 1 : 0;
    }
    AddFan(out, {(left + right + 1) / 2, (top + bottom + 1) / 2}, rim, c, c);
  }
  SubmitTriangles(out);
}

void DrawCircle(double x, double y, double radius, bool outline) {
  DrawCircleColors(x, y, radius, GetColor(), GetColor(), outline);
}

void DrawCircleColors(double x, double y, double radius, Color inner, Color outer, bool outline) {
  // A radius of zero or less draws nothing; without the test, a negative one would come out as a
  // circle of its absolute size.
  if (radius > 0) DrawEllipseColors(x - radius, y - radius, x + radius, y + radius, inner, outer, outline);
}

void DrawEllipse(double x1, double y1, double x2, double y2, bool outline) {
  DrawEllipseColors(x1, y1, x2, y2, GetColor(), GetColor(), outline);
}

void DrawEllipseColors(double x1, double y1, double x2, double y2, Color inner, Color outer, bool outline) {
  if (!gfx::Active()) return;
  // Unlike a rectangle, an ellipse adds no pixel to its far side: 10 to 20 gives centre 15 and
  // radius 5. An outline uses only the outer colour.
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const std::vector<Vec2> rim =
      EllipsePoints(cx, cy, std::abs(x2 - x1) / 2, std::abs(y2 - y1) / 2, circleSegments);
  std::vector<RawVertex> out;
  if (outline) {
    AddOutline(out, rim, gfx::PackColor(outer, GetAlpha()));
  } else {
    AddFan(out, {cx, cy}, rim, gfx::PackColor(inner, GetAlpha()), gfx::PackColor(outer, GetAlpha()));
  }
  SubmitTriangles(out);
}

void DrawTriangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline) {
  DrawTriangleColors(x1, y1, x2, y2, x3, y3, GetColor(), GetColor(), GetColor(), outline);
}

void DrawTriangleColors(double x1, double y1, double x2, double y2, double x3, double y3, Color color1,
                        Color color2, Color color3, bool outline) {
  if (!gfx::Active()) return;
  const std::uint32_t c1 = gfx::PackColor(color1, GetAlpha()), c2 = gfx::PackColor(color2, GetAlpha()),
                      c3 = gfx::PackColor(color3, GetAlpha());
  std::vector<RawVertex> out;
  if (outline) {
    // The outline runs through pixel centres while the filled triangle uses the corners as given.
    // Each corner's colour is shared by the two edges that meet there.
    AddLine(out, x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5, 1, c1, c2);
    AddLine(out, x2 + 0.5, y2 + 0.5, x3 + 0.5, y3 + 0.5, 1, c2, c3);
    AddLine(out, x3 + 0.5, y3 + 0.5, x1 + 0.5, y1 + 0.5, 1, c3, c1);
  } else {
    out = {At(x1, y1, c1), At(x2, y2, c2), At(x3, y3, c3)};
  }
  SubmitTriangles(out);
}

void DrawLine(double x1, double y1, double x2, double y2, double width) {
  DrawLineColors(x1, y1, x2, y2, width, GetColor(), GetColor());
}

void DrawLineColors(double x1, double y1, double x2, double y2, double width, Color color1, Color color2) {
  if (!gfx::Active()) return;
  std::vector<RawVertex> out;
  // The line is not moved to pixel centres as outlines are. A negative width counts as zero, which
  // leaves a band without area.
  AddLine(out, x1, y1, x2, y2, std::max(width, 0.0), gfx::PackColor(color1, GetAlpha()),
          gfx::PackColor(color2, GetAlpha()));
  SubmitTriangles(out);
}

void DrawArrow(double x1, double y1, double x2, double y2, double size) {
  if (!gfx::Active()) return;
  const double length = PointDistance(x1, y1, x2, y2);
  if (length <= 0) return;
  const std::uint32_t c = DrawColor();
  // The head is never longer than the arrow, so a short arrow is all head and its shaft shrinks to
  // nothing. From (0, 0) to (30, 0) with size 12, the shaft ends at (18, 0) and the head's base
  // runs from (18, 4) to (18, -4).
  const double head = std::min(size, length);
  const double dx = (x2 - x1) / length, dy = (y2 - y1) / length;
  const double bx = x2 - dx * head, by = y2 - dy * head;
  std::vector<RawVertex> out;
  AddLine(out, x1, y1, bx, by, 1, c, c);
  out.insert(out.end(), {At(x2, y2, c), At(bx - dy * head / 3, by + dx * head / 3, c),
                         At(bx + dy * head / 3, by - dx * head / 3, c)});
  SubmitTriangles(out);
}

void DrawButton(double x1, double y1, double x2, double y2, bool up) {
  if (!gfx::Active()) return;
  const Color base = GetColor();
  const Color light = MergeColor(base, colors::kWhite, 0.5);
  const Color dark = MergeColor(base, colors::kBlack, 0.5);
  const double left = std::min(x1, x2), top = std::min(y1, y2);
  const double right = std::max(x1, x2) + 1, bottom = std::max(y1, y2) + 1;
  // Half the size is the limit, so that opposite bevels cannot overlap: a button three pixels high
  // gets bevels of 1.5.
  const double bevel = std::min({2.0, (right - left) / 2, (bottom - top) / 2});
  const std::uint32_t face = DrawColor();
  // A pressed button swaps the two shades, which makes it look sunken.
  const std::uint32_t lit = gfx::PackColor(up ? light : dark, GetAlpha());
  const std::uint32_t shade = gfx::PackColor(up ? dark : light, GetAlpha());
  std::vector<RawVertex> out;
  // The face goes first because the bevels are laid over it.
  AddBar(out, left, top, right, bottom, face);
  AddBar(out, left, top, right, top + bevel, lit);
  AddBar(out, left, top + bevel, left + bevel, bottom, lit);
  AddBar(out, left + bevel, bottom - bevel, right, bottom, shade);
  AddBar(out, right - bevel, top + bevel, right, bottom - bevel, shade);
  SubmitTriangles(out);
}

void DrawHealthBar(double x1, double y1, double x2, double y2, double amount, Color back, Color low,
                   Color high, int direction, bool showBack, bool showBorder) {
  if (!gfx::Active()) return;
  // Amounts outside 0 to 100 are clamped, so the bar never leaves its frame. The fraction sets
  // both the length and the mix from low to high: 25 on a bar 100 pixels wide fills 25.
  const double fill = Clamp(amount, 0, 100) / 100;
  const double left = std::min(x1, x2), top = std::min(y1, y2);
  const double right = std::max(x1, x2) + 1, bottom = std::max(y1, y2) + 1;
  std::vector<RawVertex> out;
  if (showBack) AddBar(out, left, top, right, bottom, gfx::PackColor(back, GetAlpha()));
  const std::uint32_t color = gfx::PackColor(MergeColor(low, high, fill), GetAlpha());
  const double width = (right - left) * fill, height = (bottom - top) * fill;
  // The bar grows from the right edge for 1, downwards for 2, upwards for 3 and from the left for
  // any other value.
  switch (direction) {
    case 1: AddBar(out, right - width, top, right, bottom, color); break;
    case 2: AddBar(out, left, top, right, top + height, color); break;
    case 3: AddBar(out, left, bottom - height, right, bottom, color); break;
    default: AddBar(out, left, top, left + width, bottom, color); break;
  }
  // The border comes last, since it covers the outermost pixels of the filling.
  if (showBorder) {
    const std::uint32_t black = gfx::PackColor(colors::kBlack, GetAlpha());
    AddBar(out, left, top, right, top + 1, black);
    AddBar(out, left, bottom - 1, right, bottom, black);
    AddBar(out, left, top + 1, left + 1, bottom - 1, black);
    AddBar(out, right - 1, top + 1, right, bottom - 1, black);
  }
  SubmitTriangles(out);
}

void DrawPoint(double x, double y) {
  if (!gfx::Active()) return;
  std::vector<RawVertex> out;
  AddBar(out, x, y, x + 1, y + 1, DrawColor());
  SubmitTriangles(out);
}

void DrawPie(double x, double y, double radius, double startAngle, double sweep) {
  // This test must precede the swap below, which needs a sweep other than zero to give a sector.
  if (radius <= 0 || sweep == 0) return;
  const Vec2 corners[4] = {
      {x - radius, y - radius}, {x + radius, y - radius}, {x + radius, y + radius}, {x - radius, y + radius}};
  // A negative sweep runs clockwise: the same sector measured from its other end.
  if (sweep < 0) startAngle += sweep, sweep = -sweep;
  gfx::SubmitPie(corners, DrawColor(), WrapAngle(startAngle), std::min(sweep, 360.0));
}
