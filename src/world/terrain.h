#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/grid.h"
#include "engine/base/asset_ids.h"
#include "engine/base/math.h"
#include "world/land_grid.h"

struct Layer;
struct Tilemap;
class Layers;

// The ground of the island room. Each land biome has a floor, a cliff and a detail map of 84 by 84
// cells; any other zone has one of each for the whole zone. A floor index is 0 for water or one of the
// 47 shore shapes (43 the full tile); these are the numbers that saves and the partner keep, so their
// order never changes. A floor cell that is a lower edge also writes its index into the cliff map one
// cell below, where a cliff face hangs over the water. Detail indexes are 0 (none) to 24.

inline constexpr int kFullTile = 43;
inline constexpr int kDetailKinds = 24;

// The reduced neighbour mask (autotile bits) of floor index 1..47, and back; 0 for anything else.
int FloorIndexMask(int index);
int FloorIndexOf(int reducedMask);
// The 13 shapes with no land below.
bool IsLowerEdge(int index);

// Tells whether a bridge covers a room point; the water tests take it so they need no bridge kind.
using BridgeTest = std::function<bool(double x, double y)>;

// The tile sets of a biome's maps.
struct BiomeTilesets {
  TilesetId floor;
  TilesetId cliff;
  TilesetId detail;
};

class Terrain {
 public:
  using Cells = Grid<std::uint8_t>;

  Terrain();

  LandGrid lands;
  // False in rooms other than the island room: nothing is water there.
  bool inGameRoom = true;
  // The main island plays the biome maps; every other zone its own set.
  bool mainZone = true;
  BridgeTest bridgeAt;
  // The sets a zone other than the main one is drawn with; without them it looks like grass on sand.
  std::optional<BiomeTilesets> zoneTilesets;

  Cells& Floor(Biome biome) { return floor_[Index(biome)]; }
  Cells& Cliff(Biome biome) { return cliff_[Index(biome)]; }
  Cells& Detail(Biome biome) { return detail_[Index(biome)]; }
  const Cells& Floor(Biome biome) const { return floor_[Index(biome)]; }
  const Cells& Cliff(Biome biome) const { return cliff_[Index(biome)]; }
  Cells& ZoneFloor() { return zoneFloor_; }
  // Zones other than the main one are sized by their record.
  void ResizeZone(int columns, int rows);

  // The maps that hold the terrain of a point in the current zone.
  Cells& ZoneFloorTilemapFetch(double x, double y);
  const Cells& ZoneFloorTilemapFetch(double x, double y) const;
  Cells& ZoneCliffTilemapFetch(double x, double y);
  Cells& ZoneDetailTilemapFetch(double x, double y);

  // The shore shape of the cell under (x, y) from its eight neighbours in `map`; outside is water.
  static int AutoTile(double x, double y, const Cells& map);
  // Writes a floor index (0 is taken as 47, so the writer never clears a cell) and, for a lower edge,
  // the cliff one cell below. A cliff cell is never cleared here: land covering it hides it.
  void AddTile(double x, double y, int index, Biome biome);
  void SetDetail(double x, double y, int index, Biome biome);
  // Turns the cell under (x, y) back into water: its floor, its detail and the cliff it hung below.
  void ClearLand(double x, double y);

  // Re-tiles every land cell of the room (cells under a bridge keep their shape) and gives back the
  // top-left corners of the water cells that need a water-edge sprite.
  std::vector<Vec2> RefreshTiles();
  // After a land is spawned: re-tiles the biome's floor only (no other biome's shores can change);
  // the next lists the water-edge cells of the whole room with each cell judged by its own biome.
  void RetileBiome(Biome biome);
  std::vector<Vec2> WaterEdgesByOwnBiome() const;

  bool WaterCollision(double x, double y) const;
  // No floor tile under the point (open water, a bridge there or not); false outside the island room.
  bool NoFloorTile(double x, double y) const;
  // `axis` is "Horizontal" or "Vertical"; a bridge at the point moved by `offset` along it also keeps
  // the point dry. The water itself is looked at only at (x, y).
  bool WaterCollisionWithOffset(double x, double y, std::string_view axis, double offset) const;
  // For an instance with its origin at (x, y) and its collision box there: true when a corner of the
  // box stands over water, no probe across a biome seam finds floor, and the instance touches no bridge.
  bool TileCollision(double x, double y, const Box& box, bool touchesBridge) const;

  // Counts the water cells of the room, each by its own biome.
  int WaterCells() const;

  // Puts the maps on a room layer as tile maps in drawing order, and keeps them in step from then on.
  void BindLayer(Layer& layer);
  // At a room start: binds to the room's layer "Floor" unless the maps are on it already. False when
  // the room has no such layer.
  bool InitTilemap(Layers& layers);
  void UnbindLayer() { bound_ = false; }

 private:
  static int Index(Biome biome) {
    const int index = static_cast<int>(biome);
    return index >= 0 && index < kLandBiomes ? index : 0;
  }
  bool Bridge(double x, double y) const { return bridgeAt && bridgeAt(x, y); }
  void Mirror(const Cells* map, int column, int row);

  std::array<Cells, kLandBiomes> floor_;
  std::array<Cells, kLandBiomes> cliff_;
  std::array<Cells, kLandBiomes> detail_;
  Cells zoneFloor_, zoneCliff_, zoneDetail_;

  // Each map's tile maps on the bound layer: the floor of grass draws a sand shore under its grass.
  struct Drawn {
    const Cells* map = nullptr;
    Tilemap* tiles = nullptr;
    enum class Kind { Floor, Cliff, Detail } kind = Kind::Floor;
  };
  std::vector<Drawn> drawn_;
  bool bound_ = false;
  int boundLayer_ = 0;
};

BiomeTilesets TilesetsOf(Biome biome);
