#include "core/sound_throttle.h"

#include <algorithm>
#include <vector>

#include "engine/runtime/random.h"

namespace {

// The sounds started since the last clearing; a handful at most, so a plain list serves.
std::vector<SoundId>& SoundPlays() {
  static std::vector<SoundId> plays;
  return plays;
}

}  // namespace

std::optional<VoiceId> PlaySoundBalanced(SoundId sound) {
  auto& plays = SoundPlays();
  if (std::find(plays.begin(), plays.end(), sound) != plays.end()) return std::nullopt;
  plays.push_back(sound);
  const VoiceId voice = SoundPlay(sound, {.priority = 0, .loop = false, .pitch = CosmeticRange(0.9, 1.1)});
  if (!voice) return std::nullopt;
  return voice;
}

void PlaySoundProcess() { SoundPlays().clear(); }
