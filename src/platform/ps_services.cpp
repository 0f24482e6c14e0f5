/*
 * Starts the network platform with the title's settings, then keeps the light bar, trophies and
 * speaker emitters tied to the pad in use. PSInit creates no emitters; they first appear when a
 * system notice reaches PSSystemEvent, which looks for the pad anew each time. The emitter handles
 * live in ThePs(), the pad's slot in GameInput().
 */
#include "platform/ps_services.h"

#include <optional>

#include "app/edition.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/io/ini_file.h"
#include "input/logical_input.h"
#include "platform/console_sdk.h"
#include "platform/switch_services.h"
#include "world/world_control.h"

PsGlobals& ThePs() {
  static PsGlobals globals;
  return globals;
}
TILLWICK_GLOBALS(PsGlobals, ThePs());

// Feats without a trophy have no key: 4 is missing, so feat 5 gives trophy 4. A lookup must cope
// with a feat that is not found.
const std::map<int, int>& Ps4AchievementMap() {
  static const std::map<int, int> map{{0, 2},   {1, 3},   {2, 1},   {3, 0},   {5, 4},   {6, 5},
                                      {7, 6},   {8, 7},   {15, 8},  {23, 9},  {46, 10}, {75, 11},
                                      {76, 12}, {77, 13}, {78, 14}, {79, 15}, {80, 16}, {81, 17},
                                      {82, 18}, {83, 19}, {87, 20}, {98, 21}, {102, 22}};
  return map;
}

namespace {

struct TitleConfig {
  std::string id;
  std::string secret;
  std::string passPhrase;
};

// The console build's title file, "tillwick.ini" before "options.ini"; without either, the edition's
// settings stand in for it. Nothing when none of them names the title.
std::optional<TitleConfig> ReadTitleConfig() {
  // The first file that loads settles it, even when its keys are missing; the edition is then not
  // asked.
  for (const char* name : {"tillwick.ini", "options.ini"}) {
    if (auto ini = IniFile::Load(name)) {
      return TitleConfig{ini->Get("PS4", "nptitleid", ""), ini->Get("PS4", "nptitlesecret", ""),
                         ini->Get("PS4", "nptitlepassphrase", "")};
    }
  }
  TitleConfig edition{EditionText("ps4TitleId").value_or(""), EditionText("ps4TitleSecret").value_or(""),
                      EditionText("ps4TitlePassphrase").value_or("")};
  if (edition.id.empty()) return std::nullopt;
  return edition;
}

}  // namespace

void PSInit() {
  ConsoleLoadNetworkModules();
  GameInput().gamepadIndex = 0;
  ThePs() = PsGlobals{};
  if (const auto title = ReadTitleConfig()) {
    const int answer =
        ConsoleInitNetworkPlatform(title->id, title->secret, title->passPhrase, false, false, false);
    if (answer >= 0) {
      LogDebug("The network platform is ready");
    } else {
      LogWarning("The network platform refused to start ({})", answer);
    }
  } else {
    LogWarning("No title file (tillwick.ini or options.ini); the network platform stays off");
  }
  PSInitGraphics();
}

void PSInitGraphics() { SetResolution(); }

void PSGetGamepadID() {
  GameInput().gamepadIndex = 0;
  if (const Input* devices = WorldDevices()) {
    // The lowest connected slot wins. With none connected the index stays 0, and trophies and
    // speakers are still set up.
    for (int slot = 0; slot < pad::kSlots; ++slot) {
      if (!devices->PadConnected(slot)) continue;
      GameInput().gamepadIndex = slot;
      ConsoleSetLightBar(slot, ThePs().NEUTRAL_GAMEPAD_COLOR);
      LogDebug("Pad {} drives the game", slot);
      break;
    }
  }
  ConsoleInitTrophies(GameInput().gamepadIndex);
  PSInitGamepadSpeakers();
}

void PSInitGamepadSpeakers() {
  std::array<int, 4> masks{};
  for (const AudioListener& listener : ConsoleAudioListeners()) {
    const std::string& name = listener.name;
    if (!name.starts_with("controller") || name.find("speaker") == std::string::npos || name.size() < 11)
      continue;
    // "controller" fills positions 0 to 9, so position 10 holds the pad's digit: a name beginning
    // "controller3" puts its mask in masks[2]. A pad with no listener keeps mask 0.
    const int digit = name[10] - '0';
    if (digit >= 1 && digit <= 4) masks[digit - 1] = listener.mask;
  }
  for (int pad = 0; pad < 4; ++pad) {
    const int emitter = ConsoleEmitterCreate();
    ConsoleEmitterSetMask(emitter, masks[pad]);
    ThePs().PS4_GAMEPAD_SOUND_EMITTERS[pad] = emitter;
  }
}

void PSFreeGamepadSpeakers() {
  for (int& emitter : ThePs().PS4_GAMEPAD_SOUND_EMITTERS) {
    if (emitter >= 0) ConsoleEmitterFree(emitter);
    // -1 marks a place without an emitter, so a repeated call frees nothing twice.
    emitter = -1;
  }
}

void PSSystemEvent() {
  // Freeing comes first because PSGetGamepadID ends by writing four new handles over the old ones.
  PSFreeGamepadSpeakers();
  PSGetGamepadID();
}
