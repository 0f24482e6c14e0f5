/*
 * Traces the beam once a step and keeps its end in `xDir` and `yDir`, which the drawing then joins
 * to the lens.
 */
#include "quests/puzzles/objLaserEmitter.h"

#include <cmath>

#include "assets/art/puzzles.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/world.h"
#include "quests/puzzles/beam.h"

TILLWICK_KIND(objLaserEmitter, {.sprite = sprLaserEmitter, .depth = 0});

int FacingFrame(double aim) {
  // Adding 360 brings negative angles into range: -90 becomes 270, quarter 3, frame 0. An angle of
  // 350 rounds to quarter 4, which the last % 4 wraps to 0.
  const int quarter = static_cast<int>(std::lround(std::fmod(std::fmod(aim, 360) + 360, 360) / 90)) % 4;
  constexpr int kFrames[4] = {3, 1, 2, 0};
  return kFrames[quarter];
}

void objLaserEmitter::OnCreate() {
  antiCull = true;
  imageSpeed = 0;
  xDir = x;
  yDir = y;
}

void objLaserEmitter::OnStep() {
  laserHeight = BeamThickness();
  const Vec2 end = TraceBeam(*this, aim, BeamCaster::Emitter);
  xDir = end.x;
  yDir = end.y;
  depth = -y;
}

void objLaserEmitter::OnDraw() {
  DrawBeam(x, y, xDir, yDir, laserHeight);
  DrawSpriteExt(Sprite(), FacingFrame(aim), x, y, 1, 1, 0, colors::kWhite, alpha);
}
