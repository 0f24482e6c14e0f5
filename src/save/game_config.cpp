/*
 * Keeps one process-wide configuration and copies it to and from the live options around a load or
 * save. Loading seeds it from the live options, reads the stored ones over them and publishes the
 * result; saving copies the live options in again before writing.
 */
#include "save/game_config.h"

#include <string>

#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "input/logical_input.h"

GameConfig& TheGameConfig() {
  static GameConfig config;
  return config;
}

ConfigLoadReport LoadGameConfig() {
  GameConfig& config = TheGameConfig();
  // The options as they stand, so that a first run writes the real defaults.
  config.options = GameOptions();
  // Taken before the whole of GameOptions() is replaced below, which would otherwise bring in the
  // stored language.
  const std::string language = GameOptions().language;
  const ConfigLoadReport report = LoadConfig(config, GameInput().platform);
  // A failed write is only logged: what was loaded still takes effect.
  if (!report.written) LogWarning("The configuration could not be written: {}", report.written.error);
  GameOptions() = config.options;
  GameOptions().language = language;
  PinFixedInputs();
  GameInput().singleClickAttack = config.switches.singleClickAttack > 0.5;
  // A first run applies its defaults just the same.
  AudioGroupSetGain(AudioGroup::Effects, GameOptions().soundVolume);
  AudioGroupSetGain(AudioGroup::Music, GameOptions().musicVolume);
  GameInput().saveConfig = [] { SaveGameConfig(); };
  return report;
}

IoStatus SaveGameConfig() {
  GameConfig& config = TheGameConfig();
  config.options = GameOptions();
  IoStatus written = SaveConfig(config, GameInput().platform);
  if (!written) LogWarning("The settings were not saved: {}", written.error);
  return written;
}
