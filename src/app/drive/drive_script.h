#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The drive tool's scripts: one command a line, `#` starts a comment. Parsing checks the shape of every
// line before the game boots, so a typo on line 90 does not cost a minute of play to find; expressions
// and statements are left as text for the script language to compile when their line runs.

enum class DriveVerb {
  NewGame,
  Continue,
  Wait,
  Until,
  Key,
  Type,
  MouseMove,
  MouseAt,
  MouseOver,
  MouseOverMenu,
  MouseButton,
  Wheel,
  Touch,
  Pad,
  WalkTo,
  WalkToKind,
  Gather,
  Fight,
  Hold,
  Place,
  Collect,
  Craft,
  CloseMenus,
  Monkey,
  Print,
  Expect,
  Do,
  Shot,
  // An error raised inside the game as a bug would raise it, for the error catcher to take.
  Fault,
  // Another script's commands in this one's place; only a script read from a file has them.
  Include,
};

struct DriveCommand {
  int line = 0;
  DriveVerb verb = DriveVerb::Wait;
  // Words after the verb, such as "tap" and "Space"; for `type` the text, for `shot` the file.
  std::vector<std::string> words;
  // Numbers of the command: frames, positions, a touch index, a wheel amount, a slot.
  std::vector<double> numbers;
  // The expression or statement of `until`, `print`, `expect` and `do`.
  std::string code;
  // The script file that holds the line, when it is not the one the tool was given.
  std::string file;
};

struct DriveParseError {
  int line = 0;
  std::string message;
  std::string file;
};

// Parses one line, for scripts read as they come; a blank or comment line gives std::monostate.
std::variant<std::monostate, DriveCommand, DriveParseError> ParseDriveLine(std::string_view text, int line);

// Whether a `shot` comes among the commands that follow before any that always runs a frame: the
// frames of the command before them are the ones the picture is taken of.
bool ShotFollows(std::span<const DriveCommand> after);

// Parses a whole script.
std::variant<std::vector<DriveCommand>, DriveParseError> ParseDriveScript(std::string_view text);

// Reads and parses a script file, with the commands of the scripts it includes (named relative to it)
// in their places; a fault names the file that holds it.
std::variant<std::vector<DriveCommand>, DriveParseError> LoadDriveScript(const std::string& path);
