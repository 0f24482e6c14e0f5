#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"

// Buckets of boxes for the collision queries: the world is cut into square cells and every entry is
// listed in the cells its box touches, so a query looks only at the entries near it. Entries are keyed
// by a handle (the instance id) and carry a creation-order key; queries give their candidates in that
// order, each once. Cells exist only where something is, so entries far outside the room cost the same
// as any other, and an entry whose box spans very many cells is kept on a short list of its own that
// every query reads.
class SpatialGrid {
 public:
  // 64 px cells hold a handful of 16 px things each.
  static constexpr int kDefaultCellSize = 64;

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
  int CellSize() const { return cellSize_; }

  // Calls `visit` for every entry whose box overlaps `box`, in creation order, each once; `visit`
  // returns false to stop. Entries removed during the walk are skipped; the grid may be changed and
  // queried again from inside `visit`. Returns the number of entries visited.
  std::size_t Query(const Box& box, const std::function<bool(std::uint32_t handle)>& visit) const;

  // The entry nearest to (x, y), searching rings of cells outward from the point's cell. `measure`
  // gives an entry's distance, or nothing to leave it out; without it the distance is from the point
  // to the entry's box. Ties go to the earlier entry. A `measure` may differ from the box distance:
  // `slack` says by how much it can be smaller, and the search looks that much farther.
  std::optional<std::uint32_t> Nearest(
      double x, double y, const std::function<std::optional<double>(std::uint32_t handle)>& measure = {},
      double slack = 0) const;

  // How many entries the last Query or Nearest looked at, duplicates across cells counted once: what a
  // query costs, for tests and benchmarks.
  std::size_t LastCandidates() const { return lastCandidates_; }

 private:
  // An entry whose box touches more cells than this goes on the wide list.
  static constexpr long long kMaxCellsPerEntry = 16;

  struct CellRange {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < left || bottom < top; }
    long long Count() const {
      return Empty()
                 ? 0
                 : (static_cast<long long>(right) - left + 1) * (static_cast<long long>(bottom) - top + 1);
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

  CellRange CellsOf(const Box& box) const;
  int CellOf(int pixel) const;
  static std::uint64_t CellKey(int cx, int cy);
  void Link(std::uint32_t slot);
  void Unlink(std::uint32_t slot);
  // Looks at the entries of one cell's list once each in this query; true when newly seen.
  bool See(std::uint32_t slot) const;
  std::vector<std::uint32_t>& Scratch() const;

  int cellSize_;
  // Slots stay put while an entry lives, so the cell lists can name them.
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> freeSlots_;
  std::unordered_map<std::uint32_t, std::uint32_t> slotOf_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
  std::vector<std::uint32_t> wide_;
  mutable std::uint64_t stamp_ = 0;
  mutable std::size_t lastCandidates_ = 0;
  // One scratch list per level of nesting, so a visitor may query again.
  mutable std::deque<std::vector<std::uint32_t>> scratch_;
  mutable std::size_t depth_ = 0;
};
