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

}  // namespace

SpatialGrid::SpatialGrid(int cellSize) : cellSize_(std::max(cellSize, 1)) {}

int SpatialGrid::CellOf(int pixel) const {
  const long long value = pixel;
  return static_cast<int>(value >= 0 ? value / cellSize_ : -((-value + cellSize_ - 1) / cellSize_));
}

SpatialGrid::CellRange SpatialGrid::CellsOf(const Box& box) const {
  if (box.Empty()) return {};
  return {CellOf(box.left), CellOf(box.top), CellOf(box.right), CellOf(box.bottom)};
}

std::uint64_t SpatialGrid::CellKey(int cx, int cy) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32 | static_cast<std::uint32_t>(cy);
}

void SpatialGrid::Link(std::uint32_t slot) {
  Entry& entry = entries_[slot];
  entry.cells = CellsOf(entry.box);
  entry.wide = entry.cells.Count() > kMaxCellsPerEntry;
  if (entry.wide) {
    wide_.push_back(slot);
    return;
  }
  for (int cy = entry.cells.top; !entry.cells.Empty() && cy <= entry.cells.bottom; ++cy) {
    for (int cx = entry.cells.left; cx <= entry.cells.right; ++cx) cells_[CellKey(cx, cy)].push_back(slot);
  }
}

void SpatialGrid::Unlink(std::uint32_t slot) {
  Entry& entry = entries_[slot];
  if (entry.wide) {
    const auto it = std::find(wide_.begin(), wide_.end(), slot);
    if (it != wide_.end()) wide_.erase(it);
  } else {
    for (int cy = entry.cells.top; !entry.cells.Empty() && cy <= entry.cells.bottom; ++cy) {
      for (int cx = entry.cells.left; cx <= entry.cells.right; ++cx) {
        const auto cell = cells_.find(CellKey(cx, cy));
        if (cell == cells_.end()) continue;
        auto& list = cell->second;
        const auto it = std::find(list.begin(), list.end(), slot);
        if (it != list.end()) {
          *it = list.back();
          list.pop_back();
        }
        if (list.empty()) cells_.erase(cell);
      }
    }
  }
  entry.cells = {};
  entry.wide = false;
}

void SpatialGrid::Insert(std::uint32_t handle, std::uint64_t order, const Box& box) {
  if (const auto found = slotOf_.find(handle); found != slotOf_.end()) {
    entries_[found->second].order = order;
    Update(handle, box);
    return;
  }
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
  Entry& entry = entries_[found->second];
  const CellRange cells = CellsOf(box);
  const bool wide = cells.Count() > kMaxCellsPerEntry;
  if (cells == entry.cells && wide == entry.wide) {
    entry.box = box;
    return;
  }
  Unlink(found->second);
  entry.box = box;
  Link(found->second);
}

void SpatialGrid::Remove(std::uint32_t handle) {
  const auto found = slotOf_.find(handle);
  if (found == slotOf_.end()) return;
  const std::uint32_t slot = found->second;
  Unlink(slot);
  entries_[slot].live = false;
  freeSlots_.push_back(slot);
  slotOf_.erase(found);
}

void SpatialGrid::Clear() {
  entries_.clear();
  freeSlots_.clear();
  slotOf_.clear();
  cells_.clear();
  wide_.clear();
}

bool SpatialGrid::Contains(std::uint32_t handle) const { return slotOf_.contains(handle); }

bool SpatialGrid::See(std::uint32_t slot) const {
  const Entry& entry = entries_[slot];
  if (entry.stamp == stamp_) return false;
  entry.stamp = stamp_;
  ++lastCandidates_;
  return true;
}

std::vector<std::uint32_t>& SpatialGrid::Scratch() const {
  if (scratch_.size() <= depth_) scratch_.emplace_back();
  std::vector<std::uint32_t>& list = scratch_[depth_++];
  list.clear();
  return list;
}

std::size_t SpatialGrid::Query(const Box& box, const std::function<bool(std::uint32_t handle)>& visit) const {
  lastCandidates_ = 0;
  if (box.Empty() || slotOf_.empty()) return 0;
  ++stamp_;
  std::vector<std::uint32_t>& found = Scratch();
  DepthGuard guard{depth_};
  const auto consider = [&](std::uint32_t slot) {
    if (See(slot) && entries_[slot].box.Overlaps(box)) found.push_back(slot);
  };
  const CellRange range = CellsOf(box);
  if (range.Count() <= static_cast<long long>(cells_.size())) {
    for (int cy = range.top; cy <= range.bottom; ++cy) {
      for (int cx = range.left; cx <= range.right; ++cx) {
        const auto cell = cells_.find(CellKey(cx, cy));
        if (cell == cells_.end()) continue;
        for (const std::uint32_t slot : cell->second) consider(slot);
      }
    }
  } else {
    // A query wider than the occupied cells reads those instead of its empty ones.
    for (const auto& [key, list] : cells_) {
      const int cx = static_cast<int>(static_cast<std::uint32_t>(key >> 32));
      const int cy = static_cast<int>(static_cast<std::uint32_t>(key));
      if (cx < range.left || cx > range.right || cy < range.top || cy > range.bottom) continue;
      for (const std::uint32_t slot : list) consider(slot);
    }
  }
  for (const std::uint32_t slot : wide_) consider(slot);

  std::sort(found.begin(), found.end(),
            [&](std::uint32_t a, std::uint32_t b) { return entries_[a].order < entries_[b].order; });
  // Slots become handles before any visit, since a visitor may remove entries and insert others.
  for (std::uint32_t& slot : found) slot = entries_[slot].handle;
  const std::size_t candidates = lastCandidates_;
  std::size_t visited = 0;
  for (const std::uint32_t handle : found) {
    if (!slotOf_.contains(handle)) continue;
    ++visited;
    if (!visit(handle)) break;
  }
  lastCandidates_ = candidates;
  return visited;
}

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
    if (!See(slot)) return;
    const Entry& entry = entries_[slot];
    const std::optional<double> distance =
        measure ? measure(entry.handle) : std::optional<double>(PointBoxDistance(x, y, entry.box));
    if (!distance) return;
    if (!best || *distance < bestDistance || (*distance == bestDistance && entry.order < bestOrder)) {
      best = entry.handle;
      bestDistance = *distance;
      bestOrder = entry.order;
    }
  };
  for (const std::uint32_t slot : wide_) consider(slot);

  const int centreX = CellOf(Floor(x));
  const int centreY = CellOf(Floor(y));
  long long cellsRead = 0;
  for (long long ring = 0;; ++ring) {
    // An entry not met yet lies wholly in cells beyond this ring, farther than ring cells away.
    if (best && ring > 0 && (ring - 1) * static_cast<double>(cellSize_) - slack > bestDistance) break;
    if (cellsRead > static_cast<long long>(cells_.size())) {
      // The rings have passed over more cells than are occupied: read the rest directly.
      for (const auto& [key, list] : cells_) {
        for (const std::uint32_t slot : list) consider(slot);
      }
      break;
    }
    const auto visitCell = [&](long long cx, long long cy) {
      ++cellsRead;
      if (cx < INT32_MIN || cx > INT32_MAX || cy < INT32_MIN || cy > INT32_MAX) return;
      const auto cell = cells_.find(CellKey(static_cast<int>(cx), static_cast<int>(cy)));
      if (cell == cells_.end()) return;
      for (const std::uint32_t slot : cell->second) consider(slot);
    };
    if (ring == 0) {
      visitCell(centreX, centreY);
      continue;
    }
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
