#pragma once

#include <algorithm>
#include <vector>

// A table of values addressed (x, y) from (0, 0): x runs along a row through the columns, y down the
// rows. The inventory is one: its 40 columns are slots, row 0 the item ids and row 1 the counts.
template <class T>
class Grid {
 public:
  Grid() = default;
  Grid(int width, int height, T fill = T{})
      : width_(width), height_(height), cells_(Size(width, height), fill) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Cells outside read as T{}; writes outside are dropped.
  T Get(int x, int y) const { return Contains(x, y) ? cells_[Index(x, y)] : T{}; }
  void Set(int x, int y, T value) {
    if (Contains(x, y)) cells_[Index(x, y)] = std::move(value);
  }
  void Fill(const T& value) { std::fill(cells_.begin(), cells_.end(), value); }

  // Keeps the cells that still fit; new cells hold `fill`.
  void Resize(int width, int height, T fill = T{}) {
    Grid resized(width, height, fill);
    for (int y = 0; y < std::min(height, height_); ++y) {
      for (int x = 0; x < std::min(width, width_); ++x) resized.Set(x, y, Get(x, y));
    }
    *this = std::move(resized);
  }

  // Grows by one row at the bottom and returns its index.
  int AddRow(T fill = T{}) {
    Resize(width_, height_ + 1, fill);
    return height_ - 1;
  }
  // Rows below move up by one. A grid of one row keeps it, every cell set to `emptied`.
  void DeleteRow(int row, T emptied) {
    if (height_ == 1) {
      Fill(emptied);
      return;
    }
    if (row < 0 || row >= height_) return;
    cells_.erase(cells_.begin() + Index(0, row), cells_.begin() + Index(0, row + 1));
    --height_;
  }
  // Cell (x, y) moves to (y, x).
  void ChangeOrientation() {
    Grid turned(height_, width_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) turned.Set(y, x, Get(x, y));
    }
    *this = std::move(turned);
  }
  // Reorders the columns by their values in `row`; the cells of a column stay together, and columns
  // of equal value keep their order.
  void SortRow(int row, bool ascending) {
    if (row < 0 || row >= height_) return;
    std::vector<int> order(width_);
    for (int x = 0; x < width_; ++x) order[x] = x;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return ascending ? Get(a, row) < Get(b, row) : Get(b, row) < Get(a, row);
    });
    Grid sorted(width_, height_);
    for (int x = 0; x < width_; ++x) {
      for (int y = 0; y < height_; ++y) sorted.Set(x, y, Get(order[x], y));
    }
    *this = std::move(sorted);
  }

  friend bool operator==(const Grid&, const Grid&) = default;

 private:
  static std::size_t Size(int width, int height) {
    return width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
  }
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_ = 0;
  int height_ = 0;
  std::vector<T> cells_;
};
