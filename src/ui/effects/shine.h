#pragma once

#include "engine/base/asset_ids.h"

// A glint swept over a sprite: a narrow diagonal band of white, running from the sprite's bottom-left
// corner toward its top-right one as `sweep` grows (2 pixels of the band's travel for each unit), drawn
// only on the pixels of the frame, so that the picture's own outline shapes it. The sprite is placed as
// DrawSpriteExt places it unturned. Nothing shows while the band lies outside the frame.
void DrawSpriteShine(SpriteId sprite, double frame, double x, double y, double xscale, double yscale,
                     double sweep, double alpha);
