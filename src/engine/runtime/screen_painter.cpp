/*
 * Carries out Painter calls through the engine's graphics functions, by way of one object shared
 * by its callers. BeginWorld has to come first in a frame: it opens the frame, sets the view and
 * keeps the view's rectangle and angle. DrawBackground later reads those to know which area to
 * fill and where a tiled sprite has to begin.
 */
#include <vector>

#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/layers.h"
#include "engine/runtime/painter.h"

namespace {

class DrawPainter final : public Painter {
 public:
  void BeginWorld(double x, double y, double width, double height, double angle) override {
    BeginFrame();
    SetView(x, y, width, height, angle);
    viewX_ = x;
    viewY_ = y;
    viewWidth_ = width;
    viewHeight_ = height;
    viewAngle_ = angle;
  }
  void BeginGui() override { ::BeginGui(); }
  void FinishFrame() override { EndFrame(); }
  void DrawSprite(SpriteId sprite, double frame, double x, double y, double xscale, double yscale,
                  double angle, Color blend, double alpha) override {
    DrawSpriteExt(sprite, frame, x, y, xscale, yscale, angle, blend, alpha);
  }
  void DrawTiles(std::span<const Tilemap* const> maps) override {
    // Clearing keeps the vector's storage, so later calls seldom allocate.
    views_.clear();
    for (const Tilemap* map : maps)
      views_.push_back({map->tileset, map->cells, map->columns, map->x, map->y});
    DrawTileMaps(views_);
  }
  void DrawBackground(SpriteId sprite, Color color, bool tiled, double x, double y,
                      std::span<const Tilemap* const> above) override {
    // Opaque copies over an unturned view leave none of the colour to be seen.
    if (!(sprite && tiled && viewAngle_ == 0 && SpriteFrameOpaque(sprite, 0))) {
      // The current colour is shared drawing state, so it is put back after the fill.
      const Color oldColor = GetColor();
      SetColor(color);
      DrawRectangle(viewX_, viewY_, viewX_ + viewWidth_, viewY_ + viewHeight_);
      SetColor(oldColor);
    }
    if (!sprite) return;
    if (tiled) {
      // Tiles repeat across the whole view from a corner in step with (x, y); those that the opaque
      // tiles drawn later will cover are left out.
      TileCover cover;
      for (const Tilemap* map : above) cover.Add(map->tileset, map->cells, map->columns, map->x, map->y);
      const SpriteInfo& info = GetSprite(sprite);
      // Steps from x by whole widths to the last tile edge at or left of the view: with x = 10, a
      // width of 32 and viewX_ = 100, Ceil(-90 / 32) is -2, so left is 10 + 64 = 74. An empty
      // sprite would divide by zero, so it starts at the view's edge.
      const double left = info.width > 0 ? x - Ceil((x - viewX_) / info.width) * info.width : viewX_;
      const double top = info.height > 0 ? y - Ceil((y - viewY_) / info.height) * info.height : viewY_;
      DrawSpriteTiled(sprite, 0, left, top, viewX_ + viewWidth_ - left, viewY_ + viewHeight_ - top,
                      colors::kWhite, 1, &cover);
    } else {
      ::DrawSprite(sprite, 0, x, y);
    }
  }
  void DrawParticles(const ParticleStore& store, ParticleSystemId system) override { store.Draw(system); }

 private:
  double viewX_ = 0;
  double viewY_ = 0;
  double viewWidth_ = 0;
  double viewHeight_ = 0;
  double viewAngle_ = 0;
  std::vector<TileMapView> views_;
};

}  // namespace

Painter& ScreenPainter() {
  static DrawPainter painter;
  return painter;
}
