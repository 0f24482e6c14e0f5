/*
 * Turns sprite, tile and vertex drawing into textured quads and triangles for the render queue.
 * Sprite calls pick a frame with FrameOf and draw nothing when the sprite has none. Regions are
 * counted in pixels of the untrimmed sprite, and DrawFrameRegion clips them to the trimmed frame
 * and shifts them to atlas texels. TileCover records which cells of the view lie under opaque
 * tiles; Add has to fill it before DrawSpriteTiled uses Hides to skip copies.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/draw.h"
#include "engine/graphics/render_queue.h"
#include "engine/graphics/sprite.h"

namespace {

using gfx::PackColor;

gfx::TextureRef PageOf(const SpriteFrame& frame) { return {gfx::TextureKind::Atlas, frame.page}; }

// Callers list the corners clockwise on screen from the top left, and give u and v in atlas
// texels, not as fractions from 0 to 1.
void SubmitRect(const SpriteFrame& frame, const Vec2 (&corners)[4], double u0, double v0, double u1,
                double v1, std::uint32_t color) {
  gfx::SubmitQuad(PageOf(frame), corners, u0, v0, u1, v1, {color, color, color, color});
}

}  // namespace

namespace gfx {

// The pointer leads into info.frames, so it holds only while that vector is left unchanged. Null
// means a sprite without frames, and callers must test for it.
const SpriteFrame* FrameOf(const SpriteInfo& info, double frame) {
  const int count = info.FrameCount();
  if (count == 0) return nullptr;
  // The C++ remainder keeps the sign of the dividend, so count is added before the second one.
  // With 4 frames, -1 gives -1, then 3, and stays 3; 5.7 floors to 5 and gives 1.
  const int index = ((Floor(frame) % count) + count) % count;
  return &info.frames[index];
}

// Maps a source region of the untrimmed sprite onto the target rectangle. A target whose right is
// less than its left gives a negative scale and so a mirrored picture, which is how negative
// scales from DrawSpritePart work.
void DrawFrameRegion(const SpriteFrame& frame, double left, double top, double right, double bottom,
                     double dstLeft, double dstTop, double dstRight, double dstBottom, std::uint32_t color) {
  // This also keeps the scale divisions below from dividing by zero.
  if (right <= left || bottom <= top) return;
  // Only the trimmed part of the frame has texels; the cut-off margins were transparent.
  const double clipLeft = std::max(left, double(frame.offsetX));
  const double clipTop = std::max(top, double(frame.offsetY));
  const double clipRight = std::min(right, double(frame.offsetX + frame.width));
  const double clipBottom = std::min(bottom, double(frame.offsetY + frame.height));
  if (clipRight <= clipLeft || clipBottom <= clipTop) return;
  // The scale comes from the region as asked for, not as clipped, so trimming never moves the
  // picture. For a region 0 to 16 drawn to 100 to 132, the scale is 2; a frame with offsetX 4 and
  // width 8 then covers 108 to 124.
  const double scaleX = (dstRight - dstLeft) / (right - left);
  const double scaleY = (dstBottom - dstTop) / (bottom - top);
  const double x0 = dstLeft + (clipLeft - left) * scaleX;
  const double x1 = dstLeft + (clipRight - left) * scaleX;
  const double y0 = dstTop + (clipTop - top) * scaleY;
  const double y1 = dstTop + (clipBottom - top) * scaleY;
  const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // Sprite pixel offsetX is stored at atlas column frame.x, so the difference turns sprite pixels
  // into texels. With x 200 and offsetX 4, u is 196 and pixel 4 reads texel 200.
  const double u = frame.x - frame.offsetX;
  const double v = frame.y - frame.offsetY;
  SubmitRect(frame, corners, u + clipLeft, v + clipTop, u + clipRight, v + clipBottom, color);
}

}  // namespace gfx

void DrawSprite(SpriteId sprite, double frame, double x, double y) {
  DrawSpriteExt(sprite, frame, x, y, 1, 1, 0, colors::kWhite, GetAlpha());
}

void DrawSpriteExt(SpriteId sprite, double frame, double x, double y, double xscale, double yscale,
                   double angle, Color blend, double alpha) {
  const SpriteInfo& info = GetSprite(sprite);
  const SpriteFrame* f = gfx::FrameOf(info, frame);
  if (!f || !gfx::Active()) return;
  // The rectangle is counted from the sprite's origin, so that the origin is its zero point for
  // scaling and turning. With originX 8 and offsetX 3 the trimmed frame starts at -5.
  const double left = f->offsetX - info.originX, top = f->offsetY - info.originY;
  const std::uint32_t color = PackColor(blend, alpha);
  gfx::SubmitTurnedRect(PageOf(*f), left, top, left + f->width, top + f->height, x, y, xscale, yscale, angle,
                        f->x, f->y, f->x + f->width, f->y + f->height, {color, color, color, color});
}

// Draws the part of the sprite inside a sector centred on (x, y), where the origin lies. The start
// angle is wrapped but the sweep is passed on as given; a sweep of 0 or less draws nothing.
void DrawSpriteSector(SpriteId sprite, double frame, double x, double y, double xscale, double yscale,
                      Color blend, double alpha, double startAngle, double sweep) {
  const SpriteInfo& info = GetSprite(sprite);
  const SpriteFrame* f = gfx::FrameOf(info, frame);
  if (!f || !gfx::Active() || sweep <= 0) return;
  // The scale is applied here because the sector call takes finished corners. With a negative
  // scale right falls below left, while corner 0 still belongs to the frame's first texel, so the
  // picture is mirrored about the origin.
  const double left = x + (f->offsetX - info.originX) * xscale,
               top = y + (f->offsetY - info.originY) * yscale;
  const double right = left + f->width * xscale, bottom = top + f->height * yscale;
  const Vec2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  gfx::SubmitPictureSector(f->page, corners, {x, y}, f->x, f->y, f->x + f->width, f->y + f->height,
                           PackColor(blend, alpha), WrapAngle(startAngle), sweep);
}

// The top left of the part lands on (x, y); the sprite's origin plays no role. A part that reaches
// past the frame is clipped without moving the rest.
void DrawSpritePart(SpriteId sprite, double frame, int left, int top, int width, int height, double x,
                    double y, double xscale, double yscale, Color blend, double alpha) {
  const SpriteFrame* f = gfx::FrameOf(GetSprite(sprite), frame);
  if (!f) return;
  gfx::DrawFrameRegion(*f, left, top, left + width, top + height, x, y, x + width * xscale,
                       y + height * yscale, PackColor(blend, alpha));
}

void DrawSpriteStretched(SpriteId sprite, double frame, double x, double y, double width, double height,
                         Color blend, double alpha) {
  const SpriteInfo& info = GetSprite(sprite);
  const SpriteFrame* f = gfx::FrameOf(info, frame);
  if (!f) return;
  // The whole untrimmed size is stretched, so the cut-off margins grow with the picture. A sprite
  // 32 wide drawn 64 wide with offsetX 4 shows its first texels at x + 8.
  gfx::DrawFrameRegion(*f, 0, 0, info.width, info.height, x, y, x + width, y + height,
                       PackColor(blend, alpha));
}

// The corners go top left, top right, bottom right, bottom left. The sprite's size is checked
// because the fractions below divide by it.
void DrawSpriteCorners(SpriteId sprite, double frame, const Corner (&corners)[4]) {
  const SpriteInfo& info = GetSprite(sprite);
  const SpriteFrame* f = gfx::FrameOf(info, frame);
  if (!f || info.width <= 0 || info.height <= 0) return;
  // The corners belong to the whole sprite; the trimmed frame sits inside it, so its corners are found
  // by interpolating across the quad.
  auto at = [&](double fx, double fy) {
    // fx runs along the top and bottom edges, then fy runs between the two points found. Corner 3
    // is the bottom left, so the bottom edge goes from 3 to 2.
    const Vec2 top = corners[0].position + (corners[1].position - corners[0].position) * fx;
    const Vec2 bottom = corners[3].position + (corners[2].position - corners[3].position) * fx;
    return top + (bottom - top) * fy;
  };
  // In a sprite 32 wide, a frame with offsetX 8 and width 16 spans the fractions 0.25 to 0.75.
  const double fx0 = double(f->offsetX) / info.width, fx1 = double(f->offsetX + f->width) / info.width;
  const double fy0 = double(f->offsetY) / info.height, fy1 = double(f->offsetY + f->height) / info.height;
  const Vec2 quad[4] = {at(fx0, fy0), at(fx1, fy0), at(fx1, fy1), at(fx0, fy1)};
  std::uint32_t tints[4];
  for (int i = 0; i < 4; ++i) tints[i] = PackColor(corners[i].color, corners[i].alpha);
  gfx::SubmitQuad(PageOf(*f), quad, f->x, f->y, f->x + f->width, f->y + f->height, tints);
}

// Repeats the untrimmed sprite from (x, y), without regard to its origin, and cuts the last row
// and column to fit the rectangle. `hidden` may be null, and then no copy is skipped for being
// covered.
void DrawSpriteTiled(SpriteId sprite, double frame, double x, double y, double width, double height,
                     Color blend, double alpha, const TileCover* hidden) {
  const SpriteInfo& info = GetSprite(sprite);
  const SpriteFrame* f = gfx::FrameOf(info, frame);
  if (!f || info.width <= 0 || info.height <= 0 || width <= 0 || height <= 0 || !gfx::Active()) return;
  const std::uint32_t color = PackColor(blend, alpha);
  const gfx::Area visible = gfx::VisibleArea();
  // Only the copies that can be seen are visited, however large the rectangle.
  const int firstRow = std::max(0, Floor((visible.top - y) / info.height));
  // The last copy may be a partial one: height 40 with a sprite 16 high gives Ceil(2.5) - 1 = 2,
  // so rows 0 to 2.
  const int lastRow = std::min(Ceil(height / info.height) - 1, Floor((visible.bottom - y) / info.height));
  const int firstColumn = std::max(0, Floor((visible.left - x) / info.width));
  const int lastColumn = std::min(Ceil(width / info.width) - 1, Floor((visible.right - x) / info.width));
  for (int row = firstRow; row <= lastRow; ++row) {
    const double ty = y + double(row) * info.height;
    // In that example row 2 starts 32 down and has 8 pixel rows left.
    const double rows = std::min<double>(info.height, y + height - ty);
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const double tx = x + double(column) * info.width;
      const double columns = std::min<double>(info.width, x + width - tx);
      if (hidden && hidden->Hides(tx, ty, tx + columns, ty + rows)) continue;
      // Source and target have the same size, so a cut copy is cropped and not squeezed.
      gfx::DrawFrameRegion(*f, 0, 0, columns, rows, tx, ty, tx + columns, ty + rows, color);
    }
  }
}

void DrawSpriteNineSlice(SpriteId sprite, double frame, double x, double y, double width, double height,
                         Color blend, double alpha) {
  const SpriteInfo& info = GetSprite(sprite);
  const SpriteFrame* f = gfx::FrameOf(info, frame);
  if (!f) return;
  const std::uint32_t color = PackColor(blend, alpha);
  // Borders keep their size; a box smaller than its two borders shares the room between them.
  auto split = [](double size, double first, double last, double extent, double(&source)[4],
                  double(&target)[4]) {
    // Borders of 10 and 10 in an extent of 15 give a fit of 0.75 and targets 0, 7.5, 7.5, 15,
    // which leaves no middle. The second test keeps the divisor above zero.
    const double fit = first + last > extent && first + last > 0 ? extent / (first + last) : 1;
    // The source keeps the full borders, so in a small box they shrink instead of being cropped.
    source[0] = 0, source[1] = first, source[2] = size - last, source[3] = size;
    target[0] = 0, target[1] = first * fit, target[2] = extent - last * fit, target[3] = extent;
  };
  double sx[4], dx[4], sy[4], dy[4];
  split(info.width, info.sliceLeft, info.sliceRight, width, sx, dx);
  split(info.height, info.sliceTop, info.sliceBottom, height, sy, dy);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // DrawFrameRegion checks only the source for emptiness and would mirror a reversed target,
      // so empty and reversed targets are dropped here. Borders of 0 give empty sources, which it
      // drops itself.
      if (dx[column + 1] <= dx[column] || dy[row + 1] <= dy[row]) continue;
      gfx::DrawFrameRegion(*f, sx[column], sy[row], sx[column + 1], sy[row + 1], x + dx[column], y + dy[row],
                           x + dx[column + 1], y + dy[row + 1], color);
    }
  }
}

// Draws a part of the sprite scaled and turned, with one colour per corner. The sprite's origin is
// not used.
void DrawSpriteGeneral(SpriteId sprite, double frame, int left, int top, int width, int height, double x,
                       double y, double xscale, double yscale, double angle, const Color (&colors)[4],
                       double alpha) {
  const SpriteFrame* f = gfx::FrameOf(GetSprite(sprite), frame);
  if (!f || width <= 0 || height <= 0) return;
  // The part is counted on the untrimmed sprite; only its overlap with the trimmed frame has texels.
  const double clipLeft = std::max(left, f->offsetX), clipTop = std::max(top, f->offsetY);
  const double clipRight = std::min(left + width, f->offsetX + f->width);
  const double clipBottom = std::min(top + height, f->offsetY + f->height);
  if (clipRight <= clipLeft || clipBottom <= clipTop) return;
  std::uint32_t tints[4];
  for (int i = 0; i < 4; ++i) tints[i] = PackColor(colors[i], alpha);
  const double u = f->x - f->offsetX, v = f->y - f->offsetY;
  // Taking off left and top makes the top left of the part the zero point that goes with (x, y),
  // even when trimming has cut that corner away.
  gfx::SubmitTurnedRect(PageOf(*f), clipLeft - left, clipTop - top, clipRight - left, clipBottom - top, x, y,
                        xscale, yscale, angle, u + clipLeft, v + clipTop, u + clipRight, v + clipBottom,
                        tints);
}

// Gives left, top, right and bottom of the trimmed frame as fractions of its atlas page. All four
// are 0 when there is no frame, when graphics are not active or when the page has no size.
std::array<float, 4> SpriteUvs(SpriteId sprite, double frame) {
  const SpriteFrame* f = gfx::FrameOf(GetSprite(sprite), frame);
  if (!f || !gfx::Active()) return {0, 0, 0, 0};
  const auto [width, height] = gfx::TextureSize({gfx::TextureKind::Atlas, f->page});
  if (width <= 0 || height <= 0) return {0, 0, 0, 0};
  return {float(f->x) / width, float(f->y) / height, float(f->x + f->width) / width,
          float(f->y + f->height) / height};
}

void DrawTiles(TilesetId tileset, std::span<const std::uint16_t> cells, int columns, double x, double y,
               Color blend, double alpha) {
  const TilesetInfo& tiles = GetTileset(tileset);
  const SpriteInfo& info = GetSprite(tiles.tiles);
  if (columns <= 0 || tiles.tileWidth <= 0 || tiles.tileHeight <= 0 || !gfx::Active()) return;
  // An incomplete last row is left out: 10 cells in 4 columns make 2 rows.
  const int rows = static_cast<int>(cells.size() / columns);
  const gfx::Area visible = gfx::VisibleArea();
  // Clamping to the map keeps the cell index in range as well as saving work. With x 0, tiles 16
  // wide and a view starting at 100, the first column is 6.
  const int firstColumn = std::max(0, Floor((visible.left - x) / tiles.tileWidth));
  const int lastColumn = std::min(columns - 1, Floor((visible.right - x) / tiles.tileWidth));
  const int firstRow = std::max(0, Floor((visible.top - y) / tiles.tileHeight));
  const int lastRow = std::min(rows - 1, Floor((visible.bottom - y) / tiles.tileHeight));
  const std::uint32_t color = PackColor(blend, alpha);
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const int tile = cells[static_cast<std::size_t>(row) * columns + column];
      // A tile number past the last frame is skipped; it does not wrap around as in FrameOf.
      if (tile == 0 || tile >= info.FrameCount()) continue;
      const SpriteFrame& f = info.frames[tile];
      const double left = x + column * tiles.tileWidth;
      const double top = y + row * tiles.tileHeight;
      // The region has the size of a tile, not of the sprite, so anything of the frame beyond the
      // tile is cut off.
      gfx::DrawFrameRegion(f, 0, 0, tiles.tileWidth, tiles.tileHeight, left, top, left + tiles.tileWidth,
                           top + tiles.tileHeight, color);
    }
  }
}

// Marks the grid cells that this map covers with opaque tiles. The first map lays the grid, and
// later ones add to it only if their cells have the same size and line up with it. A map that is
// turned down only means that less is hidden.
void TileCover::Add(TilesetId tileset, std::span<const std::uint16_t> cells, int columns, double x,
                    double y) {
  const TilesetInfo& tiles = GetTileset(tileset);
  if (columns <= 0 || tiles.tileWidth <= 0 || tiles.tileHeight <= 0 || !gfx::Active()) return;
  if (hidden_.empty()) {
    // The grid spans the view, in the cells of this map.
    const gfx::Area visible = gfx::VisibleArea();
    cellWidth_ = tiles.tileWidth;
    cellHeight_ = tiles.tileHeight;
    // The grid starts on a cell edge of the map at or before the view's edge. With x 5, cells 16
    // wide and a view starting at 100, Floor(95 / 16) is 5 and left_ is 85.
    left_ = x + Floor((visible.left - x) / cellWidth_) * cellWidth_;
    top_ = y + Floor((visible.top - y) / cellHeight_) * cellHeight_;
    columns_ = std::max(0, Ceil((visible.right - left_) / cellWidth_));
    rows_ = std::max(0, Ceil((visible.bottom - top_) / cellHeight_));
    hidden_.assign(static_cast<std::size_t>(columns_) * rows_, false);
  }
  if (tiles.tileWidth != cellWidth_ || tiles.tileHeight != cellHeight_) return;
  // The map's cells must fall on the grid's.
  const double shiftX = (left_ - x) / cellWidth_, shiftY = (top_ - y) / cellHeight_;
  // A map that is off by part of a cell would cover grid cells only in part, and a mark stands for
  // a whole cell.
  if (shiftX != std::floor(shiftX) || shiftY != std::floor(shiftY)) return;
  const int mapRows = static_cast<int>(cells.size() / columns);
  // The shift is the map column under grid column 0: left_ 85 and x 37 give 3. It is negative when
  // the map begins inside the grid.
  const int firstColumn = static_cast<int>(shiftX), firstRow = static_cast<int>(shiftY);
  const SpriteId sprite = tiles.tiles;
  // Whether each tile is opaque, asked once per tile: -1 not yet known.
  std::vector<signed char> opaque(static_cast<std::size_t>(GetSprite(sprite).FrameCount()), -1);
  for (int row = 0; row < rows_; ++row) {
    const int mapRow = firstRow + row;
    if (mapRow < 0 || mapRow >= mapRows) continue;
    for (int column = 0; column < columns_; ++column) {
      const int mapColumn = firstColumn + column;
      if (mapColumn < 0 || mapColumn >= columns) continue;
      const int tile = cells[static_cast<std::size_t>(mapRow) * columns + mapColumn];
      if (tile == 0 || tile >= static_cast<int>(opaque.size())) continue;
      signed char& known = opaque[tile];
      if (known < 0) known = SpriteFrameOpaque(sprite, tile) ? 1 : 0;
      // Marks are set and not cleared here, so one opaque tile in any of the added maps is enough.
      if (known) hidden_[static_cast<std::size_t>(row) * columns_ + column] = true;
    }
  }
}

// True when every grid cell that the rectangle touches is marked. Without a grid, or for an empty
// rectangle, the answer is false, so the caller draws.
bool TileCover::Hides(double left, double top, double right, double bottom) const {
  if (hidden_.empty() || right <= left || bottom <= top) return false;
  // Beyond the grid lies what the view does not show, which counts as hidden.
  const int firstColumn = static_cast<int>(std::max(0.0, std::floor((left - left_) / cellWidth_)));
  const int firstRow = static_cast<int>(std::max(0.0, std::floor((top - top_) / cellHeight_)));
  // The right edge is exclusive: with left_ 0 and cells 16 wide, 32 ends in column 1 and 33 in
  // column 2. The limit is applied before the cast, so a far edge does not overflow the int.
  const int lastColumn =
      static_cast<int>(std::min(columns_ - 1.0, std::ceil((right - left_) / cellWidth_) - 1));
  const int lastRow = static_cast<int>(std::min(rows_ - 1.0, std::ceil((bottom - top_) / cellHeight_) - 1));
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (!hidden_[static_cast<std::size_t>(row) * columns_ + column]) return false;
    }
  }
  // A rectangle wholly outside the grid leaves the loops without a cell and ends up here too.
  return true;
}

// Turns every kind of primitive into one list of triangles and submits it at once. Without a
// texture the default TextureRef is used and u and v stay 0.
void DrawPrimitive(Primitive kind, std::span<const Vertex> vertices, SpriteId texture, double frame) {
  if (!gfx::Active() || vertices.empty()) return;
  const SpriteFrame* f = texture ? gfx::FrameOf(GetSprite(texture), frame) : nullptr;
  // A texture that has no frames draws nothing, instead of falling back to a plain shape.
  if (texture && !f) return;
  const gfx::TextureRef ref = f ? PageOf(*f) : gfx::TextureRef{};
  auto convert = [&](const Vertex& vertex, double dx = 0, double dy = 0) {
    gfx::RawVertex raw{float(vertex.x + dx), float(vertex.y + dy), 0, 0,
                       PackColor(vertex.color, vertex.alpha)};
    if (f) {
      // The vertex's u and v are fractions of the trimmed frame: with x 64 and width 32, u 0.5
      // becomes texel 80.
      raw.u = float(f->x + vertex.u * f->width);
      raw.v = float(f->y + vertex.v * f->height);
    }
    return raw;
  };
  std::vector<gfx::RawVertex> triangles;
  const std::size_t n = vertices.size();
  // Points and lines become thin quads, so that every kind batches as triangles and looks the same on
  // every GL driver.
  auto line = [&](const Vertex& a, const Vertex& b) {
    const double length = PointDistance(a.x, a.y, b.x, b.y);
    // A line without length has no direction, and the division below would be by zero.
    if (length <= 0) return;
    // This is the line's normal at half a unit, so the quad is one unit thick and centred on the
    // line. From (0, 0) to (10, 0) it spans y -0.5 to 0.5.
    const double nx = -(b.y - a.y) / length / 2, ny = (b.x - a.x) / length / 2;
    const gfx::RawVertex quad[4] = {convert(a, nx, ny), convert(b, nx, ny), convert(b, -nx, -ny),
                                    convert(a, -nx, -ny)};
    triangles.insert(triangles.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
  };
  switch (kind) {
    case Primitive::Points:
      for (const Vertex& p : vertices) {
        // A point is a unit square with the vertex at its top left; all corners share the vertex's
        // u and v.
        const gfx::RawVertex quad[4] = {convert(p), convert(p, 1, 0), convert(p, 1, 1), convert(p, 0, 1)};
        triangles.insert(triangles.end(), {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]});
      }
      break;
    case Primitive::Lines:
      // Each pair is a line of its own, and an odd last vertex is ignored. Writing i + 1 < n
      // avoids n - 1, which would wrap around for an unsigned 0.
      for (std::size_t i = 0; i + 1 < n; i += 2) line(vertices[i], vertices[i + 1]);
      break;
    case Primitive::LineStrip:
      for (std::size_t i = 0; i + 1 < n; ++i) line(vertices[i], vertices[i + 1]);
      break;
    case Primitive::Triangles:
      for (std::size_t i = 0; i + 2 < n; i += 3) {
        triangles.insert(triangles.end(),
                         {convert(vertices[i]), convert(vertices[i + 1]), convert(vertices[i + 2])});
      }
      break;
    case Primitive::TriangleStrip:
      // Each vertex after the second adds a triangle with the two before it, so the winding
      // alternates.
      for (std::size_t i = 0; i + 2 < n; ++i) {
        triangles.insert(triangles.end(),
                         {convert(vertices[i]), convert(vertices[i + 1]), convert(vertices[i + 2])});
      }
      break;
    case Primitive::TriangleFan:
      // All triangles share vertex 0: five vertices give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
      for (std::size_t i = 1; i + 1 < n; ++i) {
        triangles.insert(triangles.end(),
                         {convert(vertices[0]), convert(vertices[i]), convert(vertices[i + 1])});
      }
      break;
  }
  gfx::Submit(ref, triangles);
}
