/*
 * Packs rectangles greedily: each goes on the first shelf with enough height and width left,
 * otherwise a new shelf opens on the first page with room below its last one. Shelves keep the
 * height they open with, which works well because the tallest rectangles come first.
 */
#include "pack.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

PackResult Pack(std::span<const PackSize> sizes, int pageSize, int padding, int reserve) {
  PackResult result;
  result.places.resize(sizes.size());
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  // Equal sizes keep their input order, which makes the result repeatable.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
    return sizes[a].width > sizes[b].width;
  });

  struct Shelf {
    int page, top, height, used;
  };
  std::vector<Shelf> shelves;
  std::vector<int> pageFill;  // the top of the free space on each page
  for (std::size_t index : order) {
    const PackSize size = sizes[index];
    if (size.width <= 0 || size.height <= 0) continue;
    const int w = size.width + 2 * padding, h = size.height + 2 * padding;
    // The reserve counts against the width because the rectangle may open a page, where the shelf
    // starts after the corner.
    if (w + reserve > pageSize || std::max(h, reserve) > pageSize) {
      throw std::runtime_error("rectangle " + std::to_string(index) + " (" + std::to_string(size.width) +
                               "x" + std::to_string(size.height) + ") is larger than an atlas page");
    }
    Shelf* chosen = nullptr;
    for (Shelf& shelf : shelves) {
      if (shelf.height >= h && pageSize - shelf.used >= w) {
        chosen = &shelf;
        break;
      }
    }
    if (!chosen) {
      int page = 0;
      while (page < static_cast<int>(pageFill.size()) && pageSize - pageFill[page] < h) ++page;
      if (page == static_cast<int>(pageFill.size())) pageFill.push_back(0);
      // The first shelf of a page starts after the reserved corner.
      const bool first = pageFill[page] == 0;
      const int height = first ? std::max(h, reserve) : h;
      shelves.push_back({page, pageFill[page], height, first ? reserve : 0});
      pageFill[page] += height;
      // Taken after push_back, which may move the shelves.
      chosen = &shelves.back();
    }
    // With padding 1 and no reserve, two 10x8 rectangles land at x = 1 and x = 13.
    result.places[index] = {chosen->page, chosen->used + padding, chosen->top + padding};
    chosen->used += w;
  }
  result.pageCount = std::max<int>(1, static_cast<int>(pageFill.size()));
  result.freeTop = pageFill;
  result.freeTop.resize(result.pageCount, 0);
  return result;
}
