#include "engine/graphics/sprite.h"

#include <algorithm>

namespace {

struct Registry {
  std::vector<SpriteInfo> sprites;
  std::vector<bool> deleted;
  std::vector<TilesetInfo> tilesets;
  std::vector<std::string> pages;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

template <class Info>
int FindByName(const std::vector<Info>& list, std::string_view name) {
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const Info& info) { return info.name == name; });
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

}  // namespace

const SpriteInfo& GetSprite(SpriteId sprite) {
  static const SpriteInfo kNone;
  return SpriteExists(sprite) ? registry().sprites[sprite.index] : kNone;
}

bool SpriteExists(SpriteId sprite) {
  return sprite.index >= 0 && sprite.index < SpriteCount() && !registry().deleted[sprite.index];
}

SpriteId FindSprite(std::string_view name) {
  const SpriteId found{FindByName(registry().sprites, name)};
  return SpriteExists(found) ? found : SpriteId{};
}

int SpriteCount() { return static_cast<int>(registry().sprites.size()); }

SpriteId AddSprite(SpriteInfo info) {
  registry().sprites.push_back(std::move(info));
  registry().deleted.push_back(false);
  return {SpriteCount() - 1};
}

void DeleteSprite(SpriteId sprite) {
  if (!SpriteExists(sprite)) return;
  registry().sprites[sprite.index] = SpriteInfo{};
  registry().deleted[sprite.index] = true;
}

const TilesetInfo& GetTileset(TilesetId tileset) {
  static const TilesetInfo kNone;
  const auto& tilesets = registry().tilesets;
  return tileset.index >= 0 && tileset.index < static_cast<int>(tilesets.size()) ? tilesets[tileset.index]
                                                                                 : kNone;
}

TilesetId FindTileset(std::string_view name) { return {FindByName(registry().tilesets, name)}; }

TilesetId AddTileset(TilesetInfo info) {
  registry().tilesets.push_back(std::move(info));
  return {static_cast<int>(registry().tilesets.size()) - 1};
}

int AtlasPageCount() { return static_cast<int>(registry().pages.size()); }

std::string AtlasPagePath(int page) {
  return page >= 0 && page < AtlasPageCount() ? registry().pages[page] : std::string();
}

int AddAtlasPage(std::string path) {
  registry().pages.push_back(std::move(path));
  return AtlasPageCount() - 1;
}
