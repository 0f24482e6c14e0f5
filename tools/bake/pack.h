#pragma once

#include <span>
#include <vector>

// Places rectangles on square atlas pages: shelves filled left to right, tallest rectangles first, so
// that the pages come out the same from the same input. Each rectangle keeps `padding` pixels free
// on every side for the edge extrusion that stops neighbours bleeding into each other.

struct PackSize {
  int width = 0;
  int height = 0;
};

struct PackPlace {
  int page = 0;
  int x = 0;
  int y = 0;
};

struct PackResult {
  std::vector<PackPlace> places;  // one for each size, in the same order
  int pageCount = 0;
  std::vector<int> freeTop;  // for each page, the first row below everything placed on it
};

// An empty size gets page 0 at (0, 0). The square of `reserve` pixels at the top left of every page is
// left free. Throws std::runtime_error naming the index of a rectangle that cannot fit on a page at all.
PackResult Pack(std::span<const PackSize> sizes, int pageSize, int padding, int reserve = 0);
