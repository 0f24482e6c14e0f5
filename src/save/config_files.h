#pragma once

#include <string>
#include <string_view>

#include "app/launch_options.h"
#include "core/options.h"
#include "engine/io/io_result.h"

class JsonValue;

// What belongs to the installation rather than to a save slot. "config.txt" ("gameConfig" on the
// consoles) is one JSON document: the option list, the highest feat count ever reached, the extras
// already announced, and the keyboard and gamepad bindings. "secretSettings.ini" keeps fourteen hidden
// switches that a player can only change by editing the file; only desktop systems read it back.
//
// Inside the document, "config" is the JSON text of a small map; its "options" is the JSON text of
// the 122 option slots as an array, texts as strings and numbers as numbers, so the two never mix.
// The bindings are not copied into GameConfig: the document is written from the input module's two
// tables and read straight back into them (KeyboardInputsSave/Load, GamepadInputsSave/Load).

inline constexpr std::string_view kConfigMvc = "1.2";
inline constexpr std::string_view kSecretSettingsMvc = "1.4";
// The hidden switches, as their start-up defaults.
struct HiddenSwitches {
  double abbreviations = 1;
  double monster = 0;
  double rainbows = 0;
  double invulnerableAnimals = 0;
  double invulnerableBridges = 0;
  double transparentBuildings = 0;
  double annoyingPickaxe = 0;
  double babyDroids = 0;
  double genericDroids = 0;
  double singleClickAttack = 0;
  double theSeeker = 0;
  double damageNumbers = 0;
  // 1 to 6 force a pet kind.
  double pickAFriend = 0;
  double hurryUp = 0;
};

struct GameConfig {
  Options options;
  double totalFeatsAchieved = 0;
  double extrasUnlocked = 0;
  HiddenSwitches switches;
};

enum class PlatformGroup { Desktop, Phone, Console };
PlatformGroup GroupOf(Platform platform);
std::string ConfigPath(Platform platform);

// Writes the hidden switches (not on PS4 and Switch) and the configuration document. The error names
// the file that could not be written.
IoStatus SaveConfig(const GameConfig& config, Platform platform);

struct ConfigLoadReport {
  // Something of the document was applied.
  bool applied = false;
  // The audio gains, the fullscreen state and the language log line are due: everything but a
  // document without its settings asks for them.
  bool applyAudioAndDisplay = false;
  // Files written on the way (the defaults of a first run); what went wrong writing them.
  IoStatus written;
};

// Reads the document (writing the defaults when there is none) and, on desktop systems, the hidden
// switches. A missing document never costs the hidden switches: they are read all the same, and their
// file is written only when it is missing too.
ConfigLoadReport LoadConfig(GameConfig& config, Platform platform);

// Applies a decoded document. Returns false when it held no settings to apply.
bool ApplyConfigDocument(GameConfig& config, const JsonValue& document);

// Reads the hidden switches from the INI text; returns the file's version mark (14 for "1.4").
double ApplyHiddenSwitches(HiddenSwitches& switches, std::string_view iniText);

// A version mark as a number: "1.2" reads 12, "2.10" reads 210; nothing for a mark that is not one.
std::optional<double> VersionNumber(std::string_view mark);
