#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/graphics/draw.h"

struct SpriteFrame;
struct SpriteInfo;

// What the drawing functions hand to the GL side: triangles with texture coordinates in texels of a
// named texture. Runs of the same texture and state become one draw call. Without a GL mode every
// submission is dropped, so the callers need not ask.

namespace gfx {

struct RawVertex {
  float x = 0;
  float y = 0;
  float u = 0;
  float v = 0;
  std::uint32_t rgba = 0xffffffff;
  // A pie's start and sweep in radians; a sweep of 0 for all else, and below 0 for a sprite drawn in
  // the flat colour that stands in its tint. A pie cut from a picture has its start two turns on.
  float arcStart = 0;
  float arcSweep = 0;
  // Where the vertex lies from the centre of a pie cut from a picture.
  float placeX = 0;
  float placeY = 0;
};

enum class TextureKind : std::uint8_t { White, Atlas, Surface, Glyphs };

struct TextureRef {
  TextureKind kind = TextureKind::White;
  int index = 0;
  friend bool operator==(TextureRef, TextureRef) = default;
};

// Whether submissions reach a GL context.
bool Active();
// Triangles on the white texture are drawn on the white texel of the atlas page being drawn (or of
// the first page), so that shapes do not end a run of sprites.
void Submit(TextureRef texture, std::span<const RawVertex> triangles);
// Triangles on a surface whose every texel they read the caller knows to be opaque: at full alpha,
// with the normal blend and plain sampling, they are drawn without blending.
void SubmitOpaque(SurfaceId surface, std::span<const RawVertex> triangles);
// Whether draws now are of the plainest kind, whose pixels a picture drawn texel for texel beforehand
// gives alike: the normal blend, no shader of the caller's, no flat colour, plain sampling, every
// channel written, an unturned and unmirrored view, and a target whose pixels are drawn.
bool DrawsPlainly();
// The frames begun since the renderer first started.
std::uint64_t FramesBegun();
// The pictures of ground blocks (tile_cache.cpp) no longer hold: the atlas or the sprites changed.
void ForgetTileBlocks();
// The GL context is going: the pictures go, with the surface that holds them.
void ReleaseTileBlocks();
// Corners from the top left clockwise; the source rectangle is in texels.
void SubmitQuad(TextureRef texture, const Vec2 (&corners)[4], double u0, double v0, double u1, double v1,
                const std::uint32_t (&colors)[4]);
// The rectangle (left, top)-(right, bottom) of local coordinates, scaled, turned counterclockwise by
// `angle` degrees and moved to (x, y); the texels (u0, v0)-(u1, v1) fill it.
void SubmitTurnedRect(TextureRef texture, double left, double top, double right, double bottom, double x,
                      double y, double xscale, double yscale, double angle, double u0, double v0, double u1,
                      double v1, const std::uint32_t (&colors)[4]);
// A pie-timer sector over the square `corners`, angles in degrees. Pies join the batch of the sprites
// and shapes around them.
void SubmitPie(const Vec2 (&corners)[4], std::uint32_t color, double startAngle, double sweep);
// The texels (u0, v0)-(u1, v1) of an atlas page over `corners`, cut to the pie about `centre` as
// SubmitPie cuts its circle.
void SubmitPictureSector(int page, const Vec2 (&corners)[4], Vec2 centre, double u0, double v0, double u1,
                         double v1, std::uint32_t color, double startAngle, double sweep);
// As the vertex colour: red in the low byte.
std::uint32_t PackColor(Color color, double alpha);

// The part of the current target's coordinates that can be seen, as a bounding rectangle.
struct Area {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};
Area VisibleArea();
// How many pixels of the framebuffer one unit of the current target's coordinates covers, top to
// bottom; 1 without GL.
double PixelsPerUnit();

// The texture's size in texels, loading an atlas page if it is not yet loaded; 0 x 0 without GL.
std::pair<int, int> TextureSize(TextureRef texture);

// The frame that a fractional frame index shows, wrapping both ways; null for a sprite of no frames.
const SpriteFrame* FrameOf(const SpriteInfo& info, double frame);
// Draws the rectangle (left, top)-(right, bottom) of the untrimmed frame onto the axis-aligned
// rectangle (dstLeft, dstTop)-(dstRight, dstBottom), scaling it to fit.
void DrawFrameRegion(const SpriteFrame& frame, double left, double top, double right, double bottom,
                     double dstLeft, double dstTop, double dstRight, double dstBottom, std::uint32_t color);

// Where the main font's glyphs are kept: a rectangle of a texture that is filled piece by piece.
struct GlyphSheet {
  TextureRef texture;
  int left = 0;
  int top = 0;
  int right = 0;  // one past the last column
  int bottom = 0;
};
// The first sheet is the free rows of the world's atlas page, so that text among the world's sprites
// ends no batch; the next ones are glyph pages of their own, `size` texels square.
GlyphSheet NewGlyphSheet(int size);
void WriteGlyphs(TextureRef texture, int x, int y, int width, int height, const std::uint8_t* rgba);
// The glyph pages are gone with the GL context: every font renders its glyphs again when next drawn.
void ForgetGlyphs();

}  // namespace gfx
