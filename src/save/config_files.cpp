/*
 * Turns a GameConfig into a JSON document and an INI text, and back again. Saving nests JSON
 * texts: the option array becomes a string inside a settings object, which becomes a string inside
 * the document, and loading unwraps those layers in reverse. ApplyConfigDocument accepts two
 * layouts, an older one recognised by its "gameConfig" key and the present one under "config". The
 * hidden switches use one row table for both directions. Key bindings bypass GameConfig and pass
 * straight between the document and the input module. LoadConfig handles the document before the
 * hidden switches and gathers the outcome in its report.
 */
#include "save/config_files.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/ini_file.h"
#include "engine/io/json.h"
#include "input/logical_input.h"
#include "save/save_files.h"

namespace {

constexpr std::string_view kSecretsPath = "secretSettings.ini";
// This edition always plays in its own language, whatever a file says.
constexpr std::string_view kEditionLanguage = "chinese";

// The hidden switches by their key in the file, and whether they are read as digits only.
struct SwitchRow {
  std::string_view key;
  // A pointer to member, so one loop over the table can write or read the switches of whichever
  // HiddenSwitches object it is given.
  double HiddenSwitches::*field;
  bool digitsOnly;
};
// The keys are the names stored in the file. Writing and reading share them, so after a rename an
// existing file no longer matches and that switch falls back to its default. A digits-only row
// reads "-3" as 3; for the last two rows "-3" stays -3 and "3x" counts as no value.
constexpr SwitchRow kSwitchRows[] = {
    {"numberabbreviations", &HiddenSwitches::abbreviations, true},
    {"iAmNotAMonster", &HiddenSwitches::monster, true},
    {"rainbowsForever", &HiddenSwitches::rainbows, true},
    {"invulnerableAnimals", &HiddenSwitches::invulnerableAnimals, true},
    {"invulnerableBridges", &HiddenSwitches::invulnerableBridges, true},
    {"transparentBuildings", &HiddenSwitches::transparentBuildings, true},
    {"annoyingPickaxe", &HiddenSwitches::annoyingPickaxe, true},
    {"babyDroids", &HiddenSwitches::babyDroids, true},
    {"genericDroids", &HiddenSwitches::genericDroids, true},
    {"singleClickAttack", &HiddenSwitches::singleClickAttack, true},
    {"theSeeker", &HiddenSwitches::theSeeker, true},
    {"damageNumbers", &HiddenSwitches::damageNumbers, true},
    {"pickAFriend", &HiddenSwitches::pickAFriend, false},
    {"hurryUp", &HiddenSwitches::hurryUp, false},
};

// Slots whose stored type must match, and what they must be.
struct TypeRow {
  int slot;
  bool text;
};
constexpr TypeRow kOptionTypes[] = {{static_cast<int>(Option::GlyphFormat), true}};

// The whole text has to be one finite number. strtod stops at the first character it cannot use,
// so the end check refuses "12a", and the finite check refuses "inf", which strtod accepts. The
// copy is needed because strtod wants a terminating null that a string_view does not promise.
std::optional<double> ParseNumber(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Every character that is not a decimal digit is dropped; a text without any digit reads as nothing,
// so the switch keeps its default.
std::optional<double> DigitsOnly(std::string_view text) {
  // Digits are joined across whatever stood between them: "1.4" gives 14 and "-1" gives 1.
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  if (digits.empty()) return std::nullopt;
  return std::floor(std::strtod(digits.c_str(), nullptr));
}

// An option is identified by its position alone: entry n of the array is slot n. Renumbering the
// slots would hand stored values to other options.
JsonValue OptionsToJson(const Options& options) {
  JsonValue list = JsonValue::MakeArray();
  for (int slot = 0; slot < kOptionSlots; ++slot) {
    const OptionValue value = OptionSlot(options, slot);
    if (const auto* text = std::get_if<std::string>(&value)) {
      list.Push(JsonValue(*text));
    } else {
      list.Push(JsonValue(std::get<double>(value)));
    }
  }
  return list;
}

// A binding table travels as the JSON text of an object; anything else leaves the bindings alone.
std::optional<JsonValue> BindingText(const JsonValue& document, std::string_view key) {
  const JsonValue* text = document.Find(key);
  if (!text || !text->IsString()) return std::nullopt;
  JsonParseResult parsed = JsonParse(text->AsString());
  if (!parsed || !parsed.value.IsObject()) return std::nullopt;
  return std::move(parsed.value);
}

OptionValue FromJson(const JsonValue& value) {
  if (value.IsString()) return value.AsString();
  if (value.IsBool()) return value.AsBool() ? 1.0 : 0.0;
  // An empty entry becomes 0.
  return value.AsNumber();
}

std::string HiddenSwitchesText(const HiddenSwitches& switches) {
  IniFile ini;
  ini.Set("internal", "mvc", kSecretSettingsMvc);
  for (const SwitchRow& row : kSwitchRows)
    ini.Set("secrets", row.key, JsonWrite(JsonValue(switches.*row.field)));
  return ini.Text();
}

// The inner JsonWrite results are stored as strings, one layer inside the other.
// ApplyConfigDocument depends on this: it refuses a "config" or "options" entry that is not a
// string.
IoStatus WriteConfigDocument(const GameConfig& config, Platform platform) {
  JsonValue settings = JsonValue::MakeObject();
  settings.Set("options", JsonWrite(OptionsToJson(config.options)));
  settings.Set("totalFeats", config.totalFeatsAchieved);
  settings.Set("extrasUnlocked", config.extrasUnlocked);
  JsonValue document = JsonValue::MakeObject();
  document.Set("mvc", kConfigMvc);
  document.Set("config", JsonWrite(settings));
  document.Set("keyboardInputs", JsonWrite(KeyboardInputsSave()));
  document.Set("gamepadInputs", JsonWrite(GamepadInputsSave()));
  const std::string text = JsonWrite(document);
  const FileWrite file{ConfigPath(platform), std::vector<std::uint8_t>(text.begin(), text.end())};
  return WriteFilesStaged(std::span(&file, 1));
}

bool WritesHiddenSwitches(Platform platform) {
  return platform != Platform::Ps4 && platform != Platform::Switch;
}

IoStatus WriteHiddenSwitches(const HiddenSwitches& switches) {
  const std::string text = HiddenSwitchesText(switches);
  const FileWrite file{std::string(kSecretsPath), std::vector<std::uint8_t>(text.begin(), text.end())};
  return WriteFilesStaged(std::span(&file, 1));
}

// The list is positional: entry 0 is not read, entries 1 to 6 go to the slots of the same number,
// 7 is the feat total and 8 the extras value. A shorter list is allowed; with five entries the
// loop sets slots 1 to 4.
void ApplyOldestFormat(GameConfig& config, const JsonValue& list) {
  const auto& items = list.Items();
  Options& options = config.options;
  options.language = std::string(kEditionLanguage);
  for (int slot = 1; slot <= 6 && slot < static_cast<int>(items.size()); ++slot) {
    SetOptionSlot(options, slot, FromJson(items[slot]));
  }
  // This format kept music before sound.
  std::swap(options.soundVolume, options.musicVolume);
  if (items.size() > 7 && items[7].IsNumber()) {
    config.totalFeatsAchieved = std::max(config.totalFeatsAchieved, items[7].AsNumber());
  }
  if (items.size() > 8 && items[8].IsNumber()) config.extrasUnlocked = items[8].AsNumber();
}

// The list is taken by value because it is patched and resized before its entries are applied.
void ApplyOptionList(Options& options, JsonValue::Array list) {
  for (const TypeRow& row : kOptionTypes) {
    if (row.slot >= static_cast<int>(list.size())) continue;
    const bool isText = list[row.slot].IsString();
    if (isText == row.text) continue;
    LogDebug("Option #{} has an invalid type ({}), resetting to default ({})", row.slot,
             isText ? "string" : "number", row.text ? "string" : "number");
    // The mismatched entry is replaced by the value the option holds now, so the loop further down
    // writes that same value back.
    const OptionValue current = OptionSlot(options, row.slot);
    list[row.slot] = std::holds_alternative<std::string>(current) ? JsonValue(std::get<std::string>(current))
                                                                  : JsonValue(std::get<double>(current));
  }
  // A short list is padded with 0 and a long one is cut. With 122 slots, 120 stored entries gain
  // two zeros; a numeric option takes the 0, while a text option refuses it and keeps its text.
  list.resize(kOptionSlots, JsonValue(0));
  for (int slot = 0; slot < kOptionSlots; ++slot) {
    // A value of the wrong type for its slot is refused there and the slot keeps its value.
    if (!SetOptionSlot(options, slot, FromJson(list[slot]))) {
      LogDebug("Option #{} of the configuration has the wrong type; kept as it was", slot);
    }
  }
  options.language = std::string(kEditionLanguage);
}

}  // namespace

// Only dots are dropped, unlike in DigitsOnly, so a mark such as "1.2b" gives nothing instead of
// 12.
std::optional<double> VersionNumber(std::string_view mark) {
  std::string digits;
  for (const char c : mark) {
    if (c != '.') digits += c;
  }
  return ParseNumber(digits);
}

PlatformGroup GroupOf(Platform platform) {
  switch (platform) {
    case Platform::Ps4:
    case Platform::XboxOne:
    case Platform::Switch: return PlatformGroup::Console;
    case Platform::Android:
    case Platform::Ios: return PlatformGroup::Phone;
    // A platform not listed above counts as desktop, and so uses config.txt and reads the hidden
    // switches.
    default: return PlatformGroup::Desktop;
  }
}

std::string ConfigPath(Platform platform) {
  return GroupOf(platform) == PlatformGroup::Console ? "gameConfig" : "config.txt";
}

IoStatus SaveConfig(const GameConfig& config, Platform platform) {
  if (WritesHiddenSwitches(platform)) {
    // A failure here ends the save before the document is touched.
    if (IoStatus written = WriteHiddenSwitches(config.switches); !written) return written;
  }
  return WriteConfigDocument(config, platform);
}

// Each rejection comes before the first change, so a result of false means that options, totals
// and bindings are still as they were. Keep new checks above the first call that applies
// something.
bool ApplyConfigDocument(GameConfig& config, const JsonValue& document) {
  if (!document.IsObject()) return false;
  if (const JsonValue* oldest = document.Find("gameConfig")) {
    const JsonParseResult list = oldest->IsString() ? JsonParse(oldest->AsString()) : JsonParseResult{};
    if (list && list.value.IsArray()) ApplyOldestFormat(config, list.value);
  } else {
    const JsonValue* settingsText = document.Find("config");
    if (!settingsText || !settingsText->IsString()) return false;
    const JsonParseResult settings = JsonParse(settingsText->AsString());
    if (!settings || !settings.value.IsObject()) return false;
    const JsonValue* optionsText = settings.value.Find("options");
    if (!optionsText || !optionsText->IsString()) return false;
    const JsonParseResult list = JsonParse(optionsText->AsString());
    if (!list || !list.value.IsArray()) return false;
    ApplyOptionList(config.options, list.value.Items());
    // The feat total never goes down.
    if (const JsonValue* feats = settings.value.Find("totalFeats"); feats && feats->IsNumber()) {
      config.totalFeatsAchieved = std::max(config.totalFeatsAchieved, feats->AsNumber());
    }
    if (const JsonValue* extras = settings.value.Find("extrasUnlocked"); extras && extras->IsNumber()) {
      config.extrasUnlocked = extras->AsNumber();
    }
  }

  const JsonValue* mark = document.Find("mvc");
  // A missing mark, or one that is not a text, counts as 0 and so as older than 12. This has to
  // follow the option list, since it overrides the weather value just read from there; a document
  // marked "1.2" gives 12 and keeps its stored value.
  const double version = mark && mark->IsString() ? VersionNumber(mark->AsString()).value_or(0) : 0;
  // Weather came in with 1.2 and is on for everyone who had the older file.
  if (version < 12) config.options.weather = true;
  config.options.language = std::string(kEditionLanguage);
  if (const std::optional<JsonValue> keyboard = BindingText(document, "keyboardInputs"))
    KeyboardInputsLoad(*keyboard);
  if (const std::optional<JsonValue> gamepad = BindingText(document, "gamepadInputs"))
    GamepadInputsLoad(*gamepad);
  return true;
}

double ApplyHiddenSwitches(HiddenSwitches& switches, std::string_view iniText) {
  auto ini = IniFile::Parse(iniText);
  // Text that cannot be parsed leaves the switches unchanged and reports 1, which LoadConfig takes
  // for an old file and deletes.
  if (!ini) return 1;
  for (const SwitchRow& row : kSwitchRows) {
    const auto text = ini->Get("secrets", row.key);
    const std::optional<double> value = !text            ? std::nullopt
                                        : row.digitsOnly ? DigitsOnly(*text)
                                                         : ParseNumber(*text);
    // A missing or unreadable entry sets the default, not the value held before. These defaults
    // repeat the initial values in HiddenSwitches, so the two places must change together.
    switches.*row.field = value.value_or(row.field == &HiddenSwitches::abbreviations ? 1 : 0);
  }
  // Without a mark the fallback "-1" loses its sign in DigitsOnly and reads as 1, which is below
  // 14.
  return DigitsOnly(ini->Get("internal", "mvc", "-1")).value_or(1);
}

ConfigLoadReport LoadConfig(GameConfig& config, Platform platform) {
  ConfigLoadReport report;
  const PlatformGroup group = GroupOf(platform);
  const std::string path = ConfigPath(platform);
  if (group == PlatformGroup::Desktop) {
    FileDelete("gameConfig.txt");
    FileDelete("secretOptions.ini");
  }

  auto text = FileExists(path) ? FileReadText(path) : IoResult<std::string>::Fail("missing");
  // An empty file is treated like a missing one.
  if (!text || text->empty()) {
    // A first run: the defaults are written. The hidden switches are left to their own file below.
    report.written = WriteConfigDocument(config, platform);
  } else {
    const JsonParseResult document = JsonParse(*text);
    if (!document || !document.value.IsObject()) {
      LogWarning("{} is not a configuration ({}); it is left as it is", path,
                 document ? std::string("not a JSON object") : document.error.Text());
      // The file on disk stays, and the configuration passed in remains in force, so its audio and
      // display settings still have to be applied.
      report.applyAudioAndDisplay = true;
    } else {
      report.applied = ApplyConfigDocument(config, document.value);
      report.applyAudioAndDisplay = report.applied;
    }
  }

  if (group == PlatformGroup::Desktop) {
    if (!FileExists(kSecretsPath)) {
      // Only the first failure is kept: an error from writing the document is not replaced by one
      // from this file.
      if (IoStatus written = WriteHiddenSwitches(config.switches); !written && report.written) {
        report.written = written;
      }
    }
    // A file written just above is read back too. Its mark "1.4" gives 14, which is not below 14,
    // so it stays.
    if (auto secrets = FileReadText(kSecretsPath)) {
      const double version = ApplyHiddenSwitches(config.switches, *secrets);
      // An older file goes; the next save writes it afresh from the values just read.
      if (version < 14) FileDelete(kSecretsPath);
    }
  }
  LogDebug("CurrentLanguage: {}", config.options.language);
  return report;
}
