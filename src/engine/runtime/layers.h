#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"

// The layers of a room that are not instances: tile maps and backgrounds, each at a depth, drawn among
// the instances. A tile map is a grid of tile indexes of one tile set; index 0 is empty, reads outside
// the grid give 0 and writes there are dropped. Of several tile maps on one layer the first made is on
// top.

struct Tilemap {
  TilesetId tileset;
  double x = 0;
  double y = 0;
  int columns = 0;
  int rows = 0;
  std::vector<std::uint16_t> cells;

  Tilemap() = default;
  Tilemap(TilesetId tileset, int columns, int rows);
  std::uint16_t Get(int column, int row) const;
  void Set(int column, int row, std::uint16_t tile);
  // The cell under a room position, through the tile set's cell size.
  std::uint16_t GetAt(double roomX, double roomY) const;
  void SetAt(double roomX, double roomY, std::uint16_t tile);
  void Clear(std::uint16_t tile = 0);
};

struct Background {
  SpriteId sprite;
  Color color = colors::kBlack;
  bool tiled = false;
  double x = 0;
  double y = 0;
};

struct Layer {
  int id = 0;
  std::string name;
  double depth = 0;
  bool visible = true;
  // Creation order among the instances and the other layers: ties in depth go by it.
  std::uint64_t order = 0;
  // Stable in place: a pointer to one stays good while the layer lives.
  std::deque<Tilemap> tilemaps;
  std::optional<Background> background;
  // Runs in the draw phase when drawing reaches the layer's depth, after its tiles: a seam the game can
  // hang work on.
  std::function<void()> afterDraw;
};

// The layers of the current room. Ids are never reused within a run.
class Layers {
 public:
  Layer& Create(std::string_view name, double depth, std::uint64_t order);
  Layer* Find(std::string_view name);
  Layer* FindId(int id);
  // True when a layer went; its tile maps go with it.
  bool Destroy(int id);
  void Clear();
  // In creation order.
  const std::vector<std::unique_ptr<Layer>>& All() const { return layers_; }
  // A new tile map on the layer, below those made before it; nullptr for an unknown layer.
  Tilemap* AddTilemap(int layer, TilesetId tileset, int columns, int rows);

 private:
  std::vector<std::unique_ptr<Layer>> layers_;
  int nextId_ = 1;
};
