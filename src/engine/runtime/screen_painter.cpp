#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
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
  }
  void BeginGui() override { ::BeginGui(); }
  void FinishFrame() override { EndFrame(); }
  void DrawSprite(SpriteId sprite, double frame, double x, double y, double xscale, double yscale,
                  double angle, Color blend, double alpha) override {
    DrawSpriteExt(sprite, frame, x, y, xscale, yscale, angle, blend, alpha);
  }
  void DrawTiles(TilesetId tileset, std::span<const std::uint16_t> cells, int columns, double x,
                 double y) override {
    ::DrawTiles(tileset, cells, columns, x, y);
  }
  void DrawBackground(SpriteId sprite, Color color, bool tiled, double x, double y) override {
    const Color oldColor = GetColor();
    SetColor(color);
    DrawRectangle(viewX_, viewY_, viewX_ + viewWidth_, viewY_ + viewHeight_);
    SetColor(oldColor);
    if (!sprite) return;
    if (tiled) {
      // Tiles repeat across the whole view from a corner in step with (x, y).
      const SpriteInfo& info = GetSprite(sprite);
      const double left = info.width > 0 ? x - Ceil((x - viewX_) / info.width) * info.width : viewX_;
      const double top = info.height > 0 ? y - Ceil((y - viewY_) / info.height) * info.height : viewY_;
      DrawSpriteTiled(sprite, 0, left, top, viewX_ + viewWidth_ - left, viewY_ + viewHeight_ - top);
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
};

}  // namespace

Painter& ScreenPainter() {
  static DrawPainter painter;
  return painter;
}
