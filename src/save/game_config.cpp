#include "save/game_config.h"

#include <string>

#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "input/logical_input.h"

namespace {

void CopyBindings(InputBindings& to, const BindingTable& from) {
  for (int input = 0; input < kBindableInputs; ++input) {
    to[input] = {static_cast<double>(from[input][0]), static_cast<double>(from[input][1])};
  }
}

void CopyBindings(BindingTable& to, const InputBindings& from) {
  for (int input = 0; input < kBindableInputs; ++input) {
    to[input] = {static_cast<int>(from[input][0]), static_cast<int>(from[input][1])};
  }
}

// What the owners hold now, so that a first run writes the real defaults.
void Gather(GameConfig& config) {
  config.options = GameOptions();
  CopyBindings(config.keyboard, GameInput().keyboardInputs);
  CopyBindings(config.gamepad, GameInput().gamepadInputs);
}

}  // namespace

GameConfig& TheGameConfig() {
  static GameConfig config;
  return config;
}

ConfigLoadReport LoadGameConfig() {
  GameConfig& config = TheGameConfig();
  Gather(config);
  const std::string language = GameOptions().language;
  const ConfigLoadReport report = LoadConfig(config, GameInput().platform);
  if (!report.written) LogWarning("The configuration could not be written: {}", report.written.error);
  GameOptions() = config.options;
  GameOptions().language = language;
  CopyBindings(GameInput().keyboardInputs, config.keyboard);
  CopyBindings(GameInput().gamepadInputs, config.gamepad);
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
  Gather(config);
  IoStatus written = SaveConfig(config, GameInput().platform);
  if (!written) LogWarning("The settings were not saved: {}", written.error);
  return written;
}
