#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "content/item_ids.h"
#include "core/grid.h"

class Instance;
class Layers;

// The floors the player lays on land: roads, the railroad and eleven pavings, thirteen kinds. Each kind
// is a map of its own over the island room, drawn on a layer of its own above the ground, and a floor
// joins the floors of its kind on its four sides. A cell's value is its piece: 0 none, else
// 1 + left + 2 right + 4 up + 8 down; the railroad holds track pieces 1 to 6 instead (world/rails.h). Kinds
// are numbered as saves and the partner know them, so the order below never changes.
enum class FloorKind {
  Road,
  Railroad,
  Brick,
  Cosmic,
  Electronic,
  Glass,
  Iron,
  Plastic,
  Royal,
  Slime,
  Steel,
  Stone,
  Void
};
inline constexpr int kFloorKinds = 13;

// The layer name of a kind, which is also the name its save list goes by; "" outside 0 to 12.
std::string_view FloorLayerName(int kind);
// The item a floor of the kind gives back; nothing outside 0 to 12.
std::optional<Item> GetTileItem(int kind);

class Floors {
 public:
  Floors();

  // Whether the cell under the pixel holds a floor of the kind, or of any kind; never outside the room.
  bool Check(double x, double y, std::optional<int> kind = std::nullopt) const;
  // The lowest kind laid at the cell.
  std::optional<int> Lowest(double x, double y) const;
  int Piece(int kind, double x, double y) const;

  // Lays a floor of the kind at the cell and pieces it and its neighbours.
  void Create(double x, double y, int kind);
  // Takes the kind's floor up and re-pieces its neighbours (rails keep theirs); false when there was none.
  bool Remove(double x, double y, int kind);
  // Pieces the cell from its neighbours and, where that changes it, the neighbours too. Each pixel of a
  // kind is pieced at most once a frame.
  void AutotileTilemap(double x, double y, int kind);
  // Chooses the track piece of the rail at the cell whose top-left pixel is given (world/rails.h).
  void AutotileRailroad(double x, double y, bool recurse = true);
  // The frame's visits are forgotten; the world calls it every end step.
  void EndFrame();

  // The cells of the kind's floors, packed as (column << 8 | row), one entry for each laid.
  const std::vector<int>& Cache(int kind) const { return cache_[Index(kind)]; }
  // The kind's floors as saves and the partner keep them: the packed cell with its piece << 16.
  std::vector<double> Saved(int kind) const;
  // Lays the saved floors back as they were; entries off the room or without a piece are passed over.
  void Restore(int kind, const std::vector<double>& saved);

  // Puts each kind on its own layer of the current room (made at depth 399 where missing) and keeps the
  // layers in step from then on.
  void Bind(Layers& layers, std::uint64_t (*takeOrder)());

 private:
  static int Index(int kind) { return kind >= 0 && kind < kFloorKinds ? kind : 0; }
  void Set(int kind, int column, int row, int piece);
  void Mirror(int kind, int column, int row) const;

  std::array<Grid<std::uint8_t>, kFloorKinds> pieces_;
  std::array<std::vector<int>, kFloorKinds> cache_;
  std::array<std::vector<std::int64_t>, kFloorKinds> visited_;
  std::array<int, kFloorKinds> layerIds_{};
  Layers* layers_ = nullptr;
};

// The island's floors.
Floors& TheFloors();

// The operations of the game on the island's floors. None of them looks at the terrain: callers do.
void CreateTile(double x, double y, int kind);
// Takes up the kind's floor at the cell, or every kind's, lowest first, each dropping its item as
// `caller` (who took it up) on this machine.
void RemoveTile(Instance& caller, double x, double y, std::optional<int> kind = std::nullopt,
                bool drop = true);
bool CheckTilemap(double x, double y, std::optional<int> kind = std::nullopt);
std::optional<int> GetTilemap(double x, double y);
