#pragma once

#include <vector>

#include "engine/base/asset_ids.h"

// The drawings of the game's own cosmetics for each way the islander can look. A record keeps one
// sprite for standing and one for walking, the front views; these tables give the rest.

// A piece drawn over or behind the figure: frame 0 at rest, 1 a pixel lower (the figure breathing or
// stepping), 2 on the tucked ball of a roll. `up` is none for a piece worn on the face.
struct CosmeticLayerArt {
  int cosmetic;
  SpriteId down;
  SpriteId up;
  SpriteId right;
  SpriteId left;
};

// A whole body, in the islander's poses: by view down, up, right and left.
struct CosmeticBodyArt {
  int cosmetic;
  SpriteId idle[4];
  SpriteId walk[4];
  SpriteId swing[4];
  SpriteId roll;
};

const std::vector<CosmeticLayerArt>& CosmeticLayerArts();
const std::vector<CosmeticBodyArt>& CosmeticBodyArts();
