#pragma once

// The number of an asset. The default one stands for "none" and tests false.
template <class Tag>
struct AssetId {
  int index = -1;

  explicit constexpr operator bool() const { return index >= 0; }
  friend constexpr bool operator==(AssetId, AssetId) = default;
};

using SpriteId = AssetId<struct SpriteTag>;
using TilesetId = AssetId<struct TilesetTag>;
using SoundId = AssetId<struct SoundTag>;
using FontId = AssetId<struct FontTag>;
