/*
 * Draws particles, a path and a path grid onto small canvases and reads single pixels back to
 * check place, colour and blending. Each test pops its canvas before it reads the surface through
 * At.
 */
#include <cstdint>

#include "engine/graphics/render_fixture.h"
#include "engine/runtime/particles/particles.h"
#include "engine/runtime/paths/path.h"
#include "engine/runtime/paths/path_grid.h"

namespace {

Color At(SurfaceId surface, int x, int y) {
  return Color::FromNumber(SurfaceGetPixel(surface, x, y) & 0xffffff);
}

TEST_F(RenderTest, ParticlesDrawTheirShapeInTheirColourAndBlend) {
  ParticleStore store([] { return 0.0; });
  const ParticleSystemId system = store.CreateSystem();
  // Added when drawing: particles made at x 16 show centred on 20, while y stays 16.
  store.System(system).x = 4;
  const ParticleTypeId disk = store.CreateType();
  ParticleType& type = store.Type(disk);
  type.shape = ParticleShape::Disk;
  type.size = {.min = 0.25, .max = 0.25};  // 16 px across
  type.colors[0] = {100, 0, 0};
  type.additive = true;
  const SurfaceId surface = Canvas(40, 32);
  store.CreateParticles(system, 16, 16, disk, 2);
  store.Draw(system);
  PopTarget();
  // Two additive particles on each other, shifted by the system's position.
  EXPECT_NEAR(At(surface, 20, 16).r, 200, 2);
  // The disk's radius of 8 around 20 reaches 28, so 26 is still at full strength and 30 is
  // outside.
  EXPECT_NEAR(At(surface, 26, 16).r, 200, 2);
  EXPECT_EQ(At(surface, 30, 16), colors::kBlack);
  EXPECT_EQ(At(surface, 20, 5), colors::kBlack);
  EXPECT_EQ(GetBlendMode(), BlendMode::Normal);
}

TEST_F(RenderTest, SpriteParticlesDrawTheSprite) {
  Paint(0, 0, 4, 4, colors::kLime);
  UsePage();
  const SpriteId dot = Sprite("particle dot", 0, 0, 4, 4, 2, 2);
  ParticleStore store([] { return 0.0; });
  const ParticleSystemId system = store.CreateSystem();
  const ParticleTypeId type = store.CreateType();
  store.Type(type).sprite = dot;
  store.Type(type).size = {.min = 2, .max = 2};
  const SurfaceId surface = Canvas(16, 16);
  store.CreateParticles(system, 8, 8, type, 1);
  store.Draw(system);
  PopTarget();
  // A 4 px sprite at size 2 is 8 px wide; centred on 8 it covers 4 to 11, so 13 stays black.
  EXPECT_EQ(At(surface, 5, 5), colors::kLime);
  EXPECT_EQ(At(surface, 10, 10), colors::kLime);
  EXPECT_EQ(At(surface, 13, 8), colors::kBlack);
}

TEST_F(RenderTest, PathsAndPathGridsDrawWhereTheyLie) {
  const SurfaceId surface = Canvas(32, 32);
  SetColor(colors::kYellow);
  SetAlpha(1);
  // Drawn relative, the path's first point (100, 100) lands on (5, 20.5), so the line runs from x
  // 5 to 15.
  DrawPath(Path({{100, 100}, {110, 100}}), 5, 20.5, false);
  PathGrid grid(0, 0, 2, 1, 8, 8);
  grid.SetBlocked(1, 0, true);
  DrawPathGrid(grid);
  PopTarget();
  EXPECT_EQ(At(surface, 10, 20), colors::kYellow);
  EXPECT_EQ(At(surface, 10, 24), colors::kBlack);
  // The free cell, x 0 to 7, is greener than red; the blocked one, x 8 to 15, is redder than
  // green.
  EXPECT_GT(At(surface, 3, 3).g, At(surface, 3, 3).r);
  EXPECT_GT(At(surface, 11, 3).r, At(surface, 11, 3).g);
  // The grid puts the colour back.
  EXPECT_EQ(GetColor(), colors::kYellow);
}

}  // namespace
