#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "engine/base/math.h"

// Everything that puts pixels on the screen, for game code and the runtime alike. Calls are batched:
// sprites from one atlas page with one state become one draw call, whatever their number.
//
// Coordinates are pixels of the current target. While the runtime draws the world the target is the
// application surface seen through the camera; during GUI events it is the GUI layer, whose size is
// set by SetGuiSize and which is scaled to the window keeping its aspect. Without a window every call
// goes to the renderer that draws nothing but still measures text, so that draw events holding game
// logic give the same results in every mode.

using SurfaceId = AssetId<struct SurfaceTag>;
using ShaderId = AssetId<struct ShaderTag>;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Normal mixes by the source's alpha; Add and Subtract work on the destination; Max keeps the lighter.
// Multiply scales the destination by the source colour (darkness overlays); Copy writes the source
// as it is, alpha included (capturing one surface into another).
enum class BlendMode { Normal, Add, Subtract, Max, Multiply, Copy };

// --- State. Each of these lasts until it is set again, across frames. --------------------------------

void SetColor(Color color);
Color GetColor();
void SetAlpha(double alpha);
double GetAlpha();
void SetFont(FontId font);
FontId GetFont();
bool FontExists(FontId font);
void SetHAlign(HAlign align);
void SetVAlign(VAlign align);
HAlign GetHAlign();
VAlign GetVAlign();
void SetBlendMode(BlendMode mode);
BlendMode GetBlendMode();
// Which channels later draws write to.
void SetColorWriteMask(bool red, bool green, bool blue, bool alpha);
// While set, sprites draw every pixel they cover in this one colour (silhouettes, hit flashes).
void SetFlatColor(std::optional<Color> color);
// Later draws are clipped to `box` in pixels of the current target; nullopt clips to the target again.
void SetClip(std::optional<Box> box);
// Smooth sampling of textures for later draws (glows, scaled surfaces); off by default for pixel art.
void SetTextureFilter(bool smooth);

// --- Sprites. `frame` is fractional and wraps around the sprite's frame count. ----------------------

void DrawSprite(SpriteId sprite, double frame, double x, double y);
// The origin stays at (x, y); scales may be negative to mirror, the angle turns counterclockwise.
void DrawSpriteExt(SpriteId sprite, double frame, double x, double y, double xscale, double yscale,
                   double angle, Color blend, double alpha);
// A rectangle of the frame, counted from its top-left pixel, drawn with its top-left corner at (x, y).
void DrawSpritePart(SpriteId sprite, double frame, int left, int top, int width, int height, double x,
                    double y, double xscale = 1, double yscale = 1, Color blend = colors::kWhite,
                    double alpha = 1);
// The frame as DrawSpriteExt draws it unturned, keeping only the pixels whose direction from (x, y) lies
// in the sector from `startAngle` sweeping `sweep` degrees counterclockwise: pie timers cut from a
// picture, drawn in the batch of the sprites around them. Nothing for a sweep of 0 or less.
void DrawSpriteSector(SpriteId sprite, double frame, double x, double y, double xscale, double yscale,
                      Color blend, double alpha, double startAngle, double sweep);
// Fills the rectangle; the origin is ignored.
void DrawSpriteStretched(SpriteId sprite, double frame, double x, double y, double width, double height,
                         Color blend = colors::kWhite, double alpha = 1);
// Each corner, from the top left clockwise, gets its own position and tint.
struct Corner {
  Vec2 position;
  Color color = colors::kWhite;
  double alpha = 1;
};
void DrawSpriteCorners(SpriteId sprite, double frame, const Corner (&corners)[4]);
// The part of the view that opaque tiles still to be drawn will hide wholly, so that what would lie
// under them alone need not be drawn. The grid is that of the first tile map added; maps on another
// grid add nothing, and without a renderer nothing is hidden.
class TileCover {
 public:
  // Marks the cells of the map in view whose tile is opaque in every pixel.
  void Add(TilesetId tileset, std::span<const std::uint16_t> cells, int columns, double x, double y);
  // Whether the rectangle, in room pixels, lies wholly under marked cells.
  bool Hides(double left, double top, double right, double bottom) const;

 private:
  double cellWidth_ = 0;
  double cellHeight_ = 0;
  // The room point of the grid's top-left cell, and the grid's size in cells.
  double left_ = 0;
  double top_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<bool> hidden_;
};
// Repeats the frame over the rectangle, anchored at (x, y) and clipped to its edges. Copies that
// `hidden` says will be covered are left out.
void DrawSpriteTiled(SpriteId sprite, double frame, double x, double y, double width, double height,
                     Color blend = colors::kWhite, double alpha = 1, const TileCover* hidden = nullptr);
// Stretches the middle and keeps the borders that the sprite's source declares at their size: the
// panels and buttons of every menu.
void DrawSpriteNineSlice(SpriteId sprite, double frame, double x, double y, double width, double height,
                         Color blend = colors::kWhite, double alpha = 1);
// The general form: a rectangle of the frame as DrawSpritePart takes it, scaled and turned about (x, y),
// with a tint for each corner from the top left clockwise.
void DrawSpriteGeneral(SpriteId sprite, double frame, int left, int top, int width, int height, double x,
                       double y, double xscale, double yscale, double angle, const Color (&colors)[4],
                       double alpha);
// Where a frame lies on its atlas page, as texture coordinates: left, top, right, bottom. Shaders that
// work inside one frame (the water) need them. All zero without a renderer.
std::array<float, 4> SpriteUvs(SpriteId sprite, double frame);
// Whether every pixel of the frame's whole rectangle is opaque, so that nothing under it shows
// through; false without a renderer.
bool SpriteFrameOpaque(SpriteId sprite, double frame);

// --- Shapes, in the current colour and alpha. Rectangles include both corners. ---------------------

void DrawRectangle(double x1, double y1, double x2, double y2, bool outline = false);
void DrawRectangleColors(double x1, double y1, double x2, double y2, const Color (&colors)[4],
                         bool outline = false);
void DrawRoundRectangle(double x1, double y1, double x2, double y2, double radius, bool outline = false);
void DrawCircle(double x, double y, double radius, bool outline = false);
void DrawCircleColors(double x, double y, double radius, Color inner, Color outer, bool outline = false);
void DrawEllipse(double x1, double y1, double x2, double y2, bool outline = false);
void DrawTriangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline = false);
void DrawLine(double x1, double y1, double x2, double y2, double width = 1);
void DrawLineColors(double x1, double y1, double x2, double y2, double width, Color color1, Color color2);
void DrawTriangleColors(double x1, double y1, double x2, double y2, double x3, double y3, Color color1,
                        Color color2, Color color3, bool outline = false);
void DrawEllipseColors(double x1, double y1, double x2, double y2, Color inner, Color outer,
                       bool outline = false);
void DrawPoint(double x, double y);
// A line with a filled head of `size` pixels at (x2, y2).
void DrawArrow(double x1, double y1, double x2, double y2, double size);
// A bevelled box, raised when `up` and pressed in otherwise, in the current colour.
void DrawButton(double x1, double y1, double x2, double y2, bool up);
// A bar filled to `amount` of 100, its colour going from `low` when empty to `high` when full. `direction`
// 0 fills from the left, 1 from the right, 2 from the top, 3 from the bottom.
void DrawHealthBar(double x1, double y1, double x2, double y2, double amount, Color back, Color low,
                   Color high, int direction, bool showBack, bool showBorder);
// A ring sector from `startAngle` sweeping `sweep` degrees counterclockwise: pie timers, cooldowns.
void DrawPie(double x, double y, double radius, double startAngle, double sweep);
// How many segments make a full circle or ellipse; 4 to 256, 24 at the start.
void SetCirclePrecision(int segments);

// Free-form geometry. A texture of none draws flat colour; (u, v) run 0 to 1 over the sprite frame.
enum class Primitive { Points, Lines, LineStrip, Triangles, TriangleStrip, TriangleFan };
struct Vertex {
  double x = 0;
  double y = 0;
  Color color = colors::kWhite;
  double alpha = 1;
  double u = 0;
  double v = 0;
};
void DrawPrimitive(Primitive kind, std::span<const Vertex> vertices, SpriteId texture = {}, double frame = 0);

// --- Tilemaps. Index 0 is empty and draws nothing. -------------------------------------------------

// Draws `columns` x `rows` cells of tile indexes, row by row, with the top-left cell at (x, y).
// Only the cells inside the current view are visited.
void DrawTiles(TilesetId tileset, std::span<const std::uint16_t> cells, int columns, double x, double y,
               Color blend = colors::kWhite, double alpha = 1);

// A tile map as DrawTiles takes it.
struct TileMapView {
  TilesetId tileset;
  std::span<const std::uint16_t> cells;
  int columns = 0;
  double x = 0;
  double y = 0;
};
// Draws the maps one over another, the first at the bottom, giving the pixels of DrawTiles for each in
// turn. Maps that share one grid of cells are drawn, where they show opaque ground, from pictures of
// blocks of their cells kept between frames and made again when a cell of the block changes.
void DrawTileMaps(std::span<const TileMapView> maps);

// --- Text. "\n" breaks a line; lines wrap at `width` pixels when it is positive. -------------------

void DrawText(double x, double y, std::string_view text);
void DrawTextExt(double x, double y, std::string_view text, double lineSeparation, double width);
void DrawTextTransformed(double x, double y, std::string_view text, double xscale, double yscale,
                         double angle);
void DrawTextExtTransformed(double x, double y, std::string_view text, double lineSeparation, double width,
                            double xscale, double yscale, double angle);
// Each corner of every glyph gets its own colour, from the top left clockwise.
void DrawTextColors(double x, double y, std::string_view text, const Color (&colors)[4], double alpha,
                    double lineSeparation = -1, double width = -1, double xscale = 1, double yscale = 1,
                    double angle = 0);
// In the font that is set, exactly as the same call to DrawTextExt would lay it out.
double TextWidth(std::string_view text, double lineSeparation = -1, double width = -1);
double TextHeight(std::string_view text, double lineSeparation = -1, double width = -1);
// The main font at a pixel size, with Latin and CJK; the same size gives the same id.
FontId MainFont(int pixelSize);
// A font drawn from a sprite, frame i being the i-th character of `characters`.
FontId SpriteFont(SpriteId glyphs, std::string_view characters, bool proportional, int spacing);

// --- Surfaces: images that can be drawn to, drawn, read back and saved. ----------------------------

SurfaceId CreateSurface(int width, int height);
// Keeps the id; the contents are lost.
void ResizeSurface(SurfaceId surface, int width, int height);
// The surface that the world is drawn to and that is scaled into the window at the end of the frame.
SurfaceId ApplicationSurface();
bool SurfaceExists(SurfaceId surface);
void FreeSurface(SurfaceId surface);
// The surface is cleared and drawn afresh every frame that uses it, so a frame whose picture is left
// out (SetPictureDrawing) leaves it out too.
void SetSurfaceScratch(SurfaceId surface);
int SurfaceWidth(SurfaceId surface);
int SurfaceHeight(SurfaceId surface);
// Later draws go to `surface` in its own pixels until the matching PopTarget.
bool PushTarget(SurfaceId surface);
void PopTarget();
// The surface that draws go to; nullopt while that is the application surface or the GUI layer.
std::optional<SurfaceId> GetTarget();
// Fills the current target inside the clip, through the channel mask.
void ClearTarget(Color color, double alpha);
// A pixel of the current target, as SurfaceGetPixel gives it.
std::uint32_t DrawGetPixel(int x, int y);
void DrawSurface(SurfaceId surface, double x, double y);
void DrawSurfaceExt(SurfaceId surface, double x, double y, double xscale, double yscale, double angle,
                    Color blend, double alpha);
void DrawSurfacePart(SurfaceId surface, int left, int top, int width, int height, double x, double y);
void DrawSurfaceStretched(SurfaceId surface, double x, double y, double width, double height,
                          Color blend = colors::kWhite, double alpha = 1);
// Repeats the surface, placed at (x, y) and scaled, over the whole visible target.
void DrawSurfaceTiled(SurfaceId surface, double x, double y, double xscale = 1, double yscale = 1,
                      Color blend = colors::kWhite, double alpha = 1);
// A rectangle of the surface, scaled and turned about (x, y), a tint for each corner.
void DrawSurfaceGeneral(SurfaceId surface, int left, int top, int width, int height, double x, double y,
                        double xscale, double yscale, double angle, const Color (&colors)[4], double alpha);
// The parts of the surface drawn on since it was last cleared whole through every channel, as boxes of
// its pixels that do not overlap, in whole cells of a few dozen pixels: outside them it holds what that
// clear left, so a surface cleared to black and added onto another adds nothing outside them. The
// application surface counts as drawn all over.
std::vector<Box> SurfaceDrawnParts(SurfaceId surface);
// 0xAABBGGRR as files and mods see colours, with alpha in the high byte.
std::uint32_t SurfaceGetPixel(SurfaceId surface, int x, int y);
// Returns false, and logs why, when the file cannot be written.
bool SaveSurfacePng(SurfaceId surface, std::string_view path);

// --- Shaders, from assets/shaders/NAME.vert and NAME.frag. ------------------------------------------

ShaderId FindShader(std::string_view name);
void SetShader(ShaderId shader);
void ResetShader();
// A uniform of the shader that is set, by name, with one to four floats. Unknown names are ignored.
void SetUniform(std::string_view name, std::span<const float> values);

// --- Views. The runtime sets these before each phase of drawing. -----------------------------------

// The part of the room that the target shows, turned by `angle` about its centre.
void SetView(double x, double y, double width, double height, double angle);
void SetGuiSize(int width, int height);
int GuiWidth();
int GuiHeight();
// Whether a window and a real renderer exist; false under the drive tool without --render.
bool DrawsPixels();
