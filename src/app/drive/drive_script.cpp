/*
 * Turns the text of a drive script into one flat list of commands, or into the first fault found
 * with its line number. A file is read whole, the words given by an include are put into its text,
 * and the text is then parsed line by line: the first word picks the verb and a small parser
 * checks and stores what follows it. Includes are resolved by recursion, so the commands of an
 * included script land where its include stood, and no include remains in a loaded list. The last
 * function looks ahead in such a list for a shot that comes before the next frame certain to run.
 */
#include "app/drive/drive_script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Cuts a trailing comment: a `#` outside double quotes.
std::string_view StripComment(std::string_view text) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A quote after a backslash does not toggle, so a # after \" inside a string still belongs to
    // the string. A quote that is never closed keeps the rest of the line, # included.
    if (text[i] == '"' && (i == 0 || text[i - 1] != '\\')) quoted = !quoted;
    if (text[i] == '#' && !quoted) return text.substr(0, i);
  }
  return text;
}

// Also drops the carriage return that a file with CRLF line ends leaves on each line, since lines
// are split at the newline alone. A blank text gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Takes the next word off the front of `rest`.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  const auto end = rest.find_first_of(" \t");
  const std::string_view word = rest.substr(0, end);
  // What remains is trimmed at once, so that an empty `rest` reliably means the end of the line,
  // which AtEnd, End and Rest depend on.
  rest = end == std::string_view::npos ? std::string_view{} : Trim(rest.substr(end));
  return word;
}

// Reads a word as a number only if the whole word is one: "1e3" gives 1000, while "12px", "+5" and
// an empty word give none.
std::optional<double> Number(std::string_view word) {
  double value = 0;
  const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars also accepts "inf" and "nan", which the finite check turns away.
  if (result.ec != std::errc() || result.ptr != word.data() + word.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool OneOf(std::string_view word, std::initializer_list<std::string_view> choices) {
  for (const auto choice : choices) {
    if (word == choice) return true;
  }
  return false;
}

// Takes a line apart word by word into one command: words and numbers go into separate lists, each
// in the order they stood on the line. It reads through a view, so the text must outlive the
// parser, while the command keeps its own copies.
class LineParser {
 public:
  LineParser(std::string_view rest, int line) : rest_(rest) { command_.line = line; }

  // Each of these records a fault in `error_` and returns false when the word is not what it must be.
  bool Word(std::initializer_list<std::string_view> choices, std::string_view what) {
    const std::string_view word = NextWord(rest_);
    if (!OneOf(word, choices)) return Fail(Describe(what, word));
    command_.words.emplace_back(word);
    return true;
  }
  bool Name(std::string_view what) {
    const std::string_view word = NextWord(rest_);
    if (word.empty()) return Fail(Describe(what, word));
    command_.words.emplace_back(word);
    return true;
  }
  // With `whole` set the value must be zero or a positive whole number, so -1 and 2.5 are refused;
  // otherwise a negative or broken number passes too. Both kinds land in the same list as doubles.
  bool Count(std::string_view what, bool whole = true) {
    const std::string_view word = NextWord(rest_);
    const auto value = Number(word);
    if (!value || (whole && (*value < 0 || *value != std::floor(*value)))) return Fail(Describe(what, word));
    command_.numbers.push_back(*value);
    return true;
  }
  bool Real(std::string_view what) { return Count(what, false); }
  // The rest of the line, which must not be empty.
  bool Rest(std::string_view what, bool asCode) {
    // Takes the text as it stands, with its inner spaces. Code goes into a field of its own, other
    // text becomes one more word.
    if (rest_.empty()) return Fail(Describe(what, {}));
    if (asCode) {
      command_.code = std::string(rest_);
    } else {
      command_.words.emplace_back(rest_);
    }
    rest_ = {};
    return true;
  }
  bool End() {
    if (!rest_.empty()) return Fail("unexpected \"" + std::string(rest_) + "\" at the end of the line");
    return true;
  }
  bool AtEnd() const { return rest_.empty(); }
  // Looks at the next word on a copy of the view, so nothing is consumed and the caller can still
  // choose how to read it.
  bool NextIsNumber() const {
    std::string_view copy = rest_;
    return Number(NextWord(copy)).has_value();
  }
  bool Fail(std::string message) {
    // Only the first fault is kept, since it is the one nearest the cause. The false it returns
    // lets callers pass it straight on.
    if (!error_) error_ = DriveParseError{command_.line, std::move(message)};
    return false;
  }

  DriveCommand& command() { return command_; }
  const std::optional<DriveParseError>& error() const { return error_; }

 private:
  static std::string Describe(std::string_view what, std::string_view found) {
    return "expected " + std::string(what) +
           (found.empty() ? ", found the end of the line" : ", found \"" + std::string(found) + "\"");
  }

  std::string_view rest_;
  DriveCommand command_;
  std::optional<DriveParseError> error_;
};

// Fills the parser's command from the words after `verb`.
bool ParseArguments(std::string_view verb, LineParser& p) {
  // In the returns below, the comma sets the verb first and the && chain then reads the arguments
  // from left to right, stopping at the first that does not fit. Each false must come from a
  // parser step that recorded a fault, because ParseDriveLine reads the error without checking
  // that there is one.
  DriveCommand& c = p.command();
  if (verb == "new-game") {
    c.verb = DriveVerb::NewGame;
    return p.AtEnd() || (p.Word({"hard"}, "hard or the end of the line") && p.End());
  }
  if (verb == "continue") return c.verb = DriveVerb::Continue, p.Count("a save slot number") && p.End();
  if (verb == "wait") return c.verb = DriveVerb::Wait, p.Count("a number of frames") && p.End();
  if (verb == "until") {
    return c.verb = DriveVerb::Until, p.Count("a limit in frames") && p.Rest("an expression", true);
  }
  if (verb == "key") {
    return c.verb = DriveVerb::Key,
           p.Word({"tap", "down", "up"}, "tap, down or up") && p.Name("a key name such as Space") && p.End();
  }
  if (verb == "type") return c.verb = DriveVerb::Type, p.Rest("the text to type", false);
  if (verb == "fault") return c.verb = DriveVerb::Fault, p.Rest("the text of the error", false);
  if (verb == "mouse") {
    if (!p.Word({"move", "at", "over", "click", "down", "up"}, "move, at, over, click, down or up"))
      return false;
    // A copy, not a reference: the steps below add to the word list, which may move its strings.
    const std::string action = c.words.back();
    if (action == "move") return c.verb = DriveVerb::MouseMove, p.Real("X") && p.Real("Y") && p.End();
    if (action == "at") return c.verb = DriveVerb::MouseAt, p.Real("X") && p.Real("Y") && p.End();
    if (action == "over") {
      // `mouse over ui NAME` and `mouse over slot ITEM` point into menus; anything else names a kind.
      if (!p.Name("an object kind, ui or slot")) return false;
      // A node's name may hold spaces ("iron ingotItemButton"), so it runs to the end of the line.
      if (c.words.back() == "ui")
        return c.verb = DriveVerb::MouseOverMenu, p.Rest("a menu node's name", false);
      if (c.words.back() == "slot")
        return c.verb = DriveVerb::MouseOverMenu, p.Name("an item name") && p.End();
      c.verb = DriveVerb::MouseOver;
      if (p.AtEnd()) return true;
      // Which of the kind: the one whose field is least, or one whose field holds the value.
      if (!p.Name("least FIELD or FIELD VALUE")) return false;
      // `mouse over KIND least FIELD` leaves four words and no number; `mouse over KIND FIELD
      // VALUE` leaves three words and one number.
      if (c.words.back() == "least") return p.Name("a field name") && p.End();
      return p.Real("the field's value") && p.End();
    }
    return c.verb = DriveVerb::MouseButton, p.Word({"left", "right"}, "left or right") && p.End();
  }
  if (verb == "wheel") return c.verb = DriveVerb::Wheel, p.Real("a number of wheel steps") && p.End();
  if (verb == "touch") {
    // The numbers end up as index, X, Y, although the action stands between the index and X on the
    // line. Lifting a finger needs a position as well.
    return c.verb = DriveVerb::Touch, p.Count("a touch index") &&
                                          p.Word({"down", "move", "up"}, "down, move or up") && p.Real("X") &&
                                          p.Real("Y") && p.End();
  }
  if (verb == "pad") {
    c.verb = DriveVerb::Pad;
    if (!p.Word({"connect", "disconnect", "down", "up", "axis"}, "connect, disconnect, down, up or axis")) {
      return false;
    }
    const std::string action = c.words.back();
    // The slot is optional; without it the list of numbers stays empty.
    if (action == "connect" || action == "disconnect") return (p.AtEnd() || p.Count("a pad slot")) && p.End();
    if (action == "axis")
      return p.Name("an axis name such as LeftX") && p.Real("a value from -1 to 1") && p.End();
    return p.Name("a button name such as A") && p.End();
  }
  if (verb == "walk") {
    // A number as the first argument decides for a point, anything else is taken as a kind.
    if (p.NextIsNumber()) return c.verb = DriveVerb::WalkTo, p.Real("X") && p.Real("Y") && p.End();
    c.verb = DriveVerb::WalkToKind;
    if (!p.Name("X Y or an object kind")) return false;
    // Or to the one whose field holds a value; and to a spot held off from it, such as the front of a door.
    if (p.AtEnd()) return true;
    // The count of numbers tells the forms apart: `walk KIND` has none, `walk KIND FIELD 3` has
    // one, `walk KIND 0 20` has two (the offset), and `walk KIND FIELD 3 0 20` has three, the
    // field's value first.
    if (!p.NextIsNumber()) {
      if (!p.Name("a field name") || !p.Real("the field's value")) return false;
      if (p.AtEnd()) return true;
    }
    return p.Real("an offset X") && p.Real("an offset Y") && p.End();
  }
  if (verb == "gather") {
    return c.verb = DriveVerb::Gather,
           p.Name("an object kind") && p.Count("a limit in frames") && p.Rest("an expression", true);
  }
  if (verb == "fight") {
    return c.verb = DriveVerb::Fight,
           p.Name("an object kind") && p.Count("a limit in frames") && p.Rest("an expression", true);
  }
  if (verb == "hold") return c.verb = DriveVerb::Hold, p.Name("an item name") && p.End();
  if (verb == "place") return c.verb = DriveVerb::Place, p.End();
  if (verb == "craft") {
    if (!p.Name("a station's kind")) return false;
    c.verb = DriveVerb::Craft;
    if (!p.Name("max or an amount")) return false;
    const std::string& given = c.words.back();
    // The amount is checked as digits and stays a word, since max may stand in its place. The
    // reference `given` holds only until Rest adds the node's name to the same list.
    if (given != "max" &&
        (given.empty() || given.find_first_not_of("0123456789") != std::string::npos || given == "0")) {
      return p.Fail("expected max or an amount of at least 1, found \"" + given + "\"");
    }
    return p.Rest("a recipe node's name", false);
  }
  if (verb == "collect") {
    return c.verb = DriveVerb::Collect, p.Count("a limit in frames") && p.Rest("an expression", true);
  }
  if (verb == "close-menus") return c.verb = DriveVerb::CloseMenus, p.End();
  if (verb == "monkey") return c.verb = DriveVerb::Monkey, p.Count("a number of frames") && p.End();
  if (verb == "print") return c.verb = DriveVerb::Print, p.Rest("an expression", true);
  if (verb == "expect") return c.verb = DriveVerb::Expect, p.Rest("an expression", true);
  if (verb == "do") return c.verb = DriveVerb::Do, p.Rest("a statement", true);
  if (verb == "include") {
    // The file, then the words that stand in for its $1, $2, ...
    c.verb = DriveVerb::Include;
    if (!p.Name("a script file")) return false;
    while (!p.AtEnd()) p.Name("an argument");
    return true;
  }
  if (verb == "shot") return c.verb = DriveVerb::Shot, p.Name("a file name ending in .png") && p.End();
  return p.Fail("unknown command \"" + std::string(verb) + "\"");
}

}  // namespace

// Parses a single line. An empty line, or one with nothing but a comment, gives monostate, which
// is neither a command nor a fault.
std::variant<std::monostate, DriveCommand, DriveParseError> ParseDriveLine(std::string_view text, int line) {
  std::string_view rest = Trim(StripComment(text));
  if (rest.empty()) return std::monostate{};
  const std::string_view verb = NextWord(rest);
  LineParser parser(rest, line);
  if (!ParseArguments(verb, parser)) return *parser.error();
  // words[0] exists here, because a shot without a file name has already failed above.
  if (parser.command().verb == DriveVerb::Shot && !parser.command().words[0].ends_with(".png")) {
    return DriveParseError{line, "the file of shot must end in .png"};
  }
  return std::move(parser.command());
}

std::variant<std::vector<DriveCommand>, DriveParseError> ParseDriveScript(std::string_view text) {
  std::vector<DriveCommand> commands;
  int line = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    // Lines count from 1, and blank ones count too, so the number matches what an editor shows.
    // Without a newline `end` is npos and substr takes all that is left.
    auto parsed = ParseDriveLine(text.substr(0, end), ++line);
    if (auto* error = std::get_if<DriveParseError>(&parsed)) return *error;
    if (auto* command = std::get_if<DriveCommand>(&parsed)) commands.push_back(std::move(*command));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return commands;
}

namespace {

// Scripts include each other only so deep: a script that includes itself is a fault, not a hang.
constexpr int kIncludeDepth = 8;

// Puts the include's words in place of $1 to $9 (a script included without words is read as it
// stands); a number the include does not give is named as the fault, with the line it stands on.
bool Substitute(std::string& text, const std::vector<std::string>& args, DriveParseError& error) {
  // The result is built apart from the text, so a word put in is not searched again: an argument
  // that itself holds $2 stays as it is. The text is replaced only on success.
  std::string result;
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++line;
    // A $ before anything but 1 to 9 is copied unchanged, $0 included. One digit is read, so $12
    // is the first word followed by a 2. Comments are still in the text at this point, so a $3 in
    // a comment needs its word as well.
    if (text[i] != '$' || i + 1 >= text.size() || text[i + 1] < '1' || text[i + 1] > '9') {
      result += text[i];
      continue;
    }
    // $3 gives '3' - '1' = 2, the third word.
    const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
    if (index >= args.size()) {
      error = {line, "$" + std::string(1, text[i + 1]) + " is not given by the include"};
      return false;
    }
    result += args[index];
    ++i;
  }
  text = std::move(result);
  return true;
}

// Loads one script and appends its commands to `out`, calling itself for each include. `path` is
// what is opened, `shown` the name that faults carry. On failure `out` keeps what was read before
// the fault, so the caller must discard it.
bool LoadInto(const std::string& path, const std::string& shown, int depth,
              const std::vector<std::string>& args, std::vector<DriveCommand>& out, DriveParseError& error) {
  std::ifstream file(path);
  if (!file) {
    error = {0, "cannot read the script " + path, shown};
    return false;
  }
  std::stringstream stream;
  stream << file.rdbuf();
  std::string text = stream.str();
  // Runs before parsing, so a $1 may stand for a verb, a number or part of an expression, and an
  // include can hand its own words on to the next script.
  if (!args.empty() && !Substitute(text, args, error)) {
    error.file = shown;
    return false;
  }
  auto parsed = ParseDriveScript(text);
  if (auto* fault = std::get_if<DriveParseError>(&parsed)) {
    error = std::move(*fault);
    error.file = shown;
    return false;
  }
  for (DriveCommand& command : std::get<std::vector<DriveCommand>>(parsed)) {
    // Commands of the outermost script carry an empty file name, those of included ones the path
    // they were read from.
    command.file = depth == 0 ? std::string() : shown;
    if (command.verb != DriveVerb::Include) {
      out.push_back(std::move(command));
      continue;
    }
    // The outermost script has depth 0, so files down to depth 8 load, and an include met in a
    // file at depth 8 is refused before it is opened.
    if (depth >= kIncludeDepth) {
      error = {command.line,
               "scripts include each other more than " + std::to_string(kIncludeDepth) + " deep", shown};
      return false;
    }
    const std::filesystem::path included = std::filesystem::path(path).parent_path() / command.words[0];
    const std::vector<std::string> given(command.words.begin() + 1, command.words.end());
    if (!LoadInto(included.string(), included.string(), depth + 1, given, out, error)) return false;
  }
  return true;
}

}  // namespace

std::variant<std::vector<DriveCommand>, DriveParseError> LoadDriveScript(const std::string& path) {
  std::vector<DriveCommand> commands;
  DriveParseError error;
  if (!LoadInto(path, path, 0, {}, commands, error)) return error;
  return commands;
}

// Tells whether a shot comes before any command that is sure to run a frame. A command that may
// run none is passed over, so doubt leans toward true: `wait 0` then `shot` gives true, `wait 1`
// then `shot` gives false, and a list without a shot gives false.
bool ShotFollows(std::span<const DriveCommand> after) {
  for (const DriveCommand& command : after) {
    switch (command.verb) {
      case DriveVerb::Shot: return true;
      // These run a frame at least; `until`, the walks and the rest may run none.
      case DriveVerb::NewGame:
      case DriveVerb::Continue:
      case DriveVerb::Fight:
      case DriveVerb::Hold:
      case DriveVerb::Place:
      case DriveVerb::Craft: return false;
      case DriveVerb::Wait:
      case DriveVerb::Monkey:
        // The parser accepts 0 frames, and such a command does not end the search. The check for
        // an empty list guards the access for a command that was not built by the parser.
        if (!command.numbers.empty() && command.numbers[0] >= 1) return false;
        break;
      default: break;
    }
  }
  return false;
}
