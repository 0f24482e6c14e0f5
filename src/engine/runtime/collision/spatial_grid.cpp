/*
 * Finds the boxes that overlap a region, or the entry nearest to a point, by reading the grid
 * cells around it. Cells live in a dense table or, where that cannot grow to reach them, in a map
 * by key; entries that span too many cells go into a separate list that both searches read as
 * well. Insert, Update and Remove keep all this in step through Link and Unlink, which also raise
 * a change count. QueryWith gathers its matches before it calls the visitor, and uses that count
 * to notice entries removed meanwhile.
 */
#include "engine/runtime/collision/spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/collision/mask.h"

namespace {

// Releases a level of scratch lists however the visitor leaves.
struct DepthGuard {
  std::size_t& depth;
  ~DepthGuard() { --depth; }
};

// Rooms start at the origin: the table, made at the first insert, covers this many cells right and
// down from it (the whole of a room of 84 tiles).
constexpr int kFirstTableCells = 96;

}  // namespace

SpatialGrid::SpatialGrid(int cellSize) : cellSize_(std::max(cellSize, 1)) {
  // A power of two lets CellOf shift instead of divide: 32 gives a shift of 5, while 24 matches
  // none.
  for (int shift = 0; shift < 31; ++shift) {
    if (cellSize_ == 1 << shift) cellShift_ = shift;
  }
}

int SpatialGrid::CellOf(int pixel) const {
  if (cellShift_ >= 0) return pixel >> cellShift_;
  // Rounds down below zero too, where plain division would put pixels -1 and 1 in one cell. With
  // cells of 24, pixel -24 gives -(47 / 24) = -1 and pixel -25 gives -(48 / 24) = -2. The wider
  // type lets the lowest int be negated.
  const long long value = pixel;
  return static_cast<int>(value >= 0 ? value / cellSize_ : -((-value + cellSize_ - 1) / cellSize_));
}

SpatialGrid::CellRange SpatialGrid::CellsOf(const Box& box) const {
  if (box.Empty()) return {};
  return {CellOf(box.left), CellOf(box.top), CellOf(box.right), CellOf(box.bottom)};
}

// Going through 32 unsigned bits first keeps a negative cy from spreading its sign over the cx
// half.
std::uint64_t SpatialGrid::CellKey(int cx, int cy) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32 | static_cast<std::uint32_t>(cy);
}

const SpatialGrid::CellList* SpatialGrid::FindCell(int cx, int cy) const {
  if (tableRange_.Contains(cx, cy)) {
    const CellList& list =
        table_[static_cast<std::size_t>(cy - tableRange_.top) * (tableRange_.right - tableRange_.left + 1) +
               (cx - tableRange_.left)];
    return list.empty() ? nullptr : &list;
  }
  const auto found = outside_.find(CellKey(cx, cy));
  return found == outside_.end() ? nullptr : &found->second;
}

// Tries to bring the cell into the table, but changes nothing when that would pass kMaxTableCells,
// so MakeCell has to test the range again afterwards. Growing moves the lists, so pointers to them
// taken earlier no longer hold.
void SpatialGrid::GrowTable(int cx, int cy) {
  if (tableRange_.Empty()) {
    const CellRange first{std::min(cx, 0), std::min(cy, 0), std::max(cx, kFirstTableCells - 1),
                          std::max(cy, kFirstTableCells - 1)};
    // Something far away first stays outside, and the room's own things make the table later.
    if (first.Count() > kMaxTableCells) return;
    // Nothing in outside_ needs moving here: a cell put there earlier had a starting range that
    // was too big, and any range containing that cell would be at least as big.
    tableRange_ = first;
    table_.assign(static_cast<std::size_t>(first.Count()), {});
    return;
  }
  // Grow by at least half again on each side that needs it, so growing is rare.
  const long long width = tableRange_.right - static_cast<long long>(tableRange_.left) + 1;
  const long long height = tableRange_.bottom - static_cast<long long>(tableRange_.top) + 1;
  long long left = tableRange_.left, top = tableRange_.top, right = tableRange_.right,
            bottom = tableRange_.bottom;
  // With columns 0 to 95, a cell at 96 moves the right edge to 95 + 48 = 143, and one at 300 moves
  // it to 300.
  if (cx < left) left = std::min<long long>(cx, left - width / 2);
  if (cx > right) right = std::max<long long>(cx, right + width / 2);
  if (cy < top) top = std::min<long long>(cy, top - height / 2);
  if (cy > bottom) bottom = std::max<long long>(cy, bottom + height / 2);
  if ((right - left + 1) * (bottom - top + 1) > kMaxTableCells) {
    // Without the margin it may still fit.
    left = std::min<long long>(cx, tableRange_.left);
    right = std::max<long long>(cx, tableRange_.right);
    top = std::min<long long>(cy, tableRange_.top);
    bottom = std::max<long long>(cy, tableRange_.bottom);
    if ((right - left + 1) * (bottom - top + 1) > kMaxTableCells) return;
  }
  const CellRange grown{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                        static_cast<int>(bottom)};
  std::vector<CellList> table(static_cast<std::size_t>(grown.Count()));
  const auto at = [&grown](int x, int y) {
    return static_cast<std::size_t>(y - grown.top) * (grown.right - grown.left + 1) + (x - grown.left);
  };
  for (int y = tableRange_.top; y <= tableRange_.bottom; ++y) {
    for (int x = tableRange_.left; x <= tableRange_.right; ++x) {
      table[at(x, y)] = std::move(
          table_[static_cast<std::size_t>(y - tableRange_.top) * (tableRange_.right - tableRange_.left + 1) +
                 (x - tableRange_.left)]);
    }
  }
  // FindCell looks only in the table for a cell within its range, so a list left behind in
  // outside_ would no longer be found.
  for (auto it = outside_.begin(); it != outside_.end();) {
    const int x = static_cast<int>(static_cast<std::uint32_t>(it->first >> 32));
    const int y = static_cast<int>(static_cast<std::uint32_t>(it->first));
    if (grown.Contains(x, y)) {
      table[at(x, y)] = std::move(it->second);
      it = outside_.erase(it);
    } else {
      ++it;
    }
  }
  table_ = std::move(table);
  tableRange_ = grown;
}

// The caller must add an item at once, because an empty list is counted as occupied here before it
// holds anything.
SpatialGrid::CellList& SpatialGrid::MakeCell(int cx, int cy) {
  if (!tableRange_.Contains(cx, cy)) GrowTable(cx, cy);
  CellList* list = nullptr;
  if (tableRange_.Contains(cx, cy)) {
    list =
        &table_[static_cast<std::size_t>(cy - tableRange_.top) * (tableRange_.right - tableRange_.left + 1) +
                (cx - tableRange_.left)];
  } else {
    list = &outside_[CellKey(cx, cy)];
  }
  if (list->empty()) ++occupiedCells_;
  return *list;
}

// Undoes the count made by MakeCell, so it may be called only for a cell that has just lost an
// item; a table cell that was already empty would be counted off again. Table lists stay for
// reuse, those in outside_ are erased.
void SpatialGrid::DropCellIfEmpty(int cx, int cy) {
  if (tableRange_.Contains(cx, cy)) {
    CellList& list =
        table_[static_cast<std::size_t>(cy - tableRange_.top) * (tableRange_.right - tableRange_.left + 1) +
               (cx - tableRange_.left)];
    if (list.empty()) --occupiedCells_;
    return;
  }
  const auto found = outside_.find(CellKey(cx, cy));
  if (found != outside_.end() && found->second.empty()) {
    outside_.erase(found);
    --occupiedCells_;
  }
}

// Visits the non-empty lists in the range. With 8 occupied cells a 3 x 3 range is looked up cell
// by cell, as 9 <= 8 + 1; with 5 it reads the table part and then outside_. The two ways differ in
// order, so callers must not depend on it.
template <class Visit>
void SpatialGrid::ForEachCell(const CellRange& range, Visit&& visit) const {
  if (range.Empty()) return;
  if (range.Count() <= static_cast<long long>(occupiedCells_) + 1) {
    for (long long cy = range.top; cy <= range.bottom; ++cy) {
      for (long long cx = range.left; cx <= range.right; ++cx) {
        if (const CellList* list = FindCell(static_cast<int>(cx), static_cast<int>(cy))) visit(*list);
      }
    }
    return;
  }
  // A range wider than the cells that hold something reads those instead of its empty ones.
  const CellRange inTable{std::max(range.left, tableRange_.left), std::max(range.top, tableRange_.top),
                          std::min(range.right, tableRange_.right),
                          std::min(range.bottom, tableRange_.bottom)};
  for (int cy = inTable.top; !inTable.Empty() && cy <= inTable.bottom; ++cy) {
    for (int cx = inTable.left; cx <= inTable.right; ++cx) {
      const CellList& list =
          table_[static_cast<std::size_t>(cy - tableRange_.top) * (tableRange_.right - tableRange_.left + 1) +
                 (cx - tableRange_.left)];
      if (!list.empty()) visit(list);
    }
  }
  for (const auto& [key, list] : outside_) {
    const int cx = static_cast<int>(static_cast<std::uint32_t>(key >> 32));
    const int cy = static_cast<int>(static_cast<std::uint32_t>(key));
    if (range.Contains(cx, cy)) visit(list);
  }
}

// Each cell gets its own copy of the box, order and handle, so a query can reject an item without
// reading entries_. The slot must not be linked already, or its items would be doubled. An empty
// box is put in no cell.
void SpatialGrid::Link(std::uint32_t slot) {
  ++changes_;
  Entry& entry = entries_[slot];
  entry.cells = CellsOf(entry.box);
  entry.wide = entry.cells.Count() > kMaxCellsPerEntry;
  if (entry.wide) {
    wide_.push_back(slot);
    return;
  }
  for (int cy = entry.cells.top; !entry.cells.Empty() && cy <= entry.cells.bottom; ++cy) {
    for (int cx = entry.cells.left; cx <= entry.cells.right; ++cx) {
      MakeCell(cx, cy).push_back({entry.box, entry.order, slot, entry.handle});
    }
  }
}

// Works from the range that Link stored, not from the box, so it has to run before Link writes a
// new range.
void SpatialGrid::Unlink(std::uint32_t slot) {
  ++changes_;
  Entry& entry = entries_[slot];
  if (entry.wide) {
    const auto it = std::find(wide_.begin(), wide_.end(), slot);
    if (it != wide_.end()) wide_.erase(it);
  } else {
    for (int cy = entry.cells.top; !entry.cells.Empty() && cy <= entry.cells.bottom; ++cy) {
      for (int cx = entry.cells.left; cx <= entry.cells.right; ++cx) {
        CellList* list = const_cast<CellList*>(FindCell(cx, cy));
        if (!list) continue;
        const auto it = std::find_if(list->begin(), list->end(),
                                     [slot](const CellItem& item) { return item.slot == slot; });
        // Filling the gap with the last item saves shifting the rest. It disturbs the order within
        // the cell, which QueryWith restores by sorting and Nearest does not need.
        if (it != list->end()) {
          *it = list->back();
          list->pop_back();
        }
        DropCellIfEmpty(cx, cy);
      }
    }
  }
  entry.cells = {};
  entry.wide = false;
}

void SpatialGrid::Insert(std::uint32_t handle, std::uint64_t order, const Box& box) {
  if (const auto found = slotOf_.find(handle); found != slotOf_.end()) {
    // The cells keep copies of the order, so link it afresh.
    Unlink(found->second);
    entries_[found->second].order = order;
    entries_[found->second].box = box;
    Link(found->second);
    return;
  }
  // Slots are reused, so a slot number alone does not identify an entry; QueryWith compares the
  // handle too.
  std::uint32_t slot = 0;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& entry = entries_[slot];
  entry.handle = handle;
  entry.order = order;
  entry.box = box;
  entry.live = true;
  slotOf_[handle] = slot;
  Link(slot);
}

void SpatialGrid::Update(std::uint32_t handle, const Box& box) {
  const auto found = slotOf_.find(handle);
  if (found == slotOf_.end()) return;
  const std::uint32_t slot = found->second;
  Entry& entry = entries_[slot];
  const CellRange cells = CellsOf(box);
  const bool wide = cells.Count() > kMaxCellsPerEntry;
  if (cells == entry.cells && wide == entry.wide) {
    // Same cells: only the copies of the box change.
    entry.box = box;
    // A wide entry has no copies in cells: searches read its box from entries_.
    for (int cy = cells.top; !wide && !cells.Empty() && cy <= cells.bottom; ++cy) {
      for (int cx = cells.left; cx <= cells.right; ++cx) {
        if (CellList* list = const_cast<CellList*>(FindCell(cx, cy))) {
          for (CellItem& item : *list) {
            if (item.slot == slot) item.box = box;
          }
        }
      }
    }
    return;
  }
  Unlink(slot);
  entry.box = box;
  Link(slot);
}

void SpatialGrid::Remove(std::uint32_t handle) {
  const auto found = slotOf_.find(handle);
  if (found == slotOf_.end()) return;
  const std::uint32_t slot = found->second;
  Unlink(slot);
  // The handle stays in the entry until the slot is reused, so this flag is what tells a running
  // query that the entry is gone.
  entries_[slot].live = false;
  ++changes_;
  freeSlots_.push_back(slot);
  slotOf_.erase(found);
}

void SpatialGrid::Clear() {
  ++changes_;
  entries_.clear();
  freeSlots_.clear();
  slotOf_.clear();
  // The table keeps its range, so refilling the same cells does not grow it again.
  for (CellList& list : table_) list.clear();
  outside_.clear();
  occupiedCells_ = 0;
  wide_.clear();
}

bool SpatialGrid::Contains(std::uint32_t handle) const { return slotOf_.contains(handle); }

// Gives each level of nesting its own list, so a query made inside a visitor does not overwrite
// the matches still being walked. The caller must lower depth_ again, which DepthGuard does.
std::vector<SpatialGrid::CellItem>& SpatialGrid::Scratch() const {
  if (scratch_.size() <= depth_) scratch_.emplace_back();
  std::vector<CellItem>& list = scratch_[depth_++];
  list.clear();
  return list;
}

// Returns the number of visitor calls, including one that returned false and ended the query. An
// entry moved by the visitor is still visited, because only its presence is checked again, not its
// box.
std::size_t SpatialGrid::QueryWith(const Box& box, void* visitor,
                                   bool (*call)(void* visitor, std::uint32_t handle)) const {
  lastCandidates_ = 0;
  if (box.Empty() || slotOf_.empty()) return 0;
  ++stamp_;
  std::vector<CellItem>& found = Scratch();
  DepthGuard guard{depth_};
  const CellRange range = CellsOf(box);
  // Only an entry met in several cells needs the stamp that takes it once.
  const bool manyCells = range.Count() > 1 || !wide_.empty();
  const auto consider = [&](const CellItem& item) {
    // Counts items read, so an entry met in four cells adds four; Nearest counts each entry once.
    ++lastCandidates_;
    if (!item.box.Overlaps(box)) return;
    if (manyCells) {
      const Entry& entry = entries_[item.slot];
      if (entry.stamp == stamp_) return;
      entry.stamp = stamp_;
    }
    found.push_back(item);
  };
  ForEachCell(range, [&](const CellList& list) {
    for (const CellItem& item : list) consider(item);
  });
  for (const std::uint32_t slot : wide_) {
    const Entry& entry = entries_[slot];
    consider({entry.box, entry.order, slot, entry.handle});
  }

  if (found.size() > 1) {
    std::sort(found.begin(), found.end(),
              [](const CellItem& a, const CellItem& b) { return a.order < b.order; });
  }
  // Both are taken before the first call, since a visitor may change the grid or run its own
  // query, which resets lastCandidates_.
  const std::uint64_t changesBefore = changes_;
  const std::size_t candidates = lastCandidates_;
  std::size_t visited = 0;
  for (const CellItem& item : found) {
    // A visitor may have removed entries and inserted others: a slot still counts while it holds its
    // handle.
    if (changes_ != changesBefore) {
      const Entry& entry = entries_[item.slot];
      if (!entry.live || entry.handle != item.handle) continue;
    }
    ++visited;
    if (!call(visitor, item.handle)) break;
  }
  lastCandidates_ = candidates;
  return visited;
}

// Reads square rings of cells outward from the point until no unread entry can win; on equal
// distances the lower order wins. A measure may return nothing to leave an entry out. The slack is
// how far a measured distance may fall short of the distance to the box without a nearer entry
// being missed.
std::optional<std::uint32_t> SpatialGrid::Nearest(
    double x, double y, const std::function<std::optional<double>(std::uint32_t handle)>& measure,
    double slack) const {
  lastCandidates_ = 0;
  if (slotOf_.empty() || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  ++stamp_;
  std::optional<std::uint32_t> best;
  double bestDistance = std::numeric_limits<double>::infinity();
  std::uint64_t bestOrder = 0;
  const auto consider = [&](std::uint32_t slot) {
    const Entry& entry = entries_[slot];
    if (entry.stamp == stamp_) return;
    entry.stamp = stamp_;
    ++lastCandidates_;
    const std::optional<double> distance =
        measure ? measure(entry.handle) : std::optional<double>(PointBoxDistance(x, y, entry.box));
    if (!distance) return;
    if (!best || *distance < bestDistance || (*distance == bestDistance && entry.order < bestOrder)) {
      best = entry.handle;
      bestDistance = *distance;
      bestOrder = entry.order;
    }
  };
  const auto considerList = [&](const CellList& list) {
    for (const CellItem& item : list) consider(item.slot);
  };
  // Wide entries are in no cell, so the rings would not meet them.
  for (const std::uint32_t slot : wide_) consider(slot);

  const int centreX = CellOf(Floor(x));
  const int centreY = CellOf(Floor(y));
  long long cellsRead = 0;
  // With cells of 16, no slack and a best distance of 10, ring 1 is still read, as 0 > 10 fails,
  // and ring 2 ends the search, as 16 > 10. The test is strict so that an entry at an equal
  // distance is still met and can win by its order.
  for (long long ring = 0;; ++ring) {
    // An entry not met yet lies wholly in cells beyond the rings read, farther than ring - 1 cells away.
    if (best && ring > 0 && (ring - 1) * static_cast<double>(cellSize_) - slack > bestDistance) break;
    // With 5 occupied cells, rings 0 and 1 read 1 + 8 = 9, so ring 2 becomes one sweep, where the
    // stamp skips entries already measured. This also ends the search when no entry yields a
    // distance.
    if (cellsRead > static_cast<long long>(occupiedCells_)) {
      // The rings have passed over more cells than hold anything: read the rest directly.
      ForEachCell({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, considerList);
      break;
    }
    const auto visitCell = [&](long long cx, long long cy) {
      ++cellsRead;
      if (cx < INT32_MIN || cx > INT32_MAX || cy < INT32_MIN || cy > INT32_MAX) return;
      if (const CellList* list = FindCell(static_cast<int>(cx), static_cast<int>(cy))) considerList(*list);
    };
    if (ring == 0) {
      visitCell(centreX, centreY);
      continue;
    }
    // The rows take the corners and the columns below leave them out, so ring 2 reads 2 x 5 + 2 x
    // 3 = 16 cells, none twice.
    for (long long dx = -ring; dx <= ring; ++dx) {
      visitCell(centreX + dx, centreY - ring);
      visitCell(centreX + dx, centreY + ring);
    }
    for (long long dy = -ring + 1; dy <= ring - 1; ++dy) {
      visitCell(centreX - ring, centreY + dy);
      visitCell(centreX + ring, centreY + dy);
    }
  }
  return best;
}
