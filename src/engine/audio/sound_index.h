#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset_ids.h"

// The list of baked sounds and tunes that the asset baker writes as sounds.index beside them. Entry i
// has the id that the generated constants give sound i (sndCoin, musIslandDay, ...).

struct SoundEntry {
  SoundId id;
  std::string name;
  bool music = false;
  std::string path;  // the file, with the index's folder in front
  // A tune plays on from loopEnd at loopStart, in sample frames; 0 and 0 for effects.
  long loopStart = 0;
  long loopEnd = 0;
};

// Reads `folder`/sounds.index. When it is missing or damaged, logs why and returns nullopt.
std::optional<std::vector<SoundEntry>> ReadSoundIndex(std::string_view folder);
