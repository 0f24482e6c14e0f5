#pragma once

#include <optional>
#include <string_view>

#include "engine/base/asset_ids.h"

// Which music a room change brings: the island's tunes for the game room (its night tune at night),
// one of the forest tunes at random for the title and the input-select room, and the dungeons' own.
// Rooms without music of their own keep whatever plays.
std::optional<SoundId> MusicForRoom(std::string_view room);
// The tune that a return to the main island restores.
SoundId FirstForestTrack();
