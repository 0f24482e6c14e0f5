#pragma once

#include <array>
#include <cstdint>

// Which tile of an autotile set fits a cell, from which of its eight neighbours hold the same terrain.
// The neighbour bits run clockwise from the top: N 1, NE 2, E 4, SE 8, S 16, SW 32, W 64, NW 128.
//
// A 47-tile set tells every shape apart, inner corners included; a 16-tile set only looks at the four
// sides. Tile 0 is empty, so the blob tiles start at 1 and any extra whole tiles follow them.

enum class AutotileKind : std::uint8_t { None = 0, Blob16 = 16, Blob47 = 47 };

namespace autotile {
inline constexpr int kN = 1, kNE = 2, kE = 4, kSE = 8, kS = 16, kSW = 32, kW = 64, kNW = 128;

// A corner neighbour only matters when both sides next to it are filled; this drops it otherwise.
constexpr int Reduce(int neighbours) {
  int mask = neighbours & 0xff;
  if ((mask & (kN | kE)) != (kN | kE)) mask &= ~kNE;
  if ((mask & (kS | kE)) != (kS | kE)) mask &= ~kSE;
  if ((mask & (kS | kW)) != (kS | kW)) mask &= ~kSW;
  if ((mask & (kN | kW)) != (kN | kW)) mask &= ~kNW;
  return mask;
}

// The 47 distinct reduced masks in rising order; blob tile i + 1 draws kBlobMasks[i].
inline constexpr std::array<std::uint8_t, 47> kBlobMasks = [] {
  std::array<std::uint8_t, 47> masks{};
  int count = 0;
  for (int mask = 0; mask < 256; ++mask) {
    if (Reduce(mask) == mask) masks[count++] = static_cast<std::uint8_t>(mask);
  }
  return masks;
}();

// The tile for a cell (1 and up), or 0 for a set that is no autotile set.
constexpr int TileFor(AutotileKind kind, int neighbours) {
  if (kind == AutotileKind::Blob16) {
    return 1 + ((neighbours & kN) ? 1 : 0) + ((neighbours & kE) ? 2 : 0) + ((neighbours & kS) ? 4 : 0) +
           ((neighbours & kW) ? 8 : 0);
  }
  if (kind == AutotileKind::Blob47) {
    const int mask = Reduce(neighbours);
    for (int i = 0; i < 47; ++i) {
      if (kBlobMasks[i] == mask) return i + 1;
    }
  }
  return 0;
}
}  // namespace autotile
