/*
 * Draws the water edge tiles in one pass of the "water" shader. DrawWaterEdges sets the shader and
 * its uniforms once, draws the sprite at each corner, then resets the shader so later drawing is
 * not distorted.
 */
#include "world/water.h"

#include <array>

#include "engine/graphics/draw.h"
#include "engine/runtime/clock.h"

void WaterShaderBegin(const WaterShaderSettings& settings) {
  const ShaderId shader = FindShader("water");
  SetShader(shader);
  // The rectangle is that of frame 0, the frame DrawWaterEdges draws; the two must stay the same.
  const std::array<float, 4> uvs = SpriteUvs(settings.sprite, 0);
  SetUniform("uvs", uvs);
  const std::array<float, 1> time = {static_cast<float>(Clock().Milliseconds() / 1000)};
  SetUniform("time", time);
  const std::array<float, 1> frequency = {static_cast<float>(settings.frequency)};
  SetUniform("frequency", frequency);
  const std::array<float, 1> amplitude = {static_cast<float>(settings.amplitude)};
  SetUniform("amplitude", amplitude);
  const std::array<float, 1> period = {static_cast<float>(settings.period)};
  SetUniform("period", period);
}

void WaterShaderEnd() { ResetShader(); }

void DrawWaterEdges(std::span<const Vec2> corners, const WaterShaderSettings& settings) {
  if (corners.empty()) return;
  WaterShaderBegin(settings);
  for (const Vec2& corner : corners) DrawSprite(settings.sprite, 0, corner.x, corner.y);
  WaterShaderEnd();
}
