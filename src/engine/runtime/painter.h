#pragma once

#include <cstdint>
#include <span>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "engine/runtime/particles/particles.h"

// What the runtime itself draws: the view for each drawing phase, instances that draw their sprite,
// tile layers, backgrounds and particle systems. Draw events of the kinds call draw.h directly; the
// runtime goes through a painter so that it can run without any renderer at all and so that tests can
// watch the order of drawing. ScreenPainter() is the one that brackets the renderer's frame and draws
// with draw.h.
struct Tilemap;

class Painter {
 public:
  virtual ~Painter() = default;

  // Before draw begin, draw, draw end and post-draw: a new frame, showing the part of the room the
  // camera shows.
  virtual void BeginWorld(double x, double y, double width, double height, double angle) = 0;
  // Before the GUI events.
  virtual void BeginGui() = 0;
  // After the GUI end events: the frame is complete.
  virtual void FinishFrame() = 0;
  virtual void DrawSprite(SpriteId sprite, double frame, double x, double y, double xscale, double yscale,
                          double angle, Color blend, double alpha) = 0;
  // The tile maps of a layer, the bottom one first.
  virtual void DrawTiles(std::span<const Tilemap* const> maps) = 0;
  // A background: the colour over the whole view, then the sprite, tiled when asked. `above` are the
  // tile maps that will be drawn over it in this frame, whose opaque tiles hide it.
  virtual void DrawBackground(SpriteId sprite, Color color, bool tiled, double x, double y,
                              std::span<const Tilemap* const> above) = 0;
  virtual void DrawParticles(const ParticleStore& store, ParticleSystemId system) = 0;
};

Painter& ScreenPainter();
