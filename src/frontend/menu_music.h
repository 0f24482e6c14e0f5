#pragma once

#include <optional>
#include <string_view>

#include "engine/base/asset_ids.h"

// Which music a room change brings: one of the first four forest tunes for the game room by day (its
// night tune at night), one of all six at random for the title and the input-select room, and the
// dungeons' own.
// Rooms without music of their own keep whatever plays.
std::optional<SoundId> MusicForRoom(std::string_view room);
// The tune that a return to the main island restores.
SoundId FirstForestTrack();
