/*
 * Keeps lists, maps and grids of script values in one table keyed by handle, and keeps the script
 * memory count in step with their size. Create hands out the handle; the reading and changing
 * calls then reach the container through Get, which throws a ScriptError once the handle is gone,
 * while Destroy and Exists take an unknown handle quietly. Where contents are dropped in bulk,
 * they are moved to a local first, so the container and its count are consistent again before the
 * release of those values can run other code.
 */
#include "engine/script/containers.h"

#include <cmath>

#include "engine/script/error.h"

namespace script {

MemoryContainerStore::~MemoryContainerStore() {
  // This store's own destroy: no derived store is left to dispatch to.
  while (!containers_.empty())
    MemoryContainerStore::Destroy(containers_.begin()->second->kind, containers_.begin()->first);
}

// Books just the difference from the last count: growth from 100 to 160 bytes adds 60, a second
// run adds 0, and a shrink gives a negative number, hence the signed types. The sum for one map
// entry must match the ones in MapSet and MapErase, or countedBytes drifts from what was booked.
void MemoryContainerStore::Recount(Container& container) {
  std::size_t bytes = sizeof(Container) + container.items.capacity() * sizeof(Value);
  for (const auto& [key, value] : container.map)
    bytes += sizeof(Key) + sizeof(Value) + 32 + key.string.size();
  CountScriptBytes(static_cast<std::ptrdiff_t>(bytes) - static_cast<std::ptrdiff_t>(container.countedBytes));
  container.countedBytes = bytes;
}

std::int64_t MemoryContainerStore::Create(BoxKind kind, int width, int height) {
  auto container = std::make_unique<Container>();
  container->kind = kind;
  if (kind == BoxKind::Grid) {
    container->width = width;
    container->height = height;
    // Widened before the multiplication: 70000 by 70000 cells is 4.9 billion, which an int cannot
    // hold.
    container->items.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  }
  Recount(*container);
  std::int64_t handle = nextHandle_++;
  containers_.emplace(handle, std::move(container));
  return handle;
}

// An unknown handle or one of another kind is ignored, so destroying twice does no harm.
void MemoryContainerStore::Destroy(BoxKind kind, std::int64_t handle) {
  auto found = containers_.find(handle);
  if (found == containers_.end() || found->second->kind != kind) return;
  // Values released here may be arrays whose release reaches this store again, so the container
  // leaves the table before its contents go.
  std::unique_ptr<Container> gone = std::move(found->second);
  containers_.erase(found);
  CountScriptBytes(-static_cast<std::ptrdiff_t>(gone->countedBytes));
}

bool MemoryContainerStore::Exists(BoxKind kind, std::int64_t handle) const {
  auto found = containers_.find(handle);
  return found != containers_.end() && found->second->kind == kind;
}

MemoryContainerStore::Container& MemoryContainerStore::Get(std::int64_t handle) {
  auto found = containers_.find(handle);
  if (found == containers_.end())
    throw ScriptError("container " + std::to_string(handle) + " does not exist");
  return *found->second;
}

const MemoryContainerStore::Container& MemoryContainerStore::Get(std::int64_t handle) const {
  return const_cast<MemoryContainerStore*>(this)->Get(handle);
}

std::size_t MemoryContainerStore::ListSize(std::int64_t list) const { return Get(list).items.size(); }
// A position past the end throws std::out_of_range here, not a ScriptError.
Value MemoryContainerStore::ListGet(std::int64_t list, std::size_t position) const {
  return Get(list).items.at(position);
}
void MemoryContainerStore::ListSet(std::int64_t list, std::size_t position, Value value) {
  Get(list).items.at(position) = std::move(value);
}
void MemoryContainerStore::ListInsert(std::int64_t list, std::size_t position, Value value) {
  Container& container = Get(list);
  auto& items = container.items;
  std::size_t capacity = items.capacity();
  // A position past the end appends: inserting at 9 into a list of 3 puts the value at 3.
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(position, items.size())),
               std::move(value));
  // Bytes follow capacity, not size, so an insert that fits the reserved room changes nothing in
  // the count.
  if (items.capacity() != capacity) Recount(container);
}
void MemoryContainerStore::ListErase(std::int64_t list, std::size_t position) {
  auto& items = Get(list).items;
  if (position < items.size()) items.erase(items.begin() + static_cast<std::ptrdiff_t>(position));
}
void MemoryContainerStore::ListClear(std::int64_t list) {
  Container& container = Get(list);
  std::vector<Value> gone = std::move(container.items);
  // A moved-from vector has no promised content, so it is emptied explicitly before the recount.
  container.items.clear();
  Recount(container);
}

MemoryContainerStore::Key MemoryContainerStore::KeyOf(const Value& key) {
  if (key.IsString()) {
    // Copying and comparing a text key costs time by its length, which is charged before the copy
    // is made.
    CountScriptWork(key.Text().size());
    return {true, 0, std::string(key.Text())};
  }
  // NaN equals nothing, which would leave the map's order undefined.
  if (key.IsNumeric() && !std::isnan(key.Number())) return {false, key.Number(), {}};
  if (key.IsNumeric()) throw ScriptError("a map key cannot be nan");
  throw ScriptError("a map key must be a number or a string, not " + std::string(TypeName(key.Type())));
}

std::optional<Value> MemoryContainerStore::MapGet(std::int64_t map, const Value& key) const {
  const auto& entries = Get(map).map;
  auto found = entries.find(KeyOf(key));
  if (found == entries.end()) return std::nullopt;
  return found->second;
}
// Overwriting an entry leaves the count alone. A new one adds its own bytes, which spares the walk
// over the whole map that Recount makes.
void MemoryContainerStore::MapSet(std::int64_t map, const Value& key, Value value) {
  Container& container = Get(map);
  auto [entry, added] = container.map.try_emplace(KeyOf(key));
  entry->second = std::move(value);
  if (added) {
    std::size_t bytes = sizeof(Key) + sizeof(Value) + 32 + entry->first.string.size();
    CountScriptBytes(static_cast<std::ptrdiff_t>(bytes));
    container.countedBytes += bytes;
  }
}
bool MemoryContainerStore::MapErase(std::int64_t map, const Value& key) {
  auto& entries = Get(map).map;
  auto found = entries.find(KeyOf(key));
  if (found == entries.end()) return false;
  // The value is held until the return, so it is released after the entry and its bytes are gone.
  Value gone = std::move(found->second);
  std::size_t bytes = sizeof(Key) + sizeof(Value) + 32 + found->first.string.size();
  entries.erase(found);
  CountScriptBytes(-static_cast<std::ptrdiff_t>(bytes));
  Get(map).countedBytes -= bytes;
  return true;
}
// Numbers come first in rising order, then strings: the keys "b", 2, "a", 1 are listed as 1, 2,
// "a", "b".
std::vector<Value> MemoryContainerStore::MapKeys(std::int64_t map) const {
  std::vector<Value> keys;
  for (const auto& [key, value] : Get(map).map)
    keys.push_back(key.text ? Value(key.string) : Value(key.number));
  return keys;
}
void MemoryContainerStore::MapClear(std::int64_t map) {
  Container& container = Get(map);
  std::map<Key, Value> gone = std::move(container.map);
  container.map.clear();
  Recount(container);
}

int MemoryContainerStore::GridWidth(std::int64_t grid) const { return Get(grid).width; }
int MemoryContainerStore::GridHeight(std::int64_t grid) const { return Get(grid).height; }
Value MemoryContainerStore::GridGet(std::int64_t grid, int x, int y) const {
  const Container& cells = Get(grid);
  // Cells lie row by row: with a width of 4, x 1 and y 2 give index 9. Only the index is checked,
  // so the caller keeps x below the width.
  return cells.items.at(static_cast<std::size_t>(y) * cells.width + x);
}
void MemoryContainerStore::GridSet(std::int64_t grid, int x, int y, Value value) {
  Container& cells = Get(grid);
  cells.items.at(static_cast<std::size_t>(y) * cells.width + x) = std::move(value);
}
void MemoryContainerStore::GridResize(std::int64_t grid, int width, int height) {
  Container& cells = Get(grid);
  std::vector<Value> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < std::min(height, cells.height); ++y) {
    for (int x = 0; x < std::min(width, cells.width); ++x) {
      // Old and new index differ with the width: going from 3 by 2 to 2 by 3, the cell at x 1, y 1
      // moves from index 4 to 3, and the new third row stays undefined.
      resized[static_cast<std::size_t>(y) * width + x] =
          std::move(cells.items[static_cast<std::size_t>(y) * cells.width + x]);
    }
  }
  // The old cells now sit in the local and are released on return, after size and count are right.
  std::swap(cells.items, resized);
  cells.width = width;
  cells.height = height;
  Recount(cells);
}

}  // namespace script
