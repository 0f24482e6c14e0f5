#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/math.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/render_queue.h"
#include "engine/graphics/sprite.h"

// Ground drawn from pictures of its blocks.
//
// The island's ground is a stack of tile maps on one grid (each biome's cliffs, floor and details),
// and most of the view is cells that some map covers with an opaque tile. Drawn from the atlas, every
// map puts a small quad on every such cell each frame, and the rasteriser pays for each small quad
// far more than for the same pixels in a large one. So the stack is cut into blocks of cells, and a
// block's opaque cells are drawn once, every map over them in turn, into a slot of one surface at a
// texel for each texel; each frame those cells are drawn from the slot as a few large rectangles
// without blending, in place of a quad for every map on every cell. The block's other
// cells (shores, ground with holes in it) are drawn from the atlas as DrawTiles draws them.
//
// A block's picture is kept with the tile sets and the cells it was drawn from, and both are compared
// with the maps' whenever the block is drawn: any change of a cell (a land bought, landfill, a road
// laid) draws the picture again, and no writer of cells has to tell anyone. The pictures go when the
// atlas or the sprites are loaded anew (ForgetTileBlocks) and with the GL context.

namespace {

// A slot's side in texels, and the slots in each row and column of the surface.
constexpr int kSlotTexels = 192;
constexpr int kSlotsAcross = 8;
constexpr int kSlots = kSlotsAcross * kSlotsAcross;

// The grid that the maps of a stack share.
struct Grid {
  double x = 0;
  double y = 0;
  int tileWidth = 0;
  int tileHeight = 0;
  int columns = 0;
  int rows = 0;
  // The cells of a block across and down.
  int blockColumns = 0;
  int blockRows = 0;
  friend bool operator==(const Grid&, const Grid&) = default;
};

struct Block {
  bool filled = false;
  Grid grid;
  int column = 0;  // in blocks
  int row = 0;
  // What the picture was drawn from: each map's tile set, bottom first, and each map's cells in the
  // block, row by row.
  std::vector<TilesetId> tilesets;
  std::vector<std::uint16_t> cells;
  // Which of the block's cells, row by row, are opaque in the picture, and those cells as rectangles.
  std::vector<bool> opaque;
  std::vector<Box> rectangles;
  std::uint64_t usedInFrame = 0;
};

struct Cache {
  std::optional<SurfaceId> surface;
  std::array<Block, kSlots> slots;
  // The cells of the block being looked up, as Block::cells holds them.
  std::vector<std::uint16_t> scratch;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// The cells of the block that lie on the maps: left, top, right and bottom, inclusive.
Box BlockCells(const Grid& grid, int column, int row) {
  return {column * grid.blockColumns, row * grid.blockRows,
          std::min((column + 1) * grid.blockColumns, grid.columns) - 1,
          std::min((row + 1) * grid.blockRows, grid.rows) - 1};
}

// The tile a map shows in a cell, or 0 for none (an empty cell, or an index past its tile set).
int TileAt(const TileMapView& map, int column, int row) {
  const int tile = map.cells[static_cast<std::size_t>(row) * map.columns + column];
  return tile < GetSprite(GetTileset(map.tileset).tiles).FrameCount() ? tile : 0;
}

// Whether the tile covers its whole cell with opaque texels.
bool CoversCell(const TileMapView& map, int tile, const Grid& grid) {
  const TilesetInfo& tiles = GetTileset(map.tileset);
  const SpriteInfo& info = GetSprite(tiles.tiles);
  return tile != 0 && info.width >= grid.tileWidth && info.height >= grid.tileHeight &&
         SpriteFrameOpaque(tiles.tiles, tile);
}

// The topmost map whose tile covers the cell, or -1 when none does.
int TopCover(std::span<const TileMapView> maps, const Grid& grid, int column, int row) {
  for (int m = static_cast<int>(maps.size()) - 1; m >= 0; --m) {
    if (CoversCell(maps[m], TileAt(maps[m], column, row), grid)) return m;
  }
  return -1;
}

void DrawCell(const TileMapView& map, int tile, const Grid& grid, double left, double top) {
  const SpriteFrame& frame = GetSprite(GetTileset(map.tileset).tiles).frames[tile];
  gfx::DrawFrameRegion(frame, 0, 0, grid.tileWidth, grid.tileHeight, left, top, left + grid.tileWidth,
                       top + grid.tileHeight, 0xffffffffu);
}

// The opaque cells of a block as rectangles: runs along each row, a run just like one that ends in the
// row above lengthening it.
std::vector<Box> Rectangles(const std::vector<bool>& opaque, int columns, int rows) {
  std::vector<Box> found;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns;) {
      if (!opaque[static_cast<std::size_t>(row) * columns + column]) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < columns && opaque[static_cast<std::size_t>(row) * columns + column]) ++column;
      const Box run{first, row, column - 1, row};
      const auto above = std::find_if(found.begin(), found.end(), [&](const Box& box) {
        return box.left == run.left && box.right == run.right && box.bottom + 1 == run.top;
      });
      if (above != found.end()) {
        above->bottom = row;
      } else {
        found.push_back(run);
      }
    }
  }
  return found;
}

std::pair<int, int> SlotCorner(const Cache& cache, const Block& slot) {
  const auto index = static_cast<int>(&slot - cache.slots.data());
  return {index % kSlotsAcross * kSlotTexels, index / kSlotsAcross * kSlotTexels};
}

// Draws the block's opaque cells into its slot and notes which they are.
void DrawPicture(Cache& cache, Block& slot, std::span<const TileMapView> maps) {
  const Grid& grid = slot.grid;
  const Box cells = BlockCells(grid, slot.column, slot.row);
  const auto [slotLeft, slotTop] = SlotCorner(cache, slot);
  slot.opaque.assign(static_cast<std::size_t>(grid.blockColumns) * grid.blockRows, false);
  slot.rectangles.clear();
  if (!PushTarget(*cache.surface)) return;
  for (int row = cells.top; row <= cells.bottom; ++row) {
    for (int column = cells.left; column <= cells.right; ++column) {
      // What lies under the topmost opaque tile is not seen, and the slot's old picture under it is
      // covered.
      const int top = TopCover(maps, grid, column, row);
      if (top < 0) continue;
      const int across = column - cells.left, down = row - cells.top;
      slot.opaque[static_cast<std::size_t>(down) * grid.blockColumns + across] = true;
      const double left = slotLeft + across * grid.tileWidth, upper = slotTop + down * grid.tileHeight;
      for (std::size_t m = top; m < maps.size(); ++m) {
        if (const int tile = TileAt(maps[m], column, row)) DrawCell(maps[m], tile, grid, left, upper);
      }
    }
  }
  PopTarget();
  slot.rectangles = Rectangles(slot.opaque, grid.blockColumns, grid.blockRows);
}

// The block's cells of every map, row by row, into `out`.
void ReadCells(std::span<const TileMapView> maps, const Box& cells, std::vector<std::uint16_t>& out) {
  out.clear();
  for (const TileMapView& map : maps) {
    for (int row = cells.top; row <= cells.bottom; ++row) {
      const auto start = map.cells.begin() + static_cast<std::ptrdiff_t>(row) * map.columns;
      out.insert(out.end(), start + cells.left, start + cells.right + 1);
    }
  }
}

bool SameTilesets(const Block& slot, std::span<const TileMapView> maps) {
  return std::equal(slot.tilesets.begin(), slot.tilesets.end(), maps.begin(), maps.end(),
                    [](TilesetId kept, const TileMapView& map) { return kept == map.tileset; });
}

// The slot that holds the block's picture as the maps stand now, drawing it first if need be; null
// when the block has no opaque cell or every slot is taken by this frame's blocks.
const Block* Picture(std::span<const TileMapView> maps, const Grid& grid, int column, int row) {
  Cache& cache = TheCache();
  const std::uint64_t frame = gfx::FramesBegun();
  const Box cells = BlockCells(grid, column, row);
  ReadCells(maps, cells, cache.scratch);
  Block* slot = nullptr;
  for (Block& kept : cache.slots) {
    if (kept.filled && kept.grid == grid && kept.column == column && kept.row == row &&
        SameTilesets(kept, maps)) {
      slot = &kept;
      break;
    }
  }
  if (slot && slot->cells == cache.scratch) {
    slot->usedInFrame = frame;
    return slot;
  }
  if (!slot) {
    // A block of no opaque cell needs no picture.
    bool covered = false;
    for (int r = cells.top; r <= cells.bottom && !covered; ++r) {
      for (int c = cells.left; c <= cells.right && !covered; ++c) covered = TopCover(maps, grid, c, r) >= 0;
    }
    if (!covered) return nullptr;
    // The slot used longest ago, not by this frame.
    for (Block& kept : cache.slots) {
      if (kept.usedInFrame == frame && kept.filled) continue;
      if (!slot || !kept.filled || (slot->filled && kept.usedInFrame < slot->usedInFrame)) slot = &kept;
      if (!slot->filled) break;
    }
    if (!slot) return nullptr;
  }
  if (!cache.surface || !SurfaceExists(*cache.surface)) {
    cache.surface = CreateSurface(kSlotTexels * kSlotsAcross, kSlotTexels * kSlotsAcross);
    for (Block& kept : cache.slots) kept.filled = false;
  }
  slot->filled = true;
  slot->grid = grid;
  slot->column = column;
  slot->row = row;
  slot->tilesets.clear();
  for (const TileMapView& map : maps) slot->tilesets.push_back(map.tileset);
  slot->cells.swap(cache.scratch);
  slot->usedInFrame = frame;
  DrawPicture(cache, *slot, maps);
  return slot;
}

// The grid that all the maps share, if they share one whose blocks fit a slot.
std::optional<Grid> SharedGrid(std::span<const TileMapView> maps) {
  const TileMapView& first = maps.front();
  const TilesetInfo& tiles = GetTileset(first.tileset);
  if (first.columns <= 0 || tiles.tileWidth <= 0 || tiles.tileHeight <= 0 || tiles.tileWidth > kSlotTexels ||
      tiles.tileHeight > kSlotTexels)
    return std::nullopt;
  Grid grid{first.x,
            first.y,
            tiles.tileWidth,
            tiles.tileHeight,
            first.columns,
            static_cast<int>(first.cells.size() / first.columns),
            kSlotTexels / tiles.tileWidth,
            kSlotTexels / tiles.tileHeight};
  for (const TileMapView& map : maps) {
    const TilesetInfo& other = GetTileset(map.tileset);
    if (map.columns != first.columns || map.cells.size() != first.cells.size() || map.x != first.x ||
        map.y != first.y || other.tileWidth != tiles.tileWidth || other.tileHeight != tiles.tileHeight)
      return std::nullopt;
  }
  return grid;
}

}  // namespace

void DrawTileMaps(std::span<const TileMapView> maps) {
  if (maps.empty() || !gfx::Active()) return;
  const std::optional<Grid> shared = gfx::DrawsPlainly() ? SharedGrid(maps) : std::nullopt;
  if (!shared) {
    for (const TileMapView& map : maps) DrawTiles(map.tileset, map.cells, map.columns, map.x, map.y);
    return;
  }
  const Grid& grid = *shared;
  if (grid.rows <= 0) return;
  const gfx::Area visible = gfx::VisibleArea();
  const Box view{std::max(0, Floor((visible.left - grid.x) / grid.tileWidth)),
                 std::max(0, Floor((visible.top - grid.y) / grid.tileHeight)),
                 std::min(grid.columns - 1, Floor((visible.right - grid.x) / grid.tileWidth)),
                 std::min(grid.rows - 1, Floor((visible.bottom - grid.y) / grid.tileHeight))};
  if (view.Empty()) return;
  Cache& cache = TheCache();
  // The opaque rectangles of every block first, then the other cells from the atlas: no cell is drawn
  // twice, so the order between them does not show, and the rectangles share a draw call.
  std::vector<std::pair<Box, const Block*>> blocks;
  for (int row = view.top / grid.blockRows; row <= view.bottom / grid.blockRows; ++row) {
    for (int column = view.left / grid.blockColumns; column <= view.right / grid.blockColumns; ++column) {
      const Block* picture = Picture(maps, grid, column, row);
      blocks.emplace_back(BlockCells(grid, column, row), picture);
      if (!picture) continue;
      const auto [slotLeft, slotTop] = SlotCorner(cache, *picture);
      const Box& cells = blocks.back().first;
      for (const Box& box : picture->rectangles) {
        const float left = static_cast<float>(grid.x + (cells.left + box.left) * grid.tileWidth);
        const float top = static_cast<float>(grid.y + (cells.top + box.top) * grid.tileHeight);
        const float right = left + static_cast<float>(box.Width() * grid.tileWidth);
        const float bottom = top + static_cast<float>(box.Height() * grid.tileHeight);
        const auto u0 = static_cast<float>(slotLeft + box.left * grid.tileWidth);
        const auto v0 = static_cast<float>(slotTop + box.top * grid.tileHeight);
        const float u1 = u0 + static_cast<float>(box.Width() * grid.tileWidth);
        const float v1 = v0 + static_cast<float>(box.Height() * grid.tileHeight);
        const gfx::RawVertex corners[4] = {
            {left, top, u0, v0}, {right, top, u1, v0}, {right, bottom, u1, v1}, {left, bottom, u0, v1}};
        const gfx::RawVertex triangles[6] = {corners[0], corners[1], corners[2],
                                             corners[0], corners[2], corners[3]};
        gfx::SubmitOpaque(*cache.surface, triangles);
      }
    }
  }
  for (const TileMapView& map : maps) {
    for (const auto& [cells, picture] : blocks) {
      const Box shown{std::max(cells.left, view.left), std::max(cells.top, view.top),
                      std::min(cells.right, view.right), std::min(cells.bottom, view.bottom)};
      for (int row = shown.top; row <= shown.bottom; ++row) {
        for (int column = shown.left; column <= shown.right; ++column) {
          if (picture && picture->opaque[static_cast<std::size_t>(row - cells.top) * grid.blockColumns +
                                         (column - cells.left)])
            continue;
          if (const int tile = TileAt(map, column, row))
            DrawCell(map, tile, grid, grid.x + column * grid.tileWidth, grid.y + row * grid.tileHeight);
        }
      }
    }
  }
}

void gfx::ForgetTileBlocks() {
  for (Block& slot : TheCache().slots) slot.filled = false;
}

void gfx::ReleaseTileBlocks() {
  Cache& cache = TheCache();
  ForgetTileBlocks();
  if (cache.surface) FreeSurface(*cache.surface);
  cache.surface.reset();
}
