/*
 * Keeps the tile grids and the list of layers of a room. Layers owns each layer and a layer owns
 * its tile maps, so pointers handed out die with the layer. Room positions become cells in CellOf,
 * which leaves the bounds check to Get and Set.
 */
#include "engine/runtime/layers.h"

#include <algorithm>

#include "engine/base/math.h"
#include "engine/graphics/sprite.h"

// `this->` picks the clamped members; the bare names are the arguments, which may be negative.
Tilemap::Tilemap(TilesetId tileset, int columns, int rows)
    : tileset(tileset),
      columns(std::max(columns, 0)),
      rows(std::max(rows, 0)),
      cells(static_cast<std::size_t>(this->columns) * this->rows, 0) {}

std::uint16_t Tilemap::Get(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns || row >= rows) return 0;
  // Stored row by row: in a map 10 columns wide, column 3 of row 2 is cell 23.
  return cells[static_cast<std::size_t>(row) * columns + column];
}

void Tilemap::Set(int column, int row, std::uint16_t tile) {
  if (column < 0 || row < 0 || column >= columns || row >= rows) return;
  cells[static_cast<std::size_t>(row) * columns + column] = tile;
}

namespace {

void CellOf(const Tilemap& map, double roomX, double roomY, int& column, int& row) {
  const TilesetInfo& tiles = GetTileset(map.tileset);
  const int width = tiles.tileWidth > 0 ? tiles.tileWidth : 16;
  const int height = tiles.tileHeight > 0 ? tiles.tileHeight : 16;
  // With cells 16 wide, 5 pixels left of the map gives column -1, which is outside; a cast to int
  // would give 0.
  column = Floor((roomX - map.x) / width);
  row = Floor((roomY - map.y) / height);
  // A position that is no number lies in no cell; Floor alone would make it the first.
  if (roomX != roomX || roomY != roomY) column = row = -1;
}

}  // namespace

std::uint16_t Tilemap::GetAt(double roomX, double roomY) const {
  int column = 0;
  int row = 0;
  CellOf(*this, roomX, roomY, column, row);
  return Get(column, row);
}

void Tilemap::SetAt(double roomX, double roomY, std::uint16_t tile) {
  int column = 0;
  int row = 0;
  CellOf(*this, roomX, roomY, column, row);
  Set(column, row, tile);
}

void Tilemap::Clear(std::uint16_t tile) { std::fill(cells.begin(), cells.end(), tile); }

// Each layer sits behind its own pointer, so the reference survives growth of the list. Names may
// repeat; Find gives the first made.
Layer& Layers::Create(std::string_view name, double depth, std::uint64_t order) {
  auto layer = std::make_unique<Layer>();
  layer->id = nextId_++;
  layer->name = name;
  layer->depth = depth;
  layer->order = order;
  layers_.push_back(std::move(layer));
  return *layers_.back();
}

Layer* Layers::Find(std::string_view name) {
  for (const auto& layer : layers_) {
    if (layer->name == name) return layer.get();
  }
  return nullptr;
}

Layer* Layers::FindId(int id) {
  for (const auto& layer : layers_) {
    if (layer->id == id) return layer.get();
  }
  return nullptr;
}

bool Layers::Destroy(int id) {
  return std::erase_if(layers_, [id](const std::unique_ptr<Layer>& layer) { return layer->id == id; }) > 0;
}

// nextId_ runs on, so an old id cannot match a new layer.
void Layers::Clear() { layers_.clear(); }

Tilemap* Layers::AddTilemap(int layer, TilesetId tileset, int columns, int rows) {
  Layer* found = FindId(layer);
  if (!found) return nullptr;
  return &found->tilemaps.emplace_back(tileset, columns, rows);
}
