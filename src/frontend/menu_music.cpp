#include "frontend/menu_music.h"

#include <array>

#include "assets/music.h"
#include "engine/runtime/random.h"
#include "frontend/room_names.h"
#include "world/time_control.h"

namespace {

// Which tune plays is no business of the island's dice.
SoundId AnyOf(const std::array<SoundId, 4>& tracks) {
  return tracks[CosmeticRng().Int(static_cast<std::int64_t>(tracks.size()) - 1)];
}

std::array<SoundId, 4> ForestTracks() { return {musicForest, musicForest2, musicForest3, musicForest4}; }

}  // namespace

SoundId FirstForestTrack() { return musicForest; }

std::optional<SoundId> MusicForRoom(std::string_view room) {
  if (room == kGameRoomName) return IsNight() ? musicNight : AnyOf(ForestTracks());
  if (room == "rmMuseum") return musicMuseum;
  if (room == "rmDruidTreeInterior") return musicCosmetics;
  if (room == kMainMenuRoomName || room == kInputSelectRoomName) return AnyOf(ForestTracks());
  return std::nullopt;
}
