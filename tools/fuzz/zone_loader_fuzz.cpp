// Feeds arbitrary bytes to the zone loader: a damaged or hostile zone file is refused or rebuilds
// whatever of it reads, and never crashes, hangs or makes a kind that its list may not hold. The repairs
// that every load runs afterwards walk what the file made, so they run over it too, as for a save of
// the oldest version.
//
// The first byte chooses what the rest is. Even: a whole zone file, as it lies on disk. Odd: the
// unpacked bytes of its two chunks, a 16-bit length and the key table, then the records of DATA; they
// are put into a container here, so that the records themselves are reached without a zlib stream in
// the way.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "content/content_registry.h"
#include "core/game_init.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "objects/solid_grid.h"
#include "save/load/version_patches.h"
#include "save/load/zone_chunk.h"
#include "world/game_world.h"
#include "world/instance_registry.h"

namespace {

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A container of two stored chunks, KEYS and DATA.
std::vector<std::uint8_t> Container(std::span<const std::uint8_t> keys, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> file{'c', 'n', 'd', 'r', 3, 0};
  Put32(file, 2);
  const std::uint32_t start = 10 + 2 * 12;
  for (const auto& [name, bytes, offset] :
       {std::tuple{"KEYS", keys, start},
        std::tuple{"DATA", data, start + static_cast<std::uint32_t>(keys.size())}}) {
    file.insert(file.end(), name, name + 4);
    Put32(file, static_cast<std::uint32_t>(bytes.size()));
    Put32(file, offset);
  }
  file.insert(file.end(), keys.begin(), keys.end());
  file.insert(file.end(), data.begin(), data.end());
  file.push_back(0);
  file.push_back(0);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The game's own content, so that SaveIDs in the file name real items and the repairs have tables.
  static const ContentRegistry& content = RebuildGameContent();
  if (size < 1) return 0;
  std::vector<std::uint8_t> file;
  std::span<const std::uint8_t> input(data + 1, size - 1);
  if (data[0] & 1) {
    if (input.size() < 2) return 0;
    const std::size_t keys = std::min<std::size_t>(input[0] | input[1] << 8, input.size() - 2);
    file = Container(input.subspan(2, keys), input.subspan(2 + keys));
    input = file;
  }
  auto fields = ReadZoneFile(input, content);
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
