/*
 * Holds the ground as grids of shore-shape indexes, answers whether a point or box stands over
 * water, and copies the grids onto the drawn tile maps. AutoTile derives a shape from the
 * neighbours, AddTile stores it, and Mirror carries the changed cell to the bound layer. A write
 * made directly through a grid reference is not drawn until that cell is mirrored or the layer is
 * bound again. mainZone selects the biome grids or the single zone set, so it must be right before
 * the ground is changed or bound.
 */
#include "world/terrain.h"

#include <span>

#include "assets/art/terrain.h"
#include "engine/graphics/autotile.h"
#include "engine/runtime/layers.h"

namespace {

using autotile::kE, autotile::kN, autotile::kNE, autotile::kNW, autotile::kS, autotile::kSE, autotile::kSW,
    autotile::kW;

// Mask of floor index i + 1: the shore shapes in the numbering the saves use.
constexpr std::array<int, 47> kIndexMasks = {
    kE,                                   // 1
    kS,                                   // 2
    kW,                                   // 3
    kN | kE,                              // 4
    kE | kS,                              // 5
    kS | kW,                              // 6
    kN | kW,                              // 7
    kN | kE | kNE,                        // 8
    kE | kS | kSE,                        // 9
    kS | kW | kSW,                        // 10
    kN | kW | kNW,                        // 11
    kN | kE | kS,                         // 12
    kE | kS | kW,                         // 13
    kN | kS | kW,                         // 14
    kN | kE | kW,                         // 15
    kN | kE | kS | kNE,                   // 16
    kN | kE | kS | kSE,                   // 17
    kN | kE | kS | kNE | kSE,             // 18
    kE | kS | kW | kSE,                   // 19
    kE | kS | kW | kSW,                   // 20
    kE | kS | kW | kSE | kSW,             // 21
    kN | kS | kW | kSW,                   // 22
    kN | kS | kW | kNW,                   // 23
    kN | kS | kW | kSW | kNW,             // 24
    kN | kE | kW | kNE,                   // 25
    kN | kE | kW | kNW,                   // 26
    kN | kE | kW | kNE | kNW,             // 27
    kN | kE | kS | kW,                    // 28
    kN | kE | kS | kW | kNE,              // 29
    kN | kE | kS | kW | kSE,              // 30
    kN | kE | kS | kW | kSW,              // 31
    kN | kE | kS | kW | kNW,              // 32
    kN | kE | kS | kW | kNE | kSE,        // 33
    kN | kE | kS | kW | kSE | kSW,        // 34
    kN | kE | kS | kW | kSW | kNW,        // 35
    kN | kE | kS | kW | kNE | kNW,        // 36
    kN | kE | kS | kW | kNE | kSW,        // 37
    kN | kE | kS | kW | kSE | kNW,        // 38
    kN | kE | kS | kW | kNE | kSE | kSW,  // 39
    kN | kE | kS | kW | kNE | kSE | kNW,  // 40
    kN | kE | kS | kW | kNE | kSW | kNW,  // 41
    kN | kE | kS | kW | kSE | kSW | kNW,  // 42
    0xff,                                 // 43
    0,                                    // 44
    kN | kS,                              // 45
    kE | kW,                              // 46
    kN,                                   // 47
};

// Inverts kIndexMasks at compile time. Masks that are none of the 47 shapes stay 0; mask 0, land
// with no neighbour, is a real shape and gives 44.
constexpr std::array<std::uint8_t, 256> kIndexOfMask = [] {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 47; ++i)
    table[static_cast<std::size_t>(kIndexMasks[i])] = static_cast<std::uint8_t>(i + 1);
  return table;
}();

// Integer division rounds towards zero, so a negative whole pixel that is not a multiple of the
// cell size needs one less: pixel -1 belongs to cell -1, not 0.
int Cell(double pixel) {
  return static_cast<int>(pixel) / kCellSize - (pixel < 0 && static_cast<int>(pixel) % kCellSize ? 1 : 0);
}

bool Land(const Terrain::Cells& map, int column, int row) { return map.Get(column, row) != 0; }

}  // namespace

int FloorIndexMask(int index) { return index >= 1 && index <= 47 ? kIndexMasks[index - 1] : 0; }

// Expects a mask already put through autotile::Reduce. kE | kW gives 46, but kNE without kN and kE
// is no listed shape and gives 0.
int FloorIndexOf(int reducedMask) {
  return reducedMask >= 0 && reducedMask < 256 ? kIndexOfMask[static_cast<std::size_t>(reducedMask)] : 0;
}

// The range test is needed because FloorIndexMask answers 0 for index 0, and that mask has no kS
// bit: water would pass as a lower edge.
bool IsLowerEdge(int index) { return index >= 1 && index <= 47 && !(FloorIndexMask(index) & kS); }

Terrain::Terrain() {
  for (int biome = 0; biome < kLandBiomes; ++biome) {
    floor_[biome] = Cells(kRoomCells, kRoomCells, 0);
    cliff_[biome] = Cells(kRoomCells, kRoomCells, 0);
    detail_[biome] = Cells(kRoomCells, kRoomCells, 0);
  }
  ResizeZone(kRoomCells, kRoomCells);
}

// Every cell starts as water. A bound layer keeps tile maps of the old size, so BindLayer has to
// follow a resize.
void Terrain::ResizeZone(int columns, int rows) {
  zoneFloor_ = Cells(columns, rows, 0);
  zoneCliff_ = Cells(columns, rows, 0);
  zoneDetail_ = Cells(columns, rows, 0);
}

Terrain::Cells& Terrain::ZoneFloorTilemapFetch(double x, double y) {
  return mainZone ? floor_[Index(lands.GetBiome(x, y))] : zoneFloor_;
}
const Terrain::Cells& Terrain::ZoneFloorTilemapFetch(double x, double y) const {
  return mainZone ? floor_[Index(lands.GetBiome(x, y))] : zoneFloor_;
}
Terrain::Cells& Terrain::ZoneCliffTilemapFetch(double x, double y) {
  return mainZone ? cliff_[Index(lands.GetBiome(x, y))] : zoneCliff_;
}
Terrain::Cells& Terrain::ZoneDetailTilemapFetch(double x, double y) {
  return mainZone ? detail_[Index(lands.GetBiome(x, y))] : zoneDetail_;
}

// Only `map` is read, so another biome's land beyond a seam counts as water unless this map holds
// it too. Land above, to the right and diagonally between them gives kN | kE | kNE, index 8. The
// cell itself is not tested.
int Terrain::AutoTile(double x, double y, const Cells& map) {
  const int c = Cell(x), r = Cell(y);
  int mask = 0;
  if (Land(map, c, r - 1)) mask |= kN;
  if (Land(map, c + 1, r - 1)) mask |= kNE;
  if (Land(map, c + 1, r)) mask |= kE;
  if (Land(map, c + 1, r + 1)) mask |= kSE;
  if (Land(map, c, r + 1)) mask |= kS;
  if (Land(map, c - 1, r + 1)) mask |= kSW;
  if (Land(map, c - 1, r)) mask |= kW;
  if (Land(map, c - 1, r - 1)) mask |= kNW;
  return FloorIndexOf(autotile::Reduce(mask));
}

void Terrain::AddTile(double x, double y, int index, Biome biome) {
  if (index == 0) index = 47;
  Cells& floor = mainZone ? floor_[Index(biome)] : zoneFloor_;
  const int c = Cell(x), r = Cell(y);
  floor.Set(c, r, static_cast<std::uint8_t>(index));
  // Mirror reads the cell back from the grid, so it has to come after Set.
  Mirror(&floor, c, r);
  // Index 4 (land above and right) has none below and writes 4 into the cliff row beneath; index 5
  // (right and below) writes no cliff. The cliff stays in this biome's map even when the row below
  // belongs to another biome.
  if (IsLowerEdge(index)) {
    Cells& cliff = mainZone ? cliff_[Index(biome)] : zoneCliff_;
    cliff.Set(c, r + 1, static_cast<std::uint8_t>(index));
    Mirror(&cliff, c, r + 1);
  }
}

void Terrain::SetDetail(double x, double y, int index, Biome biome) {
  Cells& detail = mainZone ? detail_[Index(biome)] : zoneDetail_;
  detail.Set(Cell(x), Cell(y), static_cast<std::uint8_t>(index));
  Mirror(&detail, Cell(x), Cell(y));
}

void Terrain::ClearLand(double x, double y) {
  const int c = Cell(x), r = Cell(y);
  Cells& floor = ZoneFloorTilemapFetch(x, y);
  floor.Set(c, r, 0);
  Mirror(&floor, c, r);
  // The map is looked up with the land's own point, not the cliff's cell: across a seam the cell
  // below belongs to another biome, whose map does not hold this cliff. Neighbouring floors keep
  // their shapes until they are re-tiled.
  Cells& cliff = ZoneCliffTilemapFetch(x, y);
  cliff.Set(c, r + 1, 0);
  Mirror(&cliff, c, r + 1);
  Cells& detail = ZoneDetailTilemapFetch(x, y);
  detail.Set(c, r, 0);
  Mirror(&detail, c, r);
}

// Needs inGameRoom: without it WaterCollision is false everywhere and water would be tiled as
// land. Re-tiling in place works because land stays non-zero, which is all AutoTile looks at.
// Going from the top, a cliff is written before the water row beneath it is examined.
std::vector<Vec2> Terrain::RefreshTiles() {
  std::vector<Vec2> edges;
  for (int y = 0; y < kRoomSize; y += kCellSize) {
    for (int x = 0; x < kRoomSize; x += kCellSize) {
      const double cx = x + 8, cy = y + 8;
      if (!WaterCollision(cx, cy)) {
        // A bridge over water also passes the test above; without this check AddTile would turn
        // that water into floor.
        if (!Bridge(cx, cy))
          AddTile(cx, cy, AutoTile(cx, cy, ZoneFloorTilemapFetch(cx, cy)), lands.GetBiome(cx, cy));
        continue;
      }
      // All biomes are searched because land above a seam hangs its cliff in its own map. The
      // break keeps a cell from being listed twice.
      for (int biome = 0; biome < kLandBiomes; ++biome) {
        if (cliff_[biome].Get(x / kCellSize, y / kCellSize) != 0) {
          edges.push_back({static_cast<double>(x), static_cast<double>(y)});
          break;
        }
      }
    }
  }
  return edges;
}

void Terrain::RetileBiome(Biome biome) {
  Cells& floor = mainZone ? floor_[Index(biome)] : zoneFloor_;
  for (int y = 0; y < kRoomSize; y += kCellSize) {
    for (int x = 0; x < kRoomSize; x += kCellSize) {
      if (floor.Get(x / kCellSize, y / kCellSize) == 0 || Bridge(x, y)) continue;
      AddTile(x, y, AutoTile(x, y, floor), biome);
    }
  }
}

std::vector<Vec2> Terrain::WaterEdgesByOwnBiome() const {
  std::vector<Vec2> edges;
  for (int y = 0; y < kRoomSize; y += kCellSize) {
    for (int x = 0; x < kRoomSize; x += kCellSize) {
      if (!WaterCollision(x, y)) continue;
      // A cliff hung across a seam is not found here, because it lies in the map of the biome
      // above; RefreshTiles does list it.
      if (cliff_[Index(lands.GetBiome(x, y))].Get(x / kCellSize, y / kCellSize) != 0) {
        edges.push_back({static_cast<double>(x), static_cast<double>(y)});
      }
    }
  }
  return edges;
}

bool Terrain::WaterCollision(double x, double y) const {
  if (!inGameRoom) return false;
  return ZoneFloorTilemapFetch(x, y).Get(Cell(x), Cell(y)) == 0 && !Bridge(x, y);
}

bool Terrain::NoFloorTile(double x, double y) const {
  return inGameRoom && ZoneFloorTilemapFetch(x, y).Get(Cell(x), Cell(y)) == 0;
}

bool Terrain::WaterCollisionWithOffset(double x, double y, std::string_view axis, double offset) const {
  if (!inGameRoom) return false;
  double px = x, py = y;
  if (axis == "Horizontal") px += offset;
  if (axis == "Vertical") py += offset;
  return ZoneFloorTilemapFetch(x, y).Get(Cell(x), Cell(y)) == 0 && !Bridge(x, y) && !Bridge(px, py);
}

bool Terrain::TileCollision(double x, double y, const Box& box, bool touchesBridge) const {
  if (!inGameRoom) return false;
  const auto overWater = [&box](const Cells& map) {
    return map.Get(Cell(box.right), Cell(box.top)) == 0 || map.Get(Cell(box.right), Cell(box.bottom)) == 0 ||
           map.Get(Cell(box.left), Cell(box.top)) == 0 || map.Get(Cell(box.left), Cell(box.bottom)) == 0;
  };
  bool water = false;
  if (!mainZone) {
    water = overWater(zoneFloor_);
  } else {
    const Biome biome = lands.GetBiome(x, y);
    water = overWater(floor_[Index(biome)]);
    if (water) {
      // A corner reaching across a seam reads no floor in its own biome; a probe 4 pixels into the
      // neighbour finds that neighbour's floor instead.
      struct Probe {
        Biome biome;
        double dx, dy;
      };
      using B = Biome;
      // Offsets follow the island's layout with y growing downwards: from grass, desert lies
      // right, graveyard left, snow above and volcano below.
      static constexpr Probe kGrass[] = {
          {B::Desert, 4, 0}, {B::Graveyard, -4, 0}, {B::Snow, 0, -4}, {B::Volcano, 0, 4}};
      static constexpr Probe kDesert[] = {
          {B::Grass, -4, 0}, {B::Snow, -4, 0}, {B::Volcano, -4, 0}, {B::Snow, 0, -4}, {B::Volcano, 0, 4}};
      static constexpr Probe kGraveyard[] = {
          {B::Grass, 4, 0}, {B::Snow, 4, 0}, {B::Volcano, 4, 0}, {B::Snow, 0, -4}, {B::Volcano, 0, 4}};
      static constexpr Probe kSnow[] = {{B::Desert, 4, 0},
                                        {B::Graveyard, -4, 0},
                                        {B::Graveyard, 0, 4},
                                        {B::Desert, 0, 4},
                                        {B::Grass, 0, 4}};
      static constexpr Probe kVolcano[] = {{B::Desert, 4, 0},
                                           {B::Graveyard, -4, 0},
                                           {B::Desert, 0, -4},
                                           {B::Graveyard, 0, -4},
                                           {B::Grass, 0, -4}};
      std::span<const Probe> probes;
      switch (biome) {
        case B::Desert: probes = kDesert; break;
        case B::Graveyard: probes = kGraveyard; break;
        case B::Snow: probes = kSnow; break;
        case B::Volcano: probes = kVolcano; break;
        default: probes = kGrass; break;
      }
      // Probes start from the origin, not from the corner that failed, and one hit clears the
      // result for the whole box. With a grass origin 3 pixels left of the desert seam, x + 4 is
      // already in desert, so floor there counts as ground.
      for (const Probe& probe : probes) {
        if (floor_[Index(probe.biome)].Get(Cell(x + probe.dx), Cell(y + probe.dy)) != 0) water = false;
      }
    }
  }
  return water && !touchesBridge;
}

// Reads the main island's grids whatever the zone and ignores bridges, so bridged water still
// counts here although WaterCollision is false for it.
int Terrain::WaterCells() const {
  int count = 0;
  for (int row = 0; row < kRoomCells; ++row) {
    for (int column = 0; column < kRoomCells; ++column) {
      if (floor_[Index(LayoutBiome(column / kLandCells, row / kLandCells))].Get(column, row) == 0) ++count;
    }
  }
  return count;
}

BiomeTilesets TilesetsOf(Biome biome) {
  switch (biome) {
    case Biome::Desert: return {tsDesert, tsDesertCliff, tsDesertDetail};
    case Biome::Graveyard: return {tsGraveyard, tsGraveyardCliff, tsGraveyardDetail};
    case Biome::Snow: return {tsSnow, tsSnowCliff, tsSnowDetail};
    case Biome::Volcano: return {tsVolcano, tsVolcanoCliff, tsVolcanoDetail};
    default: return {tsGrass, tsGrassCliff, tsGrassDetail};
  }
}

void Terrain::BindLayer(Layer& layer) {
  layer.tilemaps.clear();
  drawn_.clear();
  // drawn_ keeps pointers to the layer's tile maps, so both lists are emptied and refilled
  // together.
  const auto add = [&](const Cells* map, TilesetId tileset, Drawn::Kind kind) {
    Tilemap& tiles = layer.tilemaps.emplace_back(tileset, map->Width(), map->Height());
    drawn_.push_back({map, &tiles, kind});
  };
  if (mainZone) {
    // Top to bottom: each biome's details over its floor, its cliffs under it; the biomes lower in the
    // grid are stacked higher so they cover the cliffs that the land above drops onto their first row.
    constexpr Biome kStack[] = {Biome::Volcano, Biome::Grass, Biome::Desert, Biome::Graveyard, Biome::Snow};
    for (Biome biome : kStack) {
      const BiomeTilesets sets = TilesetsOf(biome);
      add(&detail_[Index(biome)], sets.detail, Drawn::Kind::Detail);
      add(&floor_[Index(biome)], sets.floor, Drawn::Kind::Floor);
      // The same floor grid is bound a second time, so the sand follows the grass cell for cell.
      // Mirror therefore must not stop at its first match.
      if (biome == Biome::Grass) add(&floor_[Index(biome)], tsSand, Drawn::Kind::Floor);
      add(&cliff_[Index(biome)], sets.cliff, Drawn::Kind::Cliff);
    }
  } else {
    const BiomeTilesets sets = zoneTilesets.value_or(TilesetsOf(Biome::Grass));
    add(&zoneDetail_, sets.detail, Drawn::Kind::Detail);
    add(&zoneFloor_, sets.floor, Drawn::Kind::Floor);
    // Grass lies on a sand shore in any zone, as on the island.
    if (!zoneTilesets || sets.floor == tsGrass) add(&zoneFloor_, tsSand, Drawn::Kind::Floor);
    add(&zoneCliff_, sets.cliff, Drawn::Kind::Cliff);
  }
  // Mirror does nothing while bound_ is false, so the flag must be set before the first copy
  // below.
  bound_ = true;
  boundLayer_ = layer.id;
  for (const Drawn& drawn : drawn_) {
    for (int row = 0; row < drawn.map->Height(); ++row) {
      for (int column = 0; column < drawn.map->Width(); ++column) Mirror(drawn.map, column, row);
    }
  }
}

bool Terrain::InitTilemap(Layers& layers) {
  Layer* floor = layers.Find("Floor");
  if (!floor) return false;
  // A matching layer id is not enough: the layer's tile maps may have been rebuilt, so the address
  // of the first is compared too. Both empty tests must come before front() is called.
  const bool current = bound_ && boundLayer_ == floor->id && !drawn_.empty() && !floor->tilemaps.empty() &&
                       &floor->tilemaps.front() == drawn_.front().tiles;
  if (!current) BindLayer(*floor);
  return true;
}

void Terrain::Mirror(const Cells* map, int column, int row) {
  // After UnbindLayer drawn_ still holds the old tile map pointers, which must not be followed.
  if (!bound_) return;
  for (const Drawn& drawn : drawn_) {
    if (drawn.map != map) continue;
    const int index = map->Get(column, row);
    // Water becomes tile 0. Detail 1 becomes tile 48 and detail 24 tile 71; floor 43 goes through
    // its mask 0xff, and a cliff uses the shape of the land that hung it.
    int tile = 0;
    if (index != 0) {
      // Details follow the 47 blob tiles of their set; floors and cliffs draw the blob tile of their shape.
      tile = drawn.kind == Drawn::Kind::Detail
                 ? 47 + index
                 : autotile::TileFor(AutotileKind::Blob47, FloorIndexMask(index));
    }
    drawn.tiles->Set(column, row, static_cast<std::uint16_t>(tile));
  }
}
