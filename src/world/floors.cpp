/*
 * Holds, for each floor kind, a grid of pieces and a list of laid cells. Laying or taking up a
 * floor changes both, then pieces the cells around it, and the change spreads only while pieces
 * differ. Set writes the grid and then the drawn tile, so the two stay in step once Bind has
 * supplied the layers. Before that the grid works alone, and Bind draws whatever was already laid.
 * The free functions at the end apply all this to the island's floors.
 */
#include "world/floors.h"

#include <algorithm>
#include <cmath>

#include "assets/art/terrain.h"
#include "engine/graphics/autotile.h"
#include "engine/runtime/layers.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "world/game_world.h"
#include "world/land_grid.h"
#include "world/rails.h"

namespace {

constexpr double kFloorDepth = 399;

constexpr std::string_view kLayerNames[kFloorKinds] = {"Road",  "Railroad", "Brick",   "Cosmic", "Electronic",
                                                       "Glass", "Iron",     "Plastic", "Royal",  "Slime",
                                                       "Steel", "Stone",    "Void"};
// Indexed by FloorKind, like the layer names above and the tile sets below, so all three tables
// must keep its order.
constexpr Item kItems[kFloorKinds] = {
    Item::Road,       Item::Railroad,   Item::BrickFloor,   Item::CosmicFloor, Item::ElectronicFloor,
    Item::GlassFloor, Item::IronFloor,  Item::PlasticFloor, Item::RoyalFloor,  Item::SlimeFloor,
    Item::SteelFloor, Item::StoneFloor, Item::VoidFloor};

TilesetId TilesetOf(int kind) {
  const TilesetId sets[kFloorKinds] = {tsFloorRoad,       tsFloorRailroad, tsFloorBrick, tsFloorCosmic,
                                       tsFloorElectronic, tsFloorGlass,    tsFloorIron,  tsFloorPlastic,
                                       tsFloorRoyal,      tsFloorSlime,    tsFloorSteel, tsFloorStone,
                                       tsFloorVoid};
  return sets[kind];
}

bool KnownKind(int kind) { return kind >= 0 && kind < kFloorKinds; }

int Cell(double pixel) { return static_cast<int>(std::floor(pixel / kCellSize)); }

// Column 3, row 5 packs to 3 * 256 + 5 = 773; the low byte is the row, and Saved, Restore and Bind
// unpack it that way.
int Pack(int column, int row) { return column << 8 | row; }

// The railroad's tile set holds its six track pieces after the sixteen tiles of its bed.
constexpr int kRailTilesStart = 16;

// The drawn tile of a piece: the pieces count left, right, up, down; the sets count up, right, down, left.
int DrawnTile(int kind, int piece) {
  if (piece == 0) return 0;
  if (kind == static_cast<int>(FloorKind::Railroad))
    return piece <= kRailPieces ? kRailTilesStart + piece : 0;
  // Taking off the 1 leaves one bit for each side: piece 4 gives 3, bits 1 and 2, a floor joined
  // to the west and east.
  const int sides = piece - 1;
  int neighbours = 0;
  if (sides & 1) neighbours |= autotile::kW;
  if (sides & 2) neighbours |= autotile::kE;
  if (sides & 4) neighbours |= autotile::kN;
  if (sides & 8) neighbours |= autotile::kS;
  return autotile::TileFor(AutotileKind::Blob16, neighbours);
}

}  // namespace

std::string_view FloorLayerName(int kind) { return KnownKind(kind) ? kLayerNames[kind] : std::string_view{}; }

std::optional<Item> GetTileItem(int kind) {
  if (!KnownKind(kind)) return std::nullopt;
  return kItems[kind];
}

Floors::Floors() {
  for (auto& map : pieces_) map = Grid<std::uint8_t>(kRoomCells, kRoomCells);
}

bool Floors::Check(double x, double y, std::optional<int> kind) const {
  if (x < 0 || y < 0 || x >= kRoomSize || y >= kRoomSize) return false;
  if (kind) return KnownKind(*kind) && Piece(*kind, x, y) != 0;
  for (int k = 0; k < kFloorKinds; ++k)
    if (Piece(k, x, y) != 0) return true;
  return false;
}

std::optional<int> Floors::Lowest(double x, double y) const {
  for (int k = 0; k < kFloorKinds; ++k)
    if (Check(x, y, k)) return k;
  return std::nullopt;
}

int Floors::Piece(int kind, double x, double y) const {
  if (!KnownKind(kind)) return 0;
  return pieces_[kind].Get(Cell(x), Cell(y));
}

void Floors::Create(double x, double y, int kind) {
  if (!KnownKind(kind)) return;
  const double left = std::floor(x / kCellSize) * kCellSize;
  const double top = std::floor(y / kCellSize) * kCellSize;
  if (!pieces_[kind].Contains(Cell(left), Cell(top))) return;
  // The cell must hold a piece before it is shaped, since AutotileTilemap returns at once on an
  // empty cell; 1 means no neighbours.
  Set(kind, Cell(left), Cell(top), 1);
  cache_[kind].push_back(Pack(Cell(left), Cell(top)));
  // Rails are pieced by their own rule, once, when they are laid.
  if (kind == static_cast<int>(FloorKind::Railroad)) {
    AutotileRailroad(left, top);
  } else {
    AutotileTilemap(left, top, kind);
  }
}

bool Floors::Remove(double x, double y, int kind) {
  if (!Check(x, y, kind)) return false;
  std::vector<int>& cache = cache_[kind];
  if (auto found = std::find(cache.begin(), cache.end(), Pack(Cell(x), Cell(y))); found != cache.end())
    cache.erase(found);
  // Emptied before the neighbours are pieced, so that they count this side as bare.
  Set(kind, Cell(x), Cell(y), 0);
  if (kind != static_cast<int>(FloorKind::Railroad)) {
    AutotileTilemap(x + kCellSize, y, kind);
    AutotileTilemap(x, y - kCellSize, kind);
    AutotileTilemap(x - kCellSize, y, kind);
    AutotileTilemap(x, y + kCellSize, kind);
  }
  return true;
}

void Floors::AutotileTilemap(double x, double y, int kind) {
  if (!Check(x, y, kind)) return;
  // Check has already refused negative coordinates, so plain shifts will do: x goes in the low
  // bits and y from bit 24 up, with fractions dropped. Pixel (32, 16) gives 32 + 16 * 2^24.
  const std::int64_t key = static_cast<std::int64_t>(x) | (static_cast<std::int64_t>(y) << 24);
  std::vector<std::int64_t>& visited = visited_[kind];
  if (std::find(visited.begin(), visited.end(), key) != visited.end()) return;
  visited.push_back(key);
  const int left = Check(x - kCellSize, y, kind);
  const int right = Check(x + kCellSize, y, kind);
  const int up = Check(x, y - kCellSize, kind);
  const int down = Check(x, y + kCellSize, kind);
  // With floors to the left and below, the piece is 1 + 1 + 8 = 10.
  const int piece = 1 + left + 2 * right + 4 * up + 8 * down;
  // An unchanged piece ends the spread here. A neighbour that does change calls back to this cell,
  // where the visited list stops it.
  if (Piece(kind, x, y) == piece) return;
  Set(kind, Cell(x), Cell(y), piece);
  AutotileTilemap(x - kCellSize, y, kind);
  AutotileTilemap(x + kCellSize, y, kind);
  AutotileTilemap(x, y - kCellSize, kind);
  AutotileTilemap(x, y + kCellSize, kind);
}

void Floors::EndFrame() {
  for (auto& visited : visited_) visited.clear();
}

std::vector<double> Floors::Saved(int kind) const {
  std::vector<double> saved;
  if (!KnownKind(kind)) return saved;
  for (const int packed : cache_[kind]) {
    const int piece = pieces_[kind].Get(packed >> 8, packed & 0xFF);
    // Cell 773 with piece 4 becomes 773 + 4 * 65536 = 262917, a whole number that a double holds
    // exactly.
    saved.push_back(static_cast<double>(packed | piece << 16));
  }
  return saved;
}

void Floors::Restore(int kind, const std::vector<double>& saved) {
  if (!KnownKind(kind)) return;
  // The old cells are emptied through Set so that their drawn tiles go as well, which needs the
  // list before it is cleared.
  for (const int packed : cache_[kind]) Set(kind, packed >> 8, packed & 0xFF, 0);
  cache_[kind].clear();
  for (const double entry : saved) {
    // NaN and infinity have no integer to convert to, so they are dropped before the cast.
    if (!std::isfinite(entry) || entry < 0) continue;
    const auto value = static_cast<std::int64_t>(entry);
    const int column = static_cast<int>((value >> 8) & 0xFF);
    const int row = static_cast<int>(value & 0xFF);
    const int piece = static_cast<int>((value >> 16) & 0xFF);
    if (!pieces_[kind].Contains(column, row) || piece < 1 || piece > 16) continue;
    // A rail of a piece the track does not know is kept, as a straight one.
    const bool rail = kind == static_cast<int>(FloorKind::Railroad);
    // The saved piece is laid as it stands, without looking at neighbours, which may not be laid
    // yet.
    Set(kind, column, row, rail && piece > kRailPieces ? kRailAcross : piece);
    cache_[kind].push_back(Pack(column, row));
  }
}

void Floors::Bind(Layers& layers, std::uint64_t (*takeOrder)()) {
  // Only a pointer is kept, so the layers must stay alive for as long as floors are written.
  layers_ = &layers;
  for (int kind = 0; kind < kFloorKinds; ++kind) {
    Layer* layer = layers.Find(kLayerNames[kind]);
    if (!layer) layer = &layers.Create(kLayerNames[kind], kFloorDepth, takeOrder());
    // Old tilemaps go first because Mirror writes to the front one, which must be the map added
    // next.
    layer->tilemaps.clear();
    layers.AddTilemap(layer->id, TilesetOf(kind), kRoomCells, kRoomCells);
    layerIds_[kind] = layer->id;
    for (const int packed : cache_[kind]) Mirror(kind, packed >> 8, packed & 0xFF);
  }
}

void Floors::Set(int kind, int column, int row, int piece) {
  pieces_[kind].Set(column, row, static_cast<std::uint8_t>(piece));
  Mirror(kind, column, row);
}

void Floors::Mirror(int kind, int column, int row) const {
  if (!layers_) return;
  // Found by id at each write; a missing layer only skips the drawing, as the grid is already up
  // to date.
  Layer* layer = layers_->FindId(layerIds_[kind]);
  if (!layer || layer->tilemaps.empty()) return;
  layer->tilemaps.front().Set(column, row,
                              static_cast<std::uint16_t>(DrawnTile(kind, pieces_[kind].Get(column, row))));
}

// ResetGameWorld assigns into the same object, so this reference stays valid, but the fresh floors
// have no layers until Bind runs again.
Floors& TheFloors() { return TheGameWorld().floors; }

void CreateTile(double x, double y, int kind) {
  TheFloors().Create(x, y, kind);
  // Tilled soil under a new floor goes without a drop; the island has no soil yet to go.
}

void RemoveTile(Instance& caller, double x, double y, std::optional<int> kind, bool drop) {
  if (!kind) {
    // Each kind takes the single-kind path below, which stops at kinds not laid here, so a road
    // and a brick floor in one cell give two drops.
    for (int k = 0; k < kFloorKinds; ++k) RemoveTile(caller, x, y, k, drop);
    return;
  }
  if (!TheFloors().Remove(x, y, *kind) || !drop) return;
  // Floors are not shared with the partner, so the drop is this machine's whoever plays.
  if (const std::optional<Item> item = GetTileItem(*kind))
    DropItem(caller, *item, 1, {.forced = true, .at = Vec2{x, y}});
}

bool CheckTilemap(double x, double y, std::optional<int> kind) { return TheFloors().Check(x, y, kind); }

std::optional<int> GetTilemap(double x, double y) { return TheFloors().Lowest(x, y); }
