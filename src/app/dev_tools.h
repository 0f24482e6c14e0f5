#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"

class ContentRegistry;
class Instance;
struct KindId;
namespace script {
class Interpreter;
}

// The developers' tools: material for outside the game (a content report with pictures, placeholder
// texts for missing English keys, the cosmetics' icon strip) and small probes of the running game.
// Nothing in the game calls them. Scripts do (a mod's chat command, the drive tool's `do`), and
// `tillwick --dev-tool NAME` runs one of the three writers after start-up and quits. What they write
// goes into the data folder; a file that cannot be read or written is told in the log.

// "assets/info.txt" and the pictures under "assets/" of the data folder, in a fresh "assets" folder.
void GetInfo();
// The report's text alone, as GetInfo writes it.
std::string InfoReport(const ContentRegistry& registry, const script::Interpreter* enums);

// "english_new.json": the shipped English file with a placeholder line for each missing key of the
// late structures' names and descriptions and the late items' descriptions.
void GenerateLanguage();
// One key family: keys `prefix` + index for indexes from `first` up to, not including, `last`, and the
// placeholder text of an index. Indexes that `present` refuses (holes of a table) get no line.
struct LanguageFamily {
  std::string prefix;
  int first = 0;
  int last = 0;
  std::function<std::string(int index)> placeholder;
  std::function<bool(int index)> present;
};
// The file's lines with the new ones placed after the last line of their family; each new line is also
// logged. `lines` keep their line breaks.
std::vector<std::string> GenerateLanguageLines(std::vector<std::string> lines,
                                               const std::vector<LanguageFamily>& families,
                                               const std::vector<std::string>& knownKeys);
// "NuclearFurnace" as words: "nuclear furnace".
std::string EnumMemberWords(std::string_view member);

// "sprCosmeticItemIcons_strip103.png": one 64-pixel icon a feat, 103 of them side by side.
void CosmeticsGenerate();

// The name of the first member of a registered enumeration that has `value`; with `withPrefix` the
// enumeration's name and "." before it. Unknown: "Name.undefined (value)", always with the name. The
// enumerations are those the mod system registers; without an interpreter none is registered.
std::string AsEnum(const script::Interpreter* enums, std::string_view enumeration, double value,
                   bool withPrefix = false);
// Over the mod system's registry.
std::string AsEnum(std::string_view enumeration, double value, bool withPrefix = false);

// Adds a frame's uncapped rate to `history`; once it holds five seconds of samples (300) the average,
// the largest and the smallest go to the log, and the list starts again. Returns the three lines then.
std::vector<std::string> FPSUpdate(std::vector<double>& history, double fps);
// Over the history kept for `caller` (an instance id, or -4), with the clock's measured rate.
std::vector<std::string> FPSUpdate(int caller);

// A console line's text drawn at (x + 2, y), wrapped at the GUI's width, in `data` when given, else in
// `colour`. Width and height are those the console passes and are not used.
void ChatDraw(double x, double y, double width, double height, Color colour, double alpha,
              std::string_view text, std::optional<Color> data);

// An instance of `kind` that overlaps a probe laid from `caller` toward the target point, or nullptr. The
// caller's mask and rotation are as they were afterwards.
Instance* ControllerScan(Instance& caller, double targetX, double targetY, KindId kind);

// The tools that the --dev-tool launch option names, run one by its name; false for an unknown name.
bool RunDevTool(std::string_view name);
