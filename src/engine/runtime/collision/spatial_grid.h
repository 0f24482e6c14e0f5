#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"

// Buckets of boxes for the collision queries: the world is cut into square cells and every entry is
// listed in the cells its box touches, so a query looks only at the entries near it. Entries are keyed
// by a handle (the instance id) and carry a creation-order key; queries give their candidates in that
// order, each once. The cells around the room sit in a flat table that grows to cover what is put in,
// up to a bound; beyond it cells exist only where something is, so entries far outside the room still
// work and cost little. An entry whose box spans very many cells is kept on a short list of its own that
// every query reads.
class SpatialGrid {
 public:
  // The world's own tile size: a thing placed on a tile sits in one cell, one that walks in up to four,
  // and a point query reads a cell or two of entries however many exist.
  static constexpr int kDefaultCellSize = 16;

  explicit SpatialGrid(int cellSize = kDefaultCellSize);

  // An entry with an empty box is kept but found by no query until it gets a box. Inserting a handle
  // that is already there replaces its order and box.
  void Insert(std::uint32_t handle, std::uint64_t order, const Box& box);
  // Cheap when the box stays in the same cells. Unknown handles are ignored.
  void Update(std::uint32_t handle, const Box& box);
  void Remove(std::uint32_t handle);
  void Clear();
  bool Contains(std::uint32_t handle) const;
  std::size_t Size() const { return slotOf_.size(); }

  // Calls `visit` for every entry whose box overlaps `box`, in creation order, each once; `visit`
  // returns false to stop. Entries removed during the walk are skipped; the grid may be changed and
  // queried again from inside `visit`. Returns the number of entries visited.
  template <class Visit>
  std::size_t Query(const Box& box, Visit&& visit) const {
    using Callable = std::remove_reference_t<Visit>;
    return QueryWith(box, const_cast<void*>(static_cast<const void*>(&visit)),
                     [](void* callable, std::uint32_t handle) {
                       return static_cast<bool>((*static_cast<Callable*>(callable))(handle));
                     });
  }

  // The entry nearest to (x, y), searching rings of cells outward from the point's cell. `measure`
  // gives an entry's distance, or nothing to leave it out; without it the distance is from the point
  // to the entry's box. Ties go to the earlier entry. A `measure` may differ from the box distance:
  // `slack` says by how much it can be smaller, and the search looks that much farther. `measure`
  // must not change the grid.
  std::optional<std::uint32_t> Nearest(
      double x, double y, const std::function<std::optional<double>(std::uint32_t handle)>& measure = {},
      double slack = 0) const;

  // How many entries the last Query or Nearest looked at (a query counts an entry again for each cell
  // it reads it in): what a query costs, for tests and benchmarks.
  std::size_t LastCandidates() const { return lastCandidates_; }

 private:
  // An entry whose box touches more cells than this goes on the wide list.
  static constexpr long long kMaxCellsPerEntry = 64;
  // The flat table of cells never holds more than this many (a square of 8192 px at 16 px cells).
  static constexpr long long kMaxTableCells = 1 << 18;

  struct CellRange {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < left || bottom < top; }
    bool Contains(int cx, int cy) const { return cx >= left && cx <= right && cy >= top && cy <= bottom; }
    // Saturates rather than overflow for ranges over the whole plane.
    long long Count() const {
      if (Empty()) return 0;
      const double count = (static_cast<double>(right) - left + 1) * (static_cast<double>(bottom) - top + 1);
      return count >= 1e18 ? static_cast<long long>(1e18) : static_cast<long long>(count);
    }
    friend bool operator==(const CellRange&, const CellRange&) = default;
  };
  struct Entry {
    std::uint32_t handle = 0;
    std::uint64_t order = 0;
    Box box;
    CellRange cells;
    bool wide = false;
    bool live = false;
    mutable std::uint64_t stamp = 0;
  };
  // A cell lists its entries with what a query needs of them, so that a query of one cell reads
  // nothing else.
  struct CellItem {
    Box box;
    std::uint64_t order = 0;
    std::uint32_t slot = 0;
    std::uint32_t handle = 0;
  };
  using CellList = std::vector<CellItem>;

  CellRange CellsOf(const Box& box) const;
  int CellOf(int pixel) const;
  static std::uint64_t CellKey(int cx, int cy);
  // The cell's list, or null when it holds nothing.
  const CellList* FindCell(int cx, int cy) const;
  CellList& MakeCell(int cx, int cy);
  void DropCellIfEmpty(int cx, int cy);
  // Widens the table to take in the cell when that keeps it within its bound.
  void GrowTable(int cx, int cy);
  // Calls `visit` with every cell list in `range` that holds something, reading whichever is fewer:
  // the cells of the range or the cells that hold something.
  template <class Visit>
  void ForEachCell(const CellRange& range, Visit&& visit) const;
  void Link(std::uint32_t slot);
  void Unlink(std::uint32_t slot);
  std::vector<CellItem>& Scratch() const;
  // The visitor without its type, so that a query makes no copy of it and allocates nothing.
  std::size_t QueryWith(const Box& box, void* visitor,
                        bool (*call)(void* visitor, std::uint32_t handle)) const;

  int cellSize_;
  // For a cell size that is a power of two, cells are found by shifting, which rounds down as floor
  // division does; -1 otherwise.
  int cellShift_ = -1;
  // Slots stay put while an entry lives, so the cell lists can name them.
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> freeSlots_;
  std::unordered_map<std::uint32_t, std::uint32_t> slotOf_;
  CellRange tableRange_;
  std::vector<CellList> table_;
  std::unordered_map<std::uint64_t, CellList> outside_;
  // Cells holding something, in the table and outside it.
  std::size_t occupiedCells_ = 0;
  std::vector<std::uint32_t> wide_;
  mutable std::uint64_t stamp_ = 0;
  // Counts the changes to the cells, so that a walk knows when its visitor changed the grid.
  std::uint64_t changes_ = 0;
  mutable std::size_t lastCandidates_ = 0;
  // One scratch list per level of nesting, so a visitor may query again.
  mutable std::deque<std::vector<CellItem>> scratch_;
  mutable std::size_t depth_ = 0;
};
