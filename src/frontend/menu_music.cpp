#include "frontend/menu_music.h"

#include <array>

#include "assets/music.h"
#include "engine/runtime/random.h"
#include "frontend/room_names.h"
#include "world/time_control.h"

namespace {

// Which tune plays is no business of the island's dice.
template <std::size_t N>
SoundId AnyOf(const std::array<SoundId, N>& tracks) {
  return tracks[CosmeticRng().Int(static_cast<std::int64_t>(N) - 1)];
}

// The island's day has four airs of the forest; the title and the input choice have all six.
std::array<SoundId, 4> ForestTracks() { return {musicForest, musicForest2, musicForest3, musicForest4}; }
std::array<SoundId, 6> TitleTracks() {
  return {musicForest, musicForest2, musicForest3, musicForest4, musicForest5, musicForest6};
}

}  // namespace

SoundId FirstForestTrack() { return musicForest; }

std::optional<SoundId> MusicForRoom(std::string_view room) {
  if (room == kGameRoomName) return IsNight() ? musicNight : AnyOf(ForestTracks());
  if (room == "rmMuseum") return musicMuseum;
  if (room == "rmDruidTreeInterior") return musicCosmetics;
  if (room == kMainMenuRoomName || room == kInputSelectRoomName) return AnyOf(TitleTracks());
  return std::nullopt;
}
