// Feeds arbitrary bytes to the zone loader: a damaged or hostile zone file is refused or rebuilds
// whatever of it reads, and never crashes, hangs or makes a kind that its list may not hold. The repairs
// that every load runs afterwards walk what the file made, so they run over it too, as for a save of
// the oldest version.

#include <cstddef>
#include <cstdint>
#include <span>

#include "content/content_registry.h"
#include "core/game_init.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "objects/solid_grid.h"
#include "save/load/version_patches.h"
#include "save/load/zone_chunk.h"
#include "world/game_world.h"
#include "world/instance_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The game's own content, so that SaveIDs in the file name real items and the repairs have tables.
  static const ContentRegistry& content = RebuildGameContent();
  auto fields = ReadZoneFile(std::span(data, size), content);
  if (!fields) return 0;
  ResetWorld();
  TheWorld().SetRoomSize(kRoomSize, kRoomSize);
  RegistryClear();
  ClearSolidGrid();
  ResetGameWorld();
  ApplyZoneChunk(*fields);
  ApplyPatches(std::nullopt);
  // The players and the world's controllers are never made from a file.
  for (const char* kind : {"objPlayer", "WorldControl", "TimeControl"}) {
    if (TheWorld().Count(FindKind(kind)) != 0) __builtin_trap();
  }
  return 0;
}
