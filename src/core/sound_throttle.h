#pragma once

#include <optional>

#include "engine/audio/audio.h"
#include "engine/base/asset_ids.h"

// Many objects make the same sound in the same moment: a swing through a row of rocks, a park of
// machines finishing together, a shower of coins. Through the throttle each sound starts at most once
// between two clearings, at a pitch a little different each time, so a burst sounds like one lively hit
// rather than a loud stack of copies. The world loop clears it every ten frames.

// Starts the sound unless it already started since the last clearing; the voice, or nothing.
std::optional<VoiceId> PlaySoundBalanced(SoundId sound);
// Lets every sound start again.
void PlaySoundProcess();
