#pragma once

#include <span>

#include "engine/base/asset_ids.h"
#include "engine/base/math.h"

// The water-edge tiles at the foot of the cliffs, drawn through the water shader: each row of the tile
// sways sideways in a wave that runs down it.

struct WaterShaderSettings {
  double frequency = 1200;
  double period = 1;
  double amplitude = 0.175;
  SpriteId sprite;  // sprWaterTile unless a room says otherwise
};

// Around the drawing of the water edges: makes the shader current with the frame rectangle of the
// sprite's first frame and the time in seconds, and back to the default shader.
void WaterShaderBegin(const WaterShaderSettings& settings);
void WaterShaderEnd();
// Draws the sprite at each top-left corner, through the shader.
void DrawWaterEdges(std::span<const Vec2> corners, const WaterShaderSettings& settings);
