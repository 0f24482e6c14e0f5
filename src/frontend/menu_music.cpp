#include "frontend/menu_music.h"

#include <array>

#include "assets/music.h"
#include "engine/runtime/random.h"
#include "frontend/room_names.h"

namespace {

std::array<SoundId, 2> ForestTracks() { return {musForest, musIslandDay}; }

}  // namespace

SoundId FirstForestTrack() { return musForest; }

std::optional<SoundId> MusicForRoom(std::string_view room) {
  if (room == kGameRoomName) return musIslandDay;
  if (room == kMainMenuRoomName || room == kInputSelectRoomName) {
    const auto tracks = ForestTracks();
    // Which tune plays is no business of the island's dice.
    return tracks[CosmeticRng().Int(static_cast<std::int64_t>(tracks.size()) - 1)];
  }
  return std::nullopt;
}
